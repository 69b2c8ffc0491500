/*
 * Keeps game objects and physics bodies in step and passes new contacts to components. Each
 * tracked body has a record of the pose last exchanged with its object; comparing with it tells an
 * outside move from one the physics step wrote, so the two sync passes do not feed each other.
 * OnFixedStep sets the order: drop dead entries, refresh collider scales, push object poses in,
 * step, pull body poses out, deliver. Callbacks therefore run with objects already in their new
 * poses.
 */
#include "platform/physics/physics2d.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/install_paths.h"
#include "platform/core/log.h"
#include "platform/core/portable_math.h"
#include "platform/physics/components2d.h"

namespace dd {
namespace {
// Empty: the content folder's settings/physics.json.
std::string& SettingsPath() {
    static std::string path;
    return path;
}

PhysicsSettings LoadSettings() {
    std::vector<std::string> problems;
    const std::string& set = SettingsPath();
    return LoadPhysicsSettings(
        set.empty() ? (install_paths::ContentDir() / "settings" / "physics.json").string() : set,
        &problems);
}
}  // namespace

void Physics2D::SetSettingsPath(std::string path) {
    SettingsPath() = std::move(path);
}

Physics2D::Physics2D(Engine& engine) : engine_(engine), world_(LoadSettings()) {}
Physics2D::~Physics2D() = default;

float Physics2D::ZAngle(const glm::quat& q) {
    // A quarter turn about z takes (1,0,0) to (0,1,0), and Atan2(1, 0) gives about 1.5708.
    glm::vec3 r = q * glm::vec3(1, 0, 0);
    // Named outright: the physics step is what must come out the same on every build.
    return float(portable::Atan2(r.y, r.x));
}

BodyId Physics2D::CreateBodyFor(GameObject& object, const BodyDef& def) {
    // The position, angle and user in `def` are replaced from the object; its other fields pass
    // through.
    BodyDef d = def;
    d.position = glm::vec2(object.transform().position());
    d.angle = ZAngle(object.transform().rotation());
    d.user = object.id().Pack();
    BodyId id = world_.CreateBody(d);
    Track(id, object);
    return id;
}

void Physics2D::Track(BodyId body, GameObject& object) {
    const Transform& tr = object.transform();
    const glm::vec2 p(tr.position());
    const glm::quat q = tr.rotation();
    const float a = ZAngle(q);
    // Both remembered poses start as the object's, so the body must already stand there, as
    // CreateBodyFor ensures; nothing is moved here.
    tracked_.push_back({body, &object, p, q, a, p, a, tr.poseStamp()});
}

void Physics2D::Untrack(BodyId body) {
    std::erase_if(tracked_, [&](const Tracked& t) { return t.body == body; });
}

void Physics2D::Follow(Collider2D& collider) {
    followed_.emplace_back(&collider);
}

void Physics2D::StopFollowing(Collider2D& collider) {
    std::erase(followed_, Ref<Collider2D>(&collider));
}

float Physics2D::KnownAngle(Tracked& t) {
    // The unknown mark is NaN, which equals nothing, itself included, hence isnan.
    if (std::isnan(t.angle)) t.angle = ZAngle(t.rotation);
    return t.angle;
}

void Physics2D::SyncToBodies() {
    for (Tracked& t : tracked_) {
        GameObject* o = t.object.get();
        if (!o) continue;
        const uint64_t stamp = o->transform().poseStamp();
        if (stamp == t.poseStamp) continue;  // nothing moved it since its pose was taken
        t.poseStamp = stamp;
        const glm::vec2 p(o->transform().position());
        const glm::quat q = o->transform().rotation();
        if (p == t.position && q == t.rotation) continue;
        const float a = q == t.rotation ? KnownAngle(t) : ZAngle(q);
        // A turn too small to pass leaves the record as it was, so slow turning adds up: steps of
        // 4e-7 get through on the third. A pure x/y tilt that keeps the z angle does not disturb
        // the body.
        if (p != t.position || std::abs(a - KnownAngle(t)) > 1e-6f) {
            world_.SetTransform(t.body, p, a);
            t.position = p;
            t.rotation = q;
            t.angle = a;
            // Noted as the body's pose too, so a body the step leaves alone is not written back.
            t.bodyPosition = p;
            t.bodyAngle = a;
        }
    }
}

void Physics2D::SyncFromBodies() {
    for (Tracked& t : tracked_) {
        glm::vec2 p;
        float a;
        if (!world_.GetMovingPose(t.body, p, a)) continue;
        // Not moved (asleep, resting, held): the object already stands where the body is. A body
        // may still move in the step that puts it to sleep, so its pose decides, not its state.
        if (p == t.bodyPosition && a == t.bodyAngle) continue;
        GameObject* o = t.object.get();
        if (!o) continue;
        Transform& tr = o->transform();
        if (p != t.bodyPosition) tr.SetPosition(glm::vec3(p, tr.position().z));
        if (a != t.bodyAngle) {
            // Keep any x/y tilt of the object; replace its turn about z.
            const glm::quat q = tr.rotation();
            // A pure z turn is set outright. A tilted object is turned about the world's z by the
            // difference only: at 0.5 with the body at 0.7, it turns by 0.2.
            const glm::vec3 z(0, 0, 1);
            if (q.x == 0 && q.y == 0)
                tr.SetRotation(glm::angleAxis(a, z));
            else
                tr.SetRotation(
                    glm::angleAxis(a - (q == t.rotation ? KnownAngle(t) : ZAngle(q)), z) * q);
            // Read back from the transform because SyncToBodies compares rotations exactly.
            t.rotation = tr.rotation();
            t.angle = kAngleUnknown;  // worked out when an outside turn needs it
        }
        t.position = glm::vec2(tr.position());
        // Taken after the writes above, so they do not pass for an outside move.
        t.poseStamp = tr.poseStamp();
        t.bodyPosition = p;
        t.bodyAngle = a;
    }
}

void Physics2D::OnFixedStep(float dt) {
    std::erase_if(tracked_, [&](const Tracked& t) { return !world_.IsValid(t.body); });
    std::erase_if(followed_, [](const Ref<Collider2D>& c) { return !c; });
    // By index, so an entry added to the list during a call cannot invalidate the loop.
    for (size_t i = 0; i < followed_.size(); ++i)
        if (Collider2D* c = followed_[i].get()) c->FollowScale();
    SyncToBodies();
    world_.Step(dt);
    SyncFromBodies();
    Deliver(world_.TakeEvents());
}

namespace {
Collider2D* ColliderOf(const ContactSide& s) {
    return dynamic_cast<Collider2D*>(ResolveComponent(Id::Unpack(s.shapeUser)));
}

// Every component of the collider's object, and of its body's object when that is another one.
// `receivers` is room to list them in, kept from call to call.
template <class F>
void ForEachReceiver(Collider2D& c, std::vector<Ref<Component>>& receivers, F&& f) {
    // Listed first, since a callback may add or destroy components; each is checked again just
    // before its call. The callbacks must not lead back into Deliver, which would refill this same
    // list.
    receivers.clear();
    for (auto& comp : c.gameObject().components()) receivers.push_back(comp.get());
    if (Rigidbody2D* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
        for (auto& comp : rb->gameObject().components()) receivers.push_back(comp.get());
    for (auto& r : receivers)
        if (Component* comp = r.get(); comp && comp->isActiveAndEnabled()) f(*comp);
}
}  // namespace

void Physics2D::Deliver(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& e : events) {
        if (e.type != ContactEventType::CollisionBegin && e.type != ContactEventType::TriggerEnter)
            continue;
        // Held as Refs because a callback may destroy either collider; hence the repeated checks
        // below.
        Ref<Collider2D> a = ColliderOf(e.a);
        Ref<Collider2D> b = ColliderOf(e.b);
        if (!a || !b) continue;
        if (e.type == ContactEventType::TriggerEnter) {
            ForEachReceiver(*a, receivers_, [&](Component& c) {
                if (b) c.OnTriggerEnter2D(*b);
            });
            ForEachReceiver(*b, receivers_, [&](Component& c) {
                if (a) c.OnTriggerEnter2D(*a);
            });
            continue;
        }
        Collision2D forA{&b->gameObject(),   b,      a, b->attachedRigidbody(),
                         e.relativeVelocity, e.point};
        // Built before any callback runs, while both colliders are known to exist. The velocity is
        // seen from the other side: (3,0) for a is (-3,0) for b.
        Collision2D forB{&a->gameObject(),    a,      b, a->attachedRigidbody(),
                         -e.relativeVelocity, e.point};
        ForEachReceiver(*a, receivers_, [&](Component& c) { c.OnCollisionEnter2D(forA); });
        if (b) ForEachReceiver(*b, receivers_, [&](Component& c) { c.OnCollisionEnter2D(forB); });
    }
}

}  // namespace dd
