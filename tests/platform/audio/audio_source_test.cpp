// Clips made on first use: nothing is made until a clip is played, then once, and the backend
// gets the made clip (its length decides how long the silent backend holds a voice).
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dd
