/*
 * Runs the SDL mixer backend on SDL's dummy driver and checks it against the mixer's own channels
 * as well as the backend's answers. The fixture picks the driver through the environment, so it
 * has to be set before a test constructs its SdlMixerAudio. From there a clip is loaded or taken,
 * its id starts one-shots or voices, and channel volumes and counts show what sounds. The later
 * tests cover the ways a backend ends up without a device: an unknown driver, or another backend
 * already holding it.
 */
#include "platform/audio/sdl_mixer_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/audio/builtin_sounds.h"
#include "platform/audio/log_capture.h"
#include "platform/audio/mixer_api.h"

namespace dd {
namespace {

// SDL's dummy driver is a real device without a sound card. The clip lasts long enough that
// nothing started in a test ends before the test looks at it.
struct SdlMixerAudioTest : testing::Test {
    // Set in the constructor, so it is in place before SetUp and the test body build a backend;
    // the 1 overwrites a value already there.
    SdlMixerAudioTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    ~SdlMixerAudioTest() override { unsetenv("SDL_AUDIODRIVER"); }
#ifdef __EMSCRIPTEN__
    void SetUp() override {
        // The temporary backend is gone once the condition is evaluated, so it does not hold the
        // device when the test opens its own.
        if (!SdlMixerAudio().IsDeviceOpen()) GTEST_SKIP() << "no audio device under node";
    }
#endif

    // Thirty seconds of a constant level. The vector counts samples, not frames: 44100 Hz in
    // stereo gives 2,646,000.
    static AudioClip LongClip(int rate, int channels) {
        return AudioClip{"long", rate, channels,
                         std::vector<float>(size_t(rate * channels * 30), 0.1f)};
    }

    // The mixer volumes (0..128) of the channels sounding now.
    static std::vector<int> PlayingVolumes(const SdlMixerAudio& audio) {
        // Listed in channel order. A volume of -1 asks the mixer for the current value without
        // changing it.
        std::vector<int> out;
        for (int ch = 0; ch < audio.ChannelCount(); ++ch)
            if (Mixer()->Playing(ch)) out.push_back(Mixer()->Volume(ch, -1));
        return out;
    }
};

TEST_F(SdlMixerAudioTest, OneShotsOverlapAtVolumeTimesListener) {
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.IsDeviceOpen());
    // A mono clip at another rate is converted to the device's format.
    AudioClipId clip = audio.LoadClip(LongClip(22050, 1));
    audio.PlayOneShot(clip, 1.0f);
    audio.PlayOneShot(clip, 0.5f);
    EXPECT_EQ(PlayingVolumes(audio), (std::vector<int>{128, 64}));

    audio.SetListenerVolume(0.0f);
    EXPECT_EQ(PlayingVolumes(audio), (std::vector<int>{0, 0}));
    audio.PlayOneShot(clip, 1.0f);
    EXPECT_EQ(PlayingVolumes(audio), (std::vector<int>{0, 0, 0}));

    audio.SetListenerVolume(0.5f);
    // Each sound keeps its own volume apart from the listener's, so it comes back from zero: 128 ×
    // 0.5 × 0.5 = 32 for the second.
    EXPECT_EQ(PlayingVolumes(audio), (std::vector<int>{64, 32, 64}));
}

TEST_F(SdlMixerAudioTest, ChannelsGrowToTheSoundLimit) {
    SdlMixerAudio audio({.channels = 4});
    ASSERT_TRUE(audio.IsDeviceOpen());
    AudioClipId clip = audio.LoadClip(LongClip(44100, 2));
    for (int i = 0; i < 10; ++i) audio.PlayOneShot(clip, 1.0f);
    EXPECT_EQ(audio.PlayingCount(), 10);
    // Ten sounds are already playing, so the last ten of these plays find no free channel.
    for (int i = 0; i < kMaxSounds; ++i) audio.PlayOneShot(clip, 1.0f);
    EXPECT_EQ(audio.ChannelCount(), kMaxSounds);
    EXPECT_EQ(audio.PlayingCount(), kMaxSounds);
    EXPECT_TRUE(audio.PlayVoice(clip, {}).IsNull());
}

TEST_F(SdlMixerAudioTest, VoicesStopChangeVolumeAndEndWithTheirClip) {
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.IsDeviceOpen());
    AudioClipId clip = audio.LoadClip(LongClip(44100, 1));
    AudioClipId other = audio.LoadClip(LongClip(44100, 1));
    VoiceId music = audio.PlayVoice(clip, {.volume = 1.0f, .loop = true});
    VoiceId jingle = audio.PlayVoice(other, {.volume = 0.5f});
    ASSERT_TRUE(audio.IsVoicePlaying(music));
    audio.SetVoiceVolume(music, 0.25f);
    EXPECT_EQ(PlayingVolumes(audio), (std::vector<int>{32, 64}));

