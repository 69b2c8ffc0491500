// PhysicsWorld: construction, stepping, events and bodies.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/core/log.h"
#include "platform/physics/physics_world_impl.h"

namespace dd {

using physics_detail::Finite;
using physics_detail::ToB2;
using physics_detail::ToGlm;
namespace {

using physics_detail::BodyRecord;
using physics_detail::ChainSetRecord;

// The return after the switch catches a value outside the enum, such as a cast integer: it becomes
// a static body.
b2BodyType ToB2Type(BodyType t) {
    switch (t) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
    }
    return b2_staticBody;
}

BodyType FromB2(b2BodyType t) {
    switch (t) {
        case b2_staticBody:
            return BodyType::Static;
        case b2_kinematicBody:
            return BodyType::Kinematic;
        case b2_dynamicBody:
            return BodyType::Dynamic;
    }
    return BodyType::Static;
}

// Keeps `value` if finite (and >= min), else logs and takes the default.
template <class T>
T Checked(T value, T fallback, const char* field, bool ok) {
    // The caller works out `ok` because the test differs by field: an angle must be finite, a
    // damping must also not be negative.
    if (ok) return value;
    log::Error("PHYSICS: CreateBody: ", field, " is not a valid number; using the default");
    return fallback;
}

// Slightly above Box2D's slop so float rounding can never trip its edge-length assert.
constexpr float kMinPathPointDistance = 1.01f * b2_linearSlop;

// Settings built in code have not been through the range checks of the settings file, so the
// constructor passes them through here before anything uses them.
PhysicsSettings Sanitized(PhysicsSettings s) {
    const PhysicsSettings d;
    // Written as a negated >= so that NaN, which fails every comparison, is raised to the minimum
    // as well. The checks below are negated for the same reason.
    if (!(s.pathMinPointDistance >= kMinPathPointDistance)) {
        log::Warn("PHYSICS: pathMinPointDistance ", s.pathMinPointDistance, " raised to ",
                  kMinPathPointDistance, " (Box2D rejects shorter chain edges)");
        s.pathMinPointDistance = kMinPathPointDistance;
    }
    if (s.velocityIterations < 1 || s.positionIterations < 1) {
        log::Warn("PHYSICS: solver iterations below 1 raised to 1");
        s.velocityIterations = std::max(1, s.velocityIterations);
        s.positionIterations = std::max(1, s.positionIterations);
    }
    if (!Finite(s.gravity)) {
        log::Warn("PHYSICS: gravity is not finite; using the default");
        s.gravity = d.gravity;
    }
    if (!(s.defaultDensity >= 0.0f && std::isfinite(s.defaultDensity))) {
        s.defaultDensity = d.defaultDensity;
    }
    if (!(s.defaultFriction >= 0.0f && std::isfinite(s.defaultFriction))) {
        s.defaultFriction = d.defaultFriction;
    }
    // No isfinite is needed here: the upper bound already shuts out infinity.
    if (!(s.defaultRestitution >= 0.0f && s.defaultRestitution <= 1.0f)) {
        s.defaultRestitution = d.defaultRestitution;
    }
    return s;
}

}  // namespace

// The world takes its gravity from the cleaned `settings` member, not from the argument, so
// `settings` must be declared before `world` in the class.
PhysicsWorld::Impl::Impl(const PhysicsSettings& s)
    : settings(Sanitized(s)), world(std::make_unique<b2World>(ToB2(settings.gravity))) {
    world->SetContactListener(&listener);
}

// Guards the calls that change the world. True means refuse: the caller returns before it has
// changed anything. A build with asserts stops here; one without logs the error and carries on.
bool PhysicsWorld::Impl::Locked(const char* call) const {
    if (!stepping && !world->IsLocked()) return false;
    log::Error("PHYSICS: ", call, " called during the physics step; ignored");
    assert(false && "PhysicsWorld: create, destroy and set only between steps, not inside Step");
    return true;
}

