// Clips made on first use: nothing is made until a clip is played, then once, and the backend
// gets the made clip (its length decides how long the silent backend holds a voice).
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/silent_audio.h"
#include "platform/core/engine.h"

namespace dd {
namespace {

TEST(AudioSource, AClipToBeMadeIsMadeOnceWhenFirstPlayed) {
    Engine engine;
    int made = 0;
    auto clip = std::make_shared<AudioClip>();
    clip->name = "blip";
    clip->make = [&made](AudioClip& c) {
        ++made;
        c.samples.assign(4410, 0.5f);  // 0.1 s at 44100 Hz
    };
    auto* source = engine.CreateObject("Speaker")->AddComponent<AudioSource>();
    EXPECT_EQ(made, 0);
    source->PlayOneShot(clip);
    source->clip = clip;
    source->Play();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(clip->FrameCount(), 4410);
    EXPECT_EQ(clip->name, "blip");
    auto& silent = static_cast<SilentAudio&>(engine.Service<AudioService>().backend());
    ASSERT_EQ(silent.Played().size(), 2u);
    EXPECT_TRUE(source->isPlaying());
    silent.Update(0.2f);  // longer than the made clip
    EXPECT_FALSE(source->isPlaying());
}

// A device that notes how many samples each clip it loads has, and plays nothing.
class NotingDevice final : public AudioBackend {
public:
    explicit NotingDevice(std::vector<size_t>& loads) : loads_(loads) {}
    AudioClipId LoadClip(const AudioClip& clip) override {
        loads_.push_back(clip.samples.size());
        return AudioClipId{uint32_t(loads_.size())};
    }
    void UnloadClip(AudioClipId) override {}
    bool IsClipLoaded(AudioClipId) const override { return true; }
    void PlayOneShot(AudioClipId, float) override {}
    VoiceId PlayVoice(AudioClipId, const VoiceDef&) override { return VoiceId{1}; }
    void StopVoice(VoiceId) override {}
    void SetVoiceVolume(VoiceId, float) override {}
    bool IsVoicePlaying(VoiceId) const override { return false; }
    void SetListenerVolume(float) override {}
    float GetListenerVolume() const override { return 1; }
    void Update(float) override {}

private:
    std::vector<size_t>& loads_;
};

// The music is held once: the device keeps its copy and ours goes, and a later device still gets
// the tune, made again. Other clips keep their samples.
TEST(AudioSource, AClipMadeInStepsIsHeldByTheDeviceAlone) {
    Engine engine;
    std::vector<size_t> loads, laterLoads;
    engine.Service<AudioService>().SetBackend(std::make_unique<NotingDevice>(loads));
    int steps = 0;
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tune";
    clip->makeInSteps = [&steps, done = false](AudioClip& c) mutable {
        ++steps;
        if (!done) return done = true, false;
        c.samples.assign(1000, 0.25f);
        return true;
    };
    clip->remakeInSteps = clip->makeInSteps;
    auto* source = engine.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->clip = clip;
    while (!source->ClipReady()) {
    }
    source->Play();
    EXPECT_EQ(loads, std::vector<size_t>{1000});
    EXPECT_TRUE(clip->samples.empty());
    EXPECT_TRUE(source->ClipReady());  // at once: the device has it
    source->Play();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(loads.size(), 1u);

    engine.Service<AudioService>().SetBackend(std::make_unique<NotingDevice>(laterLoads));
    source->Play();
    EXPECT_EQ(laterLoads, std::vector<size_t>{1000});
    EXPECT_TRUE(clip->samples.empty());
    EXPECT_EQ(steps, 4);

    auto effect = std::make_shared<AudioClip>();
    effect->make = [](AudioClip& c) { c.samples.assign(10, 0.5f); };
    source->PlayOneShot(effect);
    EXPECT_EQ(effect->samples.size(), 10u);
}

}  // namespace
}  // namespace dd
