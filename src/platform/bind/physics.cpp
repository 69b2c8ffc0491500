/*
 * Gives the 2D physics components their scene-file names, tying each field to a member and, for
 * most numbers, to the limits a scene value has to keep. The body and its colliders are registered
 * as separate types, and the colliders share no common list of fields.
 */
#include "platform/bind/register_engine.h"

#include "platform/physics/components2d.h"
#include "platform/scene_io/registry.h"

namespace dd {

void RegisterPhysicsComponents(ComponentRegistry& reg) {
    reg.Enum<RigidbodyType2D>({{"Dynamic", RigidbodyType2D::Dynamic},
                               {"Kinematic", RigidbodyType2D::Kinematic},
                               {"Static", RigidbodyType2D::Static}});
    // A negative gravityScale is within range, so -1 can make a body rise; the drags start at 0,
    // since a negative drag would speed a body up.
    reg.Type<Rigidbody2D>("Rigidbody2D")
        .Field("bodyType", &Rigidbody2D::bodyType)
        .Field("gravityScale", &Rigidbody2D::gravityScale, FieldRange::Within(-100, 100))
        .Field("linearDrag", &Rigidbody2D::linearDrag, FieldRange::Within(0, 1000))
        .Field("angularDrag", &Rigidbody2D::angularDrag, FieldRange::Within(0, 1000))
        .Field("freezeRotation", &Rigidbody2D::freezeRotation)
        .Field("continuous", &Rigidbody2D::continuous);
    // The first four fields are repeated for each collider type below, so a new shared field needs
    // a line in each of the three registrations.
    reg.Type<CircleCollider2D>("CircleCollider2D")
        .Field("isTrigger", &CircleCollider2D::isTrigger)
        .Field("offset", &CircleCollider2D::offset, FieldRange::Within(-1000, 1000))
        .Field("friction", &CircleCollider2D::friction, FieldRange::Within(0, 100))
        .Field("bounciness", &CircleCollider2D::bounciness, FieldRange::Within(0, 1))
        .Field("density", &CircleCollider2D::density, FieldRange::Within(0, 1000))
        .Field("radius", &CircleCollider2D::radius, FieldRange::Above(0, 100));
    // The size starts at 0.01, not 0, which keeps a box from having no area.
    reg.Type<BoxCollider2D>("BoxCollider2D")
        .Field("isTrigger", &BoxCollider2D::isTrigger)
        .Field("offset", &BoxCollider2D::offset, FieldRange::Within(-1000, 1000))
        .Field("friction", &BoxCollider2D::friction, FieldRange::Within(0, 100))
        .Field("bounciness", &BoxCollider2D::bounciness, FieldRange::Within(0, 1))
        .Field("density", &BoxCollider2D::density, FieldRange::Within(0, 1000))
        .Field("size", &BoxCollider2D::size, FieldRange::Within(0.01, 1000));
    // The polygon registers no density, unlike the circle and the box, so a scene cannot set one
    // here.
    reg.Type<PolygonCollider2D>("PolygonCollider2D")
        .Field("isTrigger", &PolygonCollider2D::isTrigger)
        .Field("offset", &PolygonCollider2D::offset, FieldRange::Within(-1000, 1000))
        .Field("friction", &PolygonCollider2D::friction, FieldRange::Within(0, 100))
        .Field("bounciness", &PolygonCollider2D::bounciness, FieldRange::Within(0, 1))
        .Field("paths", &PolygonCollider2D::paths, FieldRange::Within(-1e4, 1e4));
}

}  // namespace dd