// One bad value discards the whole material: density 2, friction -1, restitution 0.5 yields all
// three defaults, not just the default friction.
PhysicsMaterial PhysicsWorld::Impl::MaterialOr(const std::optional<PhysicsMaterial>& m) const {
    const PhysicsMaterial d{settings.defaultDensity, settings.defaultFriction,
                            settings.defaultRestitution};
    if (!m) return d;
    PhysicsMaterial out = *m;
    if (!(out.density >= 0.0f && std::isfinite(out.density)) ||
        !(out.friction >= 0.0f && std::isfinite(out.friction)) ||
        !(out.restitution >= 0.0f && out.restitution <= 1.0f)) {
        log::Error("PHYSICS: material (density ", out.density, ", friction ", out.friction,
                   ", restitution ", out.restitution, ") is out of range; using the defaults");
        return d;
    }
    return out;
}

// A shape brings one broadphase proxy per child: a circle or polygon has one, a chain one per
// edge. GetStats works out the live fixture count from these counters, so a fixture made without
// passing here would skew it.
b2Fixture* PhysicsWorld::Impl::CreateFixture(b2Body* body, const b2FixtureDef& def) {
    ++fixturesCreated;
    proxiesCreated += uint64_t(def.shape->GetChildCount());
    return body->CreateFixture(&def);
}

// Box2D ends the fixture's touching contacts inside this call, which runs OnEnd. The shape or
// chain slot must still be alive then, or Resolve fails and the pair's touching count is never
// lowered.
void PhysicsWorld::Impl::DestroyFixture(b2Fixture* fixture) {
    ++fixturesDestroyed;
    fixture->GetBody()->DestroyFixture(fixture);
}

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : impl_(std::make_unique<Impl>(settings)) {}

// Defaulted here, where Impl is a complete type, because the unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// These are the cleaned settings, with any later SetGravity applied, so they can differ from what
// the constructor was given.
const PhysicsSettings& PhysicsWorld::Settings() const {
    return impl_->settings;
}

PhysicsMaterial PhysicsWorld::DefaultMaterial() const {
    return impl_->MaterialOr(std::nullopt);
}

void PhysicsWorld::SetGravity(glm::vec2 gravity) {
    if (impl_->Locked("SetGravity") || !Finite(gravity)) return;
    // Both copies must agree: the solver applies the world's gravity, while StartMove cancels the
    // one in `settings`. If they differed, moved dynamic bodies would miss their targets.
    impl_->settings.gravity = gravity;
    impl_->world->SetGravity(ToB2(gravity));
}

// ---- Stepping ----

namespace {

// Sets the velocities that carry the body to its move targets by the end of a step of dt,
// undoing ahead of time what the island solver will add (gravity) and take (damping).
void StartMove(BodyRecord& r, float dt, glm::vec2 gravity) {
    b2Body* b = r.body;
    const bool dynamic = b->GetType() == b2_dynamicBody;
    // EndMove puts these back after the step, so a move leaves no speed behind.
    r.savedLinear = ToGlm(b->GetLinearVelocity());
    r.savedAngular = b->GetAngularVelocity();
    // Without an angle target the body keeps spinning during the step, so the angle it should end
    // at is estimated from its present spin. The position target below needs it when the centre of
    // mass is off the origin.
    float finalAngle = b->GetAngle() + dt * r.savedAngular;
    if (r.moveAngle) {
        // The difference is not wrapped: going from angle 0 to 6.28 makes nearly a full turn
        // within the step.
        float w = (*r.moveAngle - b->GetAngle()) / dt;
        // The solver divides a dynamic body's velocity by 1 + dt * damping. With dt 0.02 and
        // damping 5 that is 1.1, so the velocity is multiplied by 1.1 first. Kinematic bodies get
        // neither damping nor gravity.
        if (dynamic) w *= 1.0f + dt * b->GetAngularDamping();
        b->SetAngularVelocity(w);
        finalAngle = *r.moveAngle;
    }
    if (r.movePosition) {
        // Box2D integrates the centre of mass; aim it where the origin target puts it.
        const b2Vec2 local = b->GetLocalCenter();
        const b2Rot rot(finalAngle);
        const glm::vec2 target = *r.movePosition + ToGlm(b2Mul(rot, local));
        glm::vec2 v = (target - ToGlm(b->GetWorldCenter())) / dt;
        if (dynamic) {
            // The solver adds dt * scale * gravity and then divides by the damping factor; this is
            // that formula solved for the starting velocity. With dt 0.02, scale 1, no damping and
            // gravity -14.7, it adds 0.294 upwards, which the solver then takes away.
            v = v * (1.0f + dt * b->GetLinearDamping()) - dt * b->GetGravityScale() * gravity;
        }
        b->SetLinearVelocity(ToB2(v));
    }
    // Box2D does not move sleeping bodies, and setting a zero velocity does not wake one.
    b->SetAwake(true);
}

// Only the velocity that a target replaced is restored; the other keeps what the solver made of
// it. Clearing the targets lets AddMove list the body again for the next step.
void EndMove(BodyRecord& r) {
    if (r.movePosition) r.body->SetLinearVelocity(ToB2(r.savedLinear));
    if (r.moveAngle) r.body->SetAngularVelocity(r.savedAngular);
    r.movePosition.reset();
    r.moveAngle.reset();
}

}  // namespace

