/*
 * Ties the physics and audio components to the names and limits that scene files use for them. The
 * component registry belongs to the caller, while meshes and sounds go into the process-wide
 * Assets. One call to RegisterPhysicsAndAudioComponents covers all of it, ball skins included.
 * Meshes are built at once, but a sound gets only a named clip with a function that fills it
 * later.
 */
#include "cli/register_platform.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/builtin_sounds.h"
#include "platform/physics/components2d.h"
#include "platform/render/primitives.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/registry.h"

namespace dd {

void RegisterBallSkins() {
    // The ball skins, sized for a ball collider of radius 1.3 before the ball's own scale.
    const std::pair<const char*, Primitive> skins[] = {
        {"Ball", Primitive::Sphere},     {"Cone", Primitive::Cone},
        {"Cube", Primitive::Cube},       {"Diamond", Primitive::Diamond},
        {"Donut", Primitive::Donut},     {"Cylinder", Primitive::Cylinder},
        {"Capsule", Primitive::Capsule}, {"Pyramid", Primitive::Pyramid},
        {"Star", Primitive::Star},       {"Gear", Primitive::Gear}};
    for (auto [name, kind] : skins) {
        // The scaling below works in place and needs a mesh nobody else holds: a shared one would
        // grow with each call, to 2.6 * 2.6 = 6.76 times its size after two.
        auto mesh = MakePrimitive(kind);
        // 2.6 is the diameter of a ball of radius 1.3, so a vertex 0.5 from the centre ends up at
        // 1.3. Scaling all axes alike leaves the directions of normals as they were.
        for (glm::vec3& p : mesh->positions) p *= 2.6f;
        // Comes after the last vertex is moved, since the positions were edited directly.
        mesh->MarkChanged();
        Assets::Register<Mesh>(name, mesh);
    }
}

void RegisterPhysicsAndAudioComponents(ComponentRegistry& reg) {
    reg.Enum<RigidbodyType2D>({{"Dynamic", RigidbodyType2D::Dynamic},
                               {"Kinematic", RigidbodyType2D::Kinematic},
                               {"Static", RigidbodyType2D::Static}});
    // Gravity scale may be negative, which makes a body rise; drag may not, as it would then add
    // speed.
    reg.Type<Rigidbody2D>("Rigidbody2D")
        .Field("bodyType", &Rigidbody2D::bodyType)
        .Field("gravityScale", &Rigidbody2D::gravityScale, FieldRange::Within(-100, 100))
        .Field("linearDrag", &Rigidbody2D::linearDrag, FieldRange::Within(0, 1000))
        .Field("angularDrag", &Rigidbody2D::angularDrag, FieldRange::Within(0, 1000))
        .Field("freezeRotation", &Rigidbody2D::freezeRotation)
        .Field("continuous", &Rigidbody2D::continuous);
    // The radius uses Above where the other limits use Within: a circle of radius 0 has no area.
    reg.Type<CircleCollider2D>("CircleCollider2D")
        .Field("isTrigger", &CircleCollider2D::isTrigger)
        .Field("offset", &CircleCollider2D::offset, FieldRange::Within(-1000, 1000))
        .Field("friction", &CircleCollider2D::friction, FieldRange::Within(0, 100))
        .Field("bounciness", &CircleCollider2D::bounciness, FieldRange::Within(0, 1))
        .Field("density", &CircleCollider2D::density, FieldRange::Within(0, 1000))
        .Field("radius", &CircleCollider2D::radius, FieldRange::Above(0, 100));
    // The lower limit of 0.01 rules out boxes with a zero or negative side.
    reg.Type<BoxCollider2D>("BoxCollider2D")
        .Field("isTrigger", &BoxCollider2D::isTrigger)
        .Field("offset", &BoxCollider2D::offset, FieldRange::Within(-1000, 1000))
        .Field("friction", &BoxCollider2D::friction, FieldRange::Within(0, 100))
        .Field("bounciness", &BoxCollider2D::bounciness, FieldRange::Within(0, 1))
        .Field("density", &BoxCollider2D::density, FieldRange::Within(0, 1000))
        .Field("size", &BoxCollider2D::size, FieldRange::Within(0.01, 1000));
    // Unlike the circle and the box, no density field is registered here.
    reg.Type<PolygonCollider2D>("PolygonCollider2D")
        .Field("isTrigger", &PolygonCollider2D::isTrigger)
        .Field("offset", &PolygonCollider2D::offset, FieldRange::Within(-1000, 1000))
        .Field("friction", &PolygonCollider2D::friction, FieldRange::Within(0, 100))
        .Field("bounciness", &PolygonCollider2D::bounciness, FieldRange::Within(0, 1))
        .Field("paths", &PolygonCollider2D::paths, FieldRange::Within(-1e4, 1e4));

    reg.Type<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume, FieldRange::Within(0, 1))
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute);
    RegisterBallSkins();
    // Sounds are made in code when first played: "win", "ball", "hit", "dig", "fail".
    Assets::SetLoader<AudioClip>([](const std::string& name, std::string& why) {
        // The name is checked before a clip exists, so a misspelt one gives an empty pointer and a
        // reason. The empty pointer is spelled out with its type because both returns of the
        // lambda must have the same one.
        if (!sounds::IsBuiltInSound(name)) {
            why = "no built-in sound of that name (there are win, ball, hit, dig and fail)";
            return std::shared_ptr<AudioClip>();
        }
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        // Runs after the loader has returned, so it holds its own copy of the name. The result is
        // dereferenced unchecked, which relies on the name having passed the test above.
        clip->make = [name](AudioClip& c) { c = *sounds::MakeBuiltInSound(name); };
        return clip;
    });
    Assets::SetOptional<AudioClip>();
}

}  // namespace dd
