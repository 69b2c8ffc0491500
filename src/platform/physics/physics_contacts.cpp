// PhysicsWorld: turning Box2D contacts into queued events.
//
// Box2D reports per fixture child: a ball rolling along a chain touches one edge after another,
// and a recreated chain piece ends and re-begins every contact on it. Events are per collider
// pair instead (a chain set is one collider): a pair begins when its first Box2D contact starts
// touching. When its last one stops, the pair is in limbo: if it touches again before two step
// ends have passed it simply goes on, otherwise it ends then. Two, because Box2D finds the
// contacts of a retyped body only at the end of the next step; within a step, the next edge's
// contact may also begin after the last one ended.
#include <utility>

#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"

namespace dd {

using physics_detail::Finite;
using physics_detail::ToB2;
using physics_detail::ToGlm;
namespace physics_detail {
namespace {

uint64_t Pack(ColliderKey k) {
    return (uint64_t(k.generation) << 32) | (uint64_t(k.chain) << 31) | (k.index & 0x7fffffffu);
}

}  // namespace

PairKey MakePairKey(ColliderKey x, ColliderKey y) {
    uint64_t a = Pack(x), b = Pack(y);
    if (b < a) std::swap(a, b);
    return PairKey{a, b};
}

void ContactListener::BeginContact(b2Contact* contact) {
    impl_.OnBegin(contact);
}
void ContactListener::EndContact(b2Contact* contact) {
    impl_.OnEnd(contact);
}

}  // namespace physics_detail

namespace {
constexpr int kLimboSteps = 2;
}  // namespace

using physics_detail::ColliderKey;
using physics_detail::FixtureKind;
using physics_detail::PairState;

bool PhysicsWorld::Impl::Resolve(b2Fixture* fixture, ColliderKey& key, ContactSide& side) {
    const uintptr_t data = fixture->GetUserData().pointer;
    const uint32_t index = physics_detail::FixtureIndexOf(data);
    switch (physics_detail::FixtureKindOf(data)) {
        case FixtureKind::Shape: {
            if (!shapes.IsAlive(index)) return false;
            const uint32_t gen = shapes.GenerationAt(index);
            key = ColliderKey{index, gen, false};
            side.shape = ShapeId{index, gen};
            side.body = shapes.At(index).body;
            side.shapeUser = shapes.At(index).user;
            break;
        }
        case FixtureKind::ChainPiece: {
            if (!chains.IsAlive(index)) return false;
            const uint32_t gen = chains.GenerationAt(index);
            key = ColliderKey{index, gen, true};
            side.chain = ChainSetId{index, gen};
            side.body = chains.At(index).body;
            side.shapeUser = chains.At(index).user;
            break;
        }
        default:
            return false;
    }
    const physics_detail::BodyRecord* body = Body(side.body);
    side.bodyUser = body ? body->user : 0;
    return true;
}

void PhysicsWorld::Impl::OnBegin(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ColliderKey ka, kb;
    ContactSide sa, sb;
    if (!Resolve(fa, ka, sa) || !Resolve(fb, kb, sb)) return;

    PairState& pair = pairs[physics_detail::MakePairKey(ka, kb)];
    if (++pair.touching > 1) return;
    if (pair.limboSteps > 0) {  // apart only briefly: the same touch goes on
        pair.limboSteps = 0;
        return;
    }

    ContactEvent e;
    pair.trigger = fa->IsSensor() || fb->IsSensor();
    if (pair.trigger) {
        e.type = ContactEventType::TriggerEnter;
        if (!fa->IsSensor()) std::swap(sa, sb);
    } else {
        // Called from the contact update, before the solver: velocities are still those the
        // pair arrived with.
        e.type = ContactEventType::CollisionBegin;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        const int n = contact->GetManifold()->pointCount;
        b2Vec2 p(0.0f, 0.0f);
        for (int i = 0; i < n; ++i) p += wm.points[i];
        if (n > 0) {
            p = (1.0f / float(n)) * p;
        } else {
            p = 0.5f * (fa->GetBody()->GetWorldCenter() + fb->GetBody()->GetWorldCenter());
        }
        e.point = ToGlm(p);
        e.relativeVelocity = ToGlm(fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                                   fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
    }
    e.a = pair.a = sa;
    e.b = pair.b = sb;
    events.push_back(e);
}

void PhysicsWorld::Impl::OnEnd(b2Contact* contact) {
    ColliderKey ka, kb;
    ContactSide sa, sb;
    if (!Resolve(contact->GetFixtureA(), ka, sa) || !Resolve(contact->GetFixtureB(), kb, sb)) {
        return;
    }
    const physics_detail::PairKey key = physics_detail::MakePairKey(ka, kb);
    auto it = pairs.find(key);
    if (it == pairs.end() || --it->second.touching > 0) return;
    it->second.limboSteps = kLimboSteps;
    if (!it->second.listed) {
        it->second.listed = true;
        limbo.push_back(key);
    }
}

void PhysicsWorld::Impl::FlushLimbo() {
    size_t kept = 0;
    for (const physics_detail::PairKey& key : limbo) {
        auto it = pairs.find(key);
        if (it == pairs.end()) continue;
        if (it->second.limboSteps == 0) {  // touching again
            it->second.listed = false;
            continue;
        }
        if (--it->second.limboSteps > 0) {
            limbo[kept++] = key;
            continue;
        }
        ContactEvent e;
        e.type =
            it->second.trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionEnd;
        e.a = it->second.a;
        e.b = it->second.b;
        events.push_back(e);
        pairs.erase(it);
    }
    limbo.resize(kept);
}

}  // namespace dd
