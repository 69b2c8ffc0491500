#include "platform/bind/register_engine.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/builtin_sounds.h"
#include "platform/audio/music.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/registry.h"

namespace dd {

void RegisterAudioComponents(ComponentRegistry& reg) {
    reg.Type<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume, FieldRange::Within(0, 1))
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute);
    // Sounds are made in code when first played: "win", "ball", "hit", "dig", "fail", "tap";
    // "music" a slice at a time (about a millisecond each) when first asked for.
    Assets::SetLoader<AudioClip>([](const std::string& name, std::string& why) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        if (name == "music") {
            // Each copy of this makes the tune from the start: its maker comes with its first call.
            auto steps = [maker = std::shared_ptr<music::MusicMaker>()](AudioClip& c) mutable {
                if (!maker) maker = std::make_shared<music::MusicMaker>(sounds::OutputRate());
                constexpr size_t kSamplesPerStep = 150000;
                if (!maker->Step(kSamplesPerStep)) return false;
                AudioClip made = maker->Take();
                maker.reset();
                c.sampleRate = made.sampleRate;
                c.channels = made.channels;
                c.samples = std::move(made.samples);
                return true;
            };
            clip->makeInSteps = steps;
            clip->remakeInSteps = steps;
            return clip;
        }
        if (!sounds::IsBuiltInSound(name)) {
            why =
                "no built-in sound of that name (there are win, ball, hit, dig, fail, tap and "
                "music)";
            return std::shared_ptr<AudioClip>();
        }
        clip->make = [name](AudioClip& c) { c = *sounds::MakeBuiltInSound(name); };
        return clip;
    });
    Assets::SetOptional<AudioClip>();
}

}  // namespace dd
