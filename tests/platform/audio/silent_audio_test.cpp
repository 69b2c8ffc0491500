#include "platform/audio/silent_audio.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/log_capture.h"

namespace dd {
namespace {

// A backend with a half-second "hit" and a two-second "music" clip loaded.
struct SilentAudioTest : testing::Test {
    // Declared before the clip ids, because members are initialised in order and the ids come from
    // loading into it.
    SilentAudio audio;
    AudioClipId hit = audio.LoadClip(AudioClip{"hit", 1000, 1, std::vector<float>(500, 0.1f)});
    // The 4000 samples are shared by two channels, so they make 2000 frames, or 2 s at 1000 Hz.
    AudioClipId music = audio.LoadClip(AudioClip{"music", 1000, 2, std::vector<float>(4000, 0.1f)});
};

TEST_F(SilentAudioTest, ListenerVolumeScalesEverySoundAndZeroSilencesThoseAlreadyPlaying) {
    audio.PlayOneShot(hit, 0.5f);
    VoiceId bgm = audio.PlayVoice(music, {.volume = 0.8f, .loop = true});
    audio.SetListenerVolume(0.5f);
    // The effective volume is the sound's own times the listener's: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(audio.Sounding()[0].effectiveVolume, 0.25f);

    audio.SetListenerVolume(0.0f);
    for (const SoundingSound& s : audio.Sounding()) EXPECT_EQ(s.effectiveVolume, 0.0f) << s.clip;
    audio.PlayOneShot(hit, 1.0f);
    EXPECT_EQ(audio.Played().back().effectiveVolume, 0.0f);

    // Raising the listener again brings back each sound at its own volume, including the hit that
    // was started in silence. None has ended, since no Update has run.
    audio.SetListenerVolume(1.0f);
    std::vector<SoundingSound> now = audio.Sounding();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_FLOAT_EQ(now[0].effectiveVolume, 0.5f);
    EXPECT_EQ(now[1].voice, bgm);
    EXPECT_FLOAT_EQ(now[1].effectiveVolume, 0.8f);
    EXPECT_FLOAT_EQ(now[2].effectiveVolume, 1.0f);
}

TEST_F(SilentAudioTest, VolumesAreClampedToZeroToOne) {
    // Not-a-number has to be caught as well and becomes 0. The last pair shows that a volume
    // within range is kept exactly and not rounded to steps.
    const float cases[][2] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {NAN, 0.0f}, {0.085f, 0.085f}};
    for (auto [asked, got] : cases) {
        audio.SetListenerVolume(asked);
        EXPECT_EQ(audio.GetListenerVolume(), got) << asked;
        audio.PlayOneShot(hit, asked);
        EXPECT_EQ(audio.Played().back().volume, got) << asked;
    }
}

TEST_F(SilentAudioTest, OneShotsOverlapAndEndWithTheirClip) {
    audio.PlayOneShot(hit, 1.0f);
    audio.Update(0.3f);
    audio.PlayOneShot(hit, 0.4f);  // the first is still sounding: both play
    ASSERT_EQ(audio.Sounding().size(), 2u);
    // The first hit is now 0.6 s old and past its half second; the second is 0.3 s old and goes on
    // until the next update.
    audio.Update(0.3f);  // the first has run its 0.5 s
    ASSERT_EQ(audio.Sounding().size(), 1u);
    EXPECT_FLOAT_EQ(audio.Sounding()[0].volume, 0.4f);
    audio.Update(0.3f);
    EXPECT_TRUE(audio.Sounding().empty());

    // Both plays stay on record although nothing is sounding any more.
    ASSERT_EQ(audio.Played().size(), 2u);
    EXPECT_EQ(audio.Played()[0].clip, "hit");
    EXPECT_TRUE(audio.Played()[0].oneShot);
}

TEST_F(SilentAudioTest, VoicesLoopUntilStoppedAndEndOtherwise) {
    VoiceId loop = audio.PlayVoice(music, {.volume = 0.5f, .loop = true});
    VoiceId once = audio.PlayVoice(music, {});
    ASSERT_FALSE(loop.IsNull());
    EXPECT_NE(loop, once);
    audio.SetVoiceVolume(loop, 0.25f);
    // Two and a half times the length of the clip: the looping voice has gone round, the other has
    // ended.
    audio.Update(5.0f);
    EXPECT_TRUE(audio.IsVoicePlaying(loop));
    EXPECT_FALSE(audio.IsVoicePlaying(once));
    EXPECT_FLOAT_EQ(audio.Sounding()[0].volume, 0.25f);
    audio.StopVoice(loop);
    EXPECT_FALSE(audio.IsVoicePlaying(loop));
    audio.StopVoice(loop);  // twice, and for ids it never gave, is harmless
    audio.StopVoice(VoiceId{999});
}

TEST_F(SilentAudioTest, PlaysBeyondTheSoundLimitAreDropped) {
    for (int i = 0; i < kMaxSounds; ++i) audio.PlayOneShot(hit, 1.0f);
    EXPECT_TRUE(audio.PlayVoice(hit, {}).IsNull());
    audio.PlayOneShot(hit, 1.0f);
    EXPECT_EQ(audio.Sounding().size(), size_t(kMaxSounds));
    // Plays that were dropped are not counted, neither the voice nor the one-shot.
    EXPECT_EQ(audio.PlayCount(), uint64_t(kMaxSounds));
    // Longer than the hit, so all of them end and there is room again.
    audio.Update(1.0f);
    EXPECT_FALSE(audio.PlayVoice(hit, {}).IsNull());
}

TEST_F(SilentAudioTest, TheRecordKeepsTheLatestPlays) {
    const size_t total = SilentAudio::kRecordLimit + 10;
    for (size_t i = 0; i < total; ++i) {
        // Volumes alternate between 0 and 1 to tell neighbouring plays apart. The update ends each
        // hit before the next, which keeps the loop clear of the limit on sounds.
        audio.PlayOneShot(hit, float(i % 2));
        audio.Update(1.0f);
    }
    EXPECT_EQ(audio.PlayCount(), total);
    EXPECT_EQ(audio.Played().size(), SilentAudio::kRecordLimit);
    // The volume of the very last play, so when the record is full it is the oldest entries that
    // go.
    EXPECT_EQ(audio.Played().back().volume, float((total - 1) % 2));
}

TEST_F(SilentAudioTest, UnloadingStopsTheClipAndStaleIdsDoNothing) {
    VoiceId bgm = audio.PlayVoice(music, {.loop = true});
    audio.PlayOneShot(hit, 1.0f);
    audio.UnloadClip(music);
    EXPECT_FALSE(audio.IsClipLoaded(music));
    EXPECT_FALSE(audio.IsVoicePlaying(bgm));
    ASSERT_EQ(audio.Sounding().size(), 1u);
    EXPECT_EQ(audio.Sounding()[0].clip, "hit");

    audio.PlayOneShot(music, 1.0f);
    audio.PlayOneShot(AudioClipId{}, 1.0f);
    EXPECT_TRUE(audio.PlayVoice(music, {}).IsNull());
    audio.UnloadClip(music);
    // Counts the voice and the hit from the start. The plays with an unloaded or a null id add
    // nothing, and unloading the clip a second time does no harm.
    EXPECT_EQ(audio.PlayCount(), 2u);
}

// Forty balls landing in one frame must not add forty hits up past full scale.
TEST_F(SilentAudioTest, TheOneShotCapMergesABurstAndLimitsOverlappingHitsOfAClip) {
    // Has to be set for this test: without it hits are not merged, as the sound limit test shows
    // by starting all of its hits in one frame.
    audio.oneShotCap = kGameOneShotCap;
    // No Update runs in between, so all forty count as one frame. The loud one is the eighth, and
    // the quieter ones after it must not bring the volume down again.
    for (int i = 0; i < 40; ++i) audio.PlayOneShot(hit, i == 7 ? 0.9f : 0.3f);
    std::vector<SoundingSound> now = audio.Sounding();
    ASSERT_EQ(now.size(), 1u) << "one frame's burst sounds as one hit";
    EXPECT_FLOAT_EQ(now[0].volume, 0.9f) << "at the loudest of its volumes";
    EXPECT_EQ(audio.PlayCount(), 1u);

    // Hits spread over time overlap, up to the cap; other clips and voices are not limited.
    for (int i = 0; i < 6; ++i) {
        // The six steps add up to 0.3 s, less than the hit's half second, so none ends by itself
        // and only the cap can keep the number down.
        audio.Update(0.05f);
        audio.PlayOneShot(hit, 0.5f);
    }
    audio.PlayOneShot(music, 1.0f);
    audio.PlayVoice(hit, {.volume = 1.0f});
    int hits = 0;
    // Counts one-shots of "hit" only; the voice with the same clip has an id and is left out.
    for (const SoundingSound& s : audio.Sounding()) hits += s.clip == "hit" && s.voice.IsNull();
    EXPECT_EQ(hits, kGameOneShotCap.maxPerClip);
    // The two extra are the music one-shot and the hit played as a voice, neither of which the cap
    // on hits may touch.
    EXPECT_EQ(audio.Sounding().size(), size_t(kGameOneShotCap.maxPerClip) + 2);
}

// Under a mix ceiling the sounds' peaks × volumes never add up past it: a new sound, a merged
// one-shot or a voice turned up takes only the room left; turning down is always free.
TEST_F(SilentAudioTest, TheMixCeilingKeepsEverySumOfPeaksUnderIt) {
    AudioClipId loud = audio.LoadClip(AudioClip{"loud", 1000, 1, std::vector<float>(500, 0.8f)});
    audio.mixCeiling = 0.9f;
    // music peak 0.1: 0.5 × 0.1 = 0.05; hits peak 0.1
    VoiceId bgm = audio.PlayVoice(music, {.volume = 0.5f, .loop = true});
    audio.PlayOneShot(loud, 1.0f);  // 0.8 fits beside 0.05
    EXPECT_FLOAT_EQ(audio.Sounding().back().volume, 1.0f);
    audio.PlayOneShot(hit, 1.0f);  // 0.05 of room left: half volume
    EXPECT_NEAR(audio.Sounding().back().volume, 0.5f, 1e-5f);
    audio.SetVoiceVolume(bgm, 1.0f);  // no room left: stays
    EXPECT_FLOAT_EQ(audio.Sounding()[0].volume, 0.5f);
    audio.SetVoiceVolume(bgm, 0.2f);  // down is free
    EXPECT_FLOAT_EQ(audio.Sounding()[0].volume, 0.2f);
    audio.PlayOneShot(loud, 1.0f);  // a second loud one gets only the 0.03 the voice gave back
    EXPECT_NEAR(audio.Sounding().back().volume, 0.03f / 0.8f, 1e-5f);

    float sum = 0;
    for (const SoundingSound& s : audio.Sounding())
        sum += s.volume * (s.clip == "loud" ? 0.8f : 0.1f);
    EXPECT_LE(sum, 0.9f + 1e-5f);

    audio.Update(0.6f);  // the one-shots are over: the voice may come up again
    audio.SetVoiceVolume(bgm, 1.0f);
    EXPECT_FLOAT_EQ(audio.Sounding()[0].volume, 1.0f);
}

TEST(SilentAudio, InvalidClipsAreRefusedWithOneLineNamingClipAndField) {
    struct Case {
        AudioClip clip;
        const char* field;
    };
    // Each clip breaks one rule: six channels, a rate of 0, three samples that do not make whole
    // stereo frames, and a sample that is not a number.
    const Case cases[] = {
        {{"surround", 44100, 6, std::vector<float>(6)}, "channels"},
        {{"norate", 0, 1, {0.0f}}, "sampleRate"},
        {{"halfframe", 44100, 2, {0.0f, 0.0f, 0.0f}}, "samples"},
        {{"nan", 44100, 1, {0.0f, NAN}}, "samples"},
    };
    SilentAudio audio;
    for (const Case& c : cases) {
        // Made anew for each case, so the count of one line belongs to that clip alone.
        LogCapture log;
        EXPECT_TRUE(audio.LoadClip(c.clip).IsNull()) << c.clip.name;
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("'" + c.clip.name + "'"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.field), std::string::npos) << log.lines[0];
    }
    // Having no samples is not an error: the clip gets a real id.
    EXPECT_FALSE(audio.LoadClip(AudioClip{"empty", 44100, 1, {}}).IsNull());
}

}  // namespace
}  // namespace dd