void PhysicsWorld::Step(float dt) {
    Impl& m = *impl_;
    if (m.Locked("Step")) return;
    // The negated test also rejects NaN. Returning here leaves the queued moves in place for the
    // next valid step.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        log::Warn("PHYSICS: Step(", dt, ") ignored: the step must be a positive number of seconds");
        return;
    }
    for (BodyId id : m.moving) {
        // A body may have been destroyed or made static since its move was queued. A stale id
        // finds no record; a static body is skipped here, and EndMove then only clears its
        // targets, as Box2D ignores velocities set on static bodies.
        if (BodyRecord* r = m.Body(id); r && r->body->GetType() != b2_staticBody) {
            StartMove(*r, dt, m.settings.gravity);
        }
    }
    // While this is set, Locked refuses changes made from inside the Box2D step.
    m.stepping = true;
    m.world->Step(dt, m.settings.velocityIterations, m.settings.positionIterations);
    m.stepping = false;
    for (BodyId id : m.moving) {
        if (BodyRecord* r = m.Body(id)) EndMove(*r);
    }
    m.moving.clear();
    // Must follow the Box2D step, so that pairs which touched again in it are already out of
    // limbo. A pair that parted in this step drops from 2 to 1 here and ends at the next step's
    // flush unless it touches before then.
    m.FlushLimbo();
}

bool PhysicsWorld::IsStepping() const {
    return impl_->stepping;
}

std::vector<ContactEvent> PhysicsWorld::TakeEvents() {
    // Hands over the whole queue and leaves an empty one. Events that are not taken pile up from
    // step to step.
    return std::exchange(impl_->events, {});
}

// ---- Bodies ----

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
    Impl& m = *impl_;
    if (m.Locked("CreateBody")) return {};
    const BodyDef d;
    b2BodyDef bd;
    bd.type = ToB2Type(def.type);
    // Each bad number falls back on its own: a linearDamping of -1 becomes 0, and the body is
    // still created with its other values as given.
    bd.position = ToB2(Checked(def.position, d.position, "position", Finite(def.position)));
    bd.angle = Checked(def.angle, d.angle, "angle", std::isfinite(def.angle));
    bd.linearVelocity = ToB2(Checked(def.linearVelocity, d.linearVelocity, "linearVelocity",
                                     Finite(def.linearVelocity)));
    bd.angularVelocity = Checked(def.angularVelocity, d.angularVelocity, "angularVelocity",
                                 std::isfinite(def.angularVelocity));
    bd.linearDamping = Checked(def.linearDamping, d.linearDamping, "linearDamping",
                               def.linearDamping >= 0.0f && std::isfinite(def.linearDamping));
    bd.angularDamping = Checked(def.angularDamping, d.angularDamping, "angularDamping",
                                def.angularDamping >= 0.0f && std::isfinite(def.angularDamping));
    bd.gravityScale =
        Checked(def.gravityScale, d.gravityScale, "gravityScale", std::isfinite(def.gravityScale));
    bd.fixedRotation = def.fixedRotation;
    bd.bullet = def.bullet;

    // The slot comes before the Box2D body because the body definition carries the slot's index.
    // The record's body pointer is filled in straight after, with no return in between.
    const auto key = m.bodies.Insert({});
    bd.userData.pointer = key.index;  // a slot number, for debugging; never a pointer
    BodyRecord& r = m.bodies.At(key.index);
    r.body = m.world->CreateBody(&bd);
    r.user = def.user;
    return BodyId{key.index, key.generation};
}

