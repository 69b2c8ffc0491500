#include "cli/register_platform.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/builtin_sounds.h"
#include "platform/physics/components2d.h"
#include "platform/render/primitives.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/registry.h"

namespace dd {

void RegisterPhysicsAndAudioComponents(ComponentRegistry& reg) {
    reg.Enum<RigidbodyType2D>({{"Dynamic", RigidbodyType2D::Dynamic},
                               {"Kinematic", RigidbodyType2D::Kinematic},
                               {"Static", RigidbodyType2D::Static}});
    reg.Type<Rigidbody2D>("Rigidbody2D")
        .Field("bodyType", &Rigidbody2D::bodyType)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("linearDrag", &Rigidbody2D::linearDrag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation)
        .Field("continuous", &Rigidbody2D::continuous);
    reg.Type<CircleCollider2D>("CircleCollider2D")
        .Field("isTrigger", &CircleCollider2D::isTrigger)
        .Field("offset", &CircleCollider2D::offset)
        .Field("friction", &CircleCollider2D::friction)
        .Field("bounciness", &CircleCollider2D::bounciness)
        .Field("density", &CircleCollider2D::density)
        .Field("radius", &CircleCollider2D::radius);
    reg.Type<BoxCollider2D>("BoxCollider2D")
        .Field("isTrigger", &BoxCollider2D::isTrigger)
        .Field("offset", &BoxCollider2D::offset)
        .Field("friction", &BoxCollider2D::friction)
        .Field("bounciness", &BoxCollider2D::bounciness)
        .Field("density", &BoxCollider2D::density)
        .Field("size", &BoxCollider2D::size);
    reg.Type<PolygonCollider2D>("PolygonCollider2D")
        .Field("isTrigger", &PolygonCollider2D::isTrigger)
        .Field("offset", &PolygonCollider2D::offset)
        .Field("friction", &PolygonCollider2D::friction)
        .Field("bounciness", &PolygonCollider2D::bounciness)
        .Field("paths", &PolygonCollider2D::paths);

    reg.Type<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute);
    // The ball skins, sized for a ball collider of radius 1.3 before the ball's own scale.
    const std::pair<const char*, Primitive> skins[] = {{"Ball", Primitive::Sphere},
                                                       {"Cone", Primitive::Cone},
                                                       {"Cube", Primitive::Cube},
                                                       {"Diamond", Primitive::Diamond},
                                                       {"Donut", Primitive::Donut},
                                                       {"Cylinder", Primitive::Cylinder},
                                                       {"Capsule", Primitive::Capsule},
                                                       {"Pyramid", Primitive::Pyramid},
                                                       {"Star", Primitive::Star},
                                                       {"Gear", Primitive::Gear}};
    for (auto [name, kind] : skins) {
        auto mesh = MakePrimitive(kind);
        for (glm::vec3& p : mesh->positions) p *= 2.6f;
        mesh->MarkChanged();
        Assets::Register<Mesh>(name, mesh);
    }
    // Sounds are made in code at start-up: "win", "ball", "hit".
    Assets::SetLoader<AudioClip>([](const std::string& name, std::string& why) {
        auto clip = sounds::MakeBuiltInSound(name);
        if (!clip) {
            why = "no built-in sound of that name (there are win, ball and hit)";
            return std::shared_ptr<AudioClip>();
        }
        return std::make_shared<AudioClip>(std::move(*clip));
    });
}

}  // namespace dd