    audio.StopVoice(music);
    EXPECT_FALSE(audio.IsVoicePlaying(music));
    EXPECT_EQ(audio.PlayingCount(), 1);

    audio.UnloadClip(other);
    EXPECT_FALSE(audio.IsVoicePlaying(jingle));
    EXPECT_EQ(audio.PlayingCount(), 0);
    audio.PlayOneShot(other, 1.0f);  // stale id: nothing
    EXPECT_EQ(audio.PlayingCount(), 0);
}

// A clip handed over for good (the music) plays from its own memory, rewritten in place.
TEST_F(SdlMixerAudioTest, ATakenMonoClipPlaysFromItsOwnMemory) {
    // A mono float takes four bytes, as much as a stereo frame of two int16 samples, so the
    // rewrite fits without growing the vector.
    std::vector<float> samples = {0.0f, 0.5f, -1.0f, 2.0f};
    const float* const at = samples.data();
    MonoToStereoInt16InPlace(samples);
    EXPECT_EQ(samples.data(), at);
    std::vector<int16_t> frames(8);
    std::memcpy(frames.data(), samples.data(), frames.size() * sizeof(int16_t));
    // Scaled by 32768 and written to both sides: 0.5 gives 16384, while 2.0 is out of range and is
    // held at 32767.
    EXPECT_EQ(frames, (std::vector<int16_t>{0, 0, 16384, 16384, -32768, -32768, 32767, 32767}));

    SdlMixerAudio audio;
    ASSERT_TRUE(audio.IsDeviceOpen());
    for (int channels : {1, 2}) {  // in place, and as a copy
        AudioClip clip = LongClip(sounds::OutputRate(), channels);
        const VoiceId voice = audio.PlayVoice(audio.TakeClip(clip), {.volume = 1.0f});
        EXPECT_TRUE(clip.samples.empty());
        EXPECT_TRUE(audio.IsVoicePlaying(voice));
    }
}

TEST_F(SdlMixerAudioTest, WithoutADeviceItLogsOnceAndPlaysSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Has to exist before the backend, whose constructor writes the line.
    LogCapture log;
    SdlMixerAudio audio;
    EXPECT_FALSE(audio.IsDeviceOpen());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("playing silently"), std::string::npos) << log.lines[0];

    AudioClipId clip = audio.LoadClip(LongClip(44100, 1));
    EXPECT_TRUE(audio.IsClipLoaded(clip));
    audio.PlayOneShot(clip, 1.0f);
    EXPECT_TRUE(audio.PlayVoice(clip, {}).IsNull());
    audio.SetListenerVolume(0.0f);
    EXPECT_EQ(audio.GetListenerVolume(), 0.0f);
    audio.UnloadClip(clip);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SdlMixerAudioTest, ASecondBackendLeavesTheFirstOneItsDevice) {
    SdlMixerAudio first;
    ASSERT_TRUE(first.IsDeviceOpen());
    AudioClipId clip = first.LoadClip(LongClip(44100, 1));
    {
        // The second backend is destroyed at the end of this block, so the play below also shows
        // that closing it leaves the first one's device open.
        LogCapture log;
        SdlMixerAudio second;
        EXPECT_FALSE(second.IsDeviceOpen());
        EXPECT_EQ(log.lines.size(), 1u);
    }
    first.PlayOneShot(clip, 1.0f);
    EXPECT_EQ(first.PlayingCount(), 1);
}

}  // namespace
}  // namespace dd