bool PhysicsWorld::DestroyBody(BodyId id) {
    Impl& m = *impl_;
    if (m.Locked("DestroyBody")) return false;
    BodyRecord* r = m.Body(id);
    if (!r) return false;
    // A chain set can have bucket bodies besides r->body, and destroying r->body would not reach
    // fixtures on those.
    for (ChainSetId c : r->chains) {
        if (ChainSetRecord* set = m.Chain(c)) m.DestroyChainFixtures(*set);
    }
    // Only counts: Box2D destroys these fixtures along with the body, without passing through
    // DestroyFixture above.
    for (b2Fixture* f = r->body->GetFixtureList(); f; f = f->GetNext()) ++m.fixturesDestroyed;
    // Box2D ends the contacts first; our slots stay alive until then so the ends resolve.
    m.world->DestroyBody(r->body);
    const std::vector<ShapeId> shapes = std::move(r->shapes);
    const std::vector<ChainSetId> chains = std::move(r->chains);
    // From here on the body's shape and chain ids are stale. Pairs it was touching are now in
    // limbo and report their end from the sides copied into PairState, which need no live slot. A
    // move still queued for the body is skipped by Step.
    for (ShapeId s : shapes) m.shapes.Erase(s.index);
    for (ChainSetId c : chains) m.chains.Erase(c.index);
    m.bodies.Erase(id.index);
    return true;
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return impl_->Body(id) != nullptr;
}

uint64_t PhysicsWorld::GetUserValue(BodyId id) const {
    const BodyRecord* r = impl_->Body(id);
    return r ? r->user : 0;
}

// A stale handle also reads as Static; IsValid tells the two apart.
BodyType PhysicsWorld::GetType(BodyId id) const {
    const BodyRecord* r = impl_->Body(id);
    return r ? FromB2(r->body->GetType()) : BodyType::Static;
}

bool PhysicsWorld::SetType(BodyId id, BodyType type) {
    if (impl_->Locked("SetType")) return false;
    BodyRecord* r = impl_->Body(id);
    if (!r) return false;
    // On a change of type Box2D drops the body's contacts and finds them again during the next
    // step. The touching pairs wait in limbo meanwhile, so a ball resting on the body causes no
    // end and begin events.
    r->body->SetType(ToB2Type(type));
    for (ChainSetId c : r->chains) {
        if (ChainSetRecord* set = impl_->Chain(c)) impl_->RehomeChainSet(*set, c.index);
    }
    return true;
}

// False for a static body as well as a stale handle, and the outputs are then left untouched.
bool PhysicsWorld::GetMovingPose(BodyId id, glm::vec2& position, float& angle) const {
    const BodyRecord* r = impl_->Body(id);
    if (!r || r->body->GetType() == b2_staticBody) return false;
    position = ToGlm(r->body->GetPosition());
    angle = r->body->GetAngle();
    return true;
}

glm::vec2 PhysicsWorld::GetPosition(BodyId id) const {
    const BodyRecord* r = impl_->Body(id);
    return r ? ToGlm(r->body->GetPosition()) : glm::vec2(0.0f);
}

float PhysicsWorld::GetAngle(BodyId id) const {
    const BodyRecord* r = impl_->Body(id);
    return r ? r->body->GetAngle() : 0.0f;
}

bool PhysicsWorld::SetTransform(BodyId id, glm::vec2 position, float angle) {
    if (impl_->Locked("SetTransform")) return false;
    BodyRecord* r = impl_->Body(id);
    if (!r) return false;
    if (!Finite(position) || !std::isfinite(angle)) {
        log::Error("PHYSICS: SetTransform: position or angle is not finite; ignored");
        return false;
    }
    r->body->SetTransform(ToB2(position), angle);
    for (ChainSetId c : r->chains) {
        if (ChainSetRecord* set = impl_->Chain(c)) {
            // The buckets take the body's exact pose, which keeps the chain edges in place
            // relative to the body.
            for (b2Body* bucket : set->buckets) bucket->SetTransform(ToB2(position), angle);
        }
    }
    return true;
}

glm::vec2 PhysicsWorld::GetLinearVelocity(BodyId id) const {
    const BodyRecord* r = impl_->Body(id);
    return r ? ToGlm(r->body->GetLinearVelocity()) : glm::vec2(0.0f);
}

