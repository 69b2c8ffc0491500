#include "platform/bind/register_engine.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/builtin_sounds.h"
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
    // Sounds are made in code when first played: "win", "ball", "hit", "dig", "fail".
    Assets::SetLoader<AudioClip>([](const std::string& name, std::string& why) {
        if (!sounds::IsBuiltInSound(name)) {
            why = "no built-in sound of that name (there are win, ball, hit, dig and fail)";
            return std::shared_ptr<AudioClip>();
        }
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->make = [name](AudioClip& c) { c = *sounds::MakeBuiltInSound(name); };
        return clip;
    });
    Assets::SetOptional<AudioClip>();
}

}  // namespace dd