bool PhysicsWorld::SetLinearVelocity(BodyId id, glm::vec2 velocity) {
    if (impl_->Locked("SetLinearVelocity")) return false;
    BodyRecord* r = impl_->Body(id);
    if (!r) return false;
    if (!Finite(velocity)) {
        log::Error("PHYSICS: SetLinearVelocity: not finite; ignored");
        return false;
    }
    // If a MovePosition is pending, this velocity does not steer the next step but is what the
    // body gets back after it, since StartMove saves the velocities only inside Step.
    r->body->SetLinearVelocity(ToB2(velocity));
    return true;
}

float PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const BodyRecord* r = impl_->Body(id);
    return r ? r->body->GetAngularVelocity() : 0.0f;
}

bool PhysicsWorld::SetAngularVelocity(BodyId id, float velocity) {
    if (impl_->Locked("SetAngularVelocity")) return false;
    BodyRecord* r = impl_->Body(id);
    if (!r) return false;
    if (!std::isfinite(velocity)) {
        log::Error("PHYSICS: SetAngularVelocity: not finite; ignored");
        return false;
    }
    r->body->SetAngularVelocity(velocity);
    return true;
}

// Box2D also gives zero mass to static and kinematic bodies, so zero does not prove the handle
// stale.
float PhysicsWorld::GetMass(BodyId id) const {
    const BodyRecord* r = impl_->Body(id);
    return r ? r->body->GetMass() : 0.0f;
}

namespace {

// Common part of MovePosition and MoveRotation: it only records a target, which the next Step
// carries out. A second target of the same kind before that step replaces the first.
bool AddMove(PhysicsWorld::Impl& m, BodyId id, const char* call, bool finite, const auto& store) {
    if (m.Locked(call)) return false;
    BodyRecord* r = m.Body(id);
    if (!r || r->body->GetType() == b2_staticBody) return false;
    if (!finite) {
        log::Error("PHYSICS: ", call, ": target is not finite; ignored");
        return false;
    }
    // Read before `store` sets a target, so a body given both a position and an angle is listed
    // once. Listed twice, StartMove would run again and save the move's own velocity as the one to
    // restore.
    const bool listed = r->movePosition || r->moveAngle;
    store(*r);
    if (!listed) m.moving.push_back(id);
    return true;
}

}  // namespace

bool PhysicsWorld::MovePosition(BodyId id, glm::vec2 position) {
    return AddMove(*impl_, id, "MovePosition", Finite(position),
                   [&](BodyRecord& r) { r.movePosition = position; });
}

bool PhysicsWorld::MoveRotation(BodyId id, float angle) {
    return AddMove(*impl_, id, "MoveRotation", std::isfinite(angle),
                   [&](BodyRecord& r) { r.moveAngle = angle; });
}

bool PhysicsWorld::IsAwake(BodyId id) const {
    const BodyRecord* r = impl_->Body(id);
    return r && r->body->IsAwake();
}

bool PhysicsWorld::SetAwake(BodyId id, bool awake) {
    if (impl_->Locked("SetAwake")) return false;
    BodyRecord* r = impl_->Body(id);
    if (!r) return false;
    // Putting a body to sleep also zeroes its velocities and forces in Box2D.
    r->body->SetAwake(awake);
    return true;
}

PhysicsStats PhysicsWorld::GetStats() const {
    const Impl& m = *impl_;
    PhysicsStats s;
    s.fixturesCreated = m.fixturesCreated;
    s.fixturesDestroyed = m.fixturesDestroyed;
    s.proxiesCreated = m.proxiesCreated;
    s.fixturesReshaped = m.fixturesReshaped;
    // Bucket bodies are internal to chain sets and left out: 10 Box2D bodies with 3 buckets among
    // them count as 7.
    s.bodyCount = m.world->GetBodyCount() - int(m.bucketBodies);
    s.fixtureCount = int(m.fixturesCreated - m.fixturesDestroyed);
    s.contactCount = m.world->GetContactCount();
    s.proxyCount = m.world->GetProxyCount();
    const physics_detail::TimeOfImpactCounts toi = physics_detail::GetTimeOfImpactCounts();
    s.toiQuestions = toi.calls;
    s.toiAnsweredAtOnce = toi.answeredHere;
    return s;
}

}  // namespace dd
