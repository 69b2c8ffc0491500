#pragma once
// Internal to the physics room: the inside of PhysicsWorld, shared by its .cpp files
// (physics_world.cpp bodies and stepping, physics_shapes.cpp, physics_chains.cpp,
// physics_contacts.cpp, box2d_stand_ins.cpp).
#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/physics/chain_paths.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/slot_map.h"

namespace dd::physics_detail {

// Time-of-impact questions of continuous collision in this process, and how many of them
// box2d_stand_ins.cpp answered "no impact" without the library's search.
struct TimeOfImpactCounts {
    uint64_t calls = 0;
    uint64_t answeredHere = 0;
};
TimeOfImpactCounts GetTimeOfImpactCounts();
// True: the stand-ins of box2d_stand_ins.cpp hand every call to the library, as if they were not
// there (a benchmark's reference of Box2D as it ships). False, the default: they answer.
void UseLibraryAlone(bool alone);

inline bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline b2Vec2 ToB2(glm::vec2 v) {
    return b2Vec2(v.x, v.y);
}
inline glm::vec2 ToGlm(const b2Vec2& v) {
    return glm::vec2(v.x, v.y);
}

// Box2D's fixture user data holds our slot number and the table it is in, never a pointer.
enum class FixtureKind : uintptr_t { None = 0, Shape = 1, ChainPiece = 2 };

inline uintptr_t EncodeFixture(FixtureKind kind, uint32_t index) {
    return (uintptr_t(index) << 2) | uintptr_t(kind);
}
inline FixtureKind FixtureKindOf(uintptr_t data) {
    return FixtureKind(data & 3u);
}
inline uint32_t FixtureIndexOf(uintptr_t data) {
    return uint32_t(data >> 2);
}

struct BodyRecord {
    b2Body* body = nullptr;
    uint64_t user = 0;
    std::vector<ShapeId> shapes;
    std::vector<ChainSetId> chains;
    std::optional<glm::vec2> movePosition;
    std::optional<float> moveAngle;
    // While a move runs: the velocities to put back after the step.
    glm::vec2 savedLinear{0.0f, 0.0f};
    float savedAngular = 0.0f;
};

struct ShapeRecord {
    b2Fixture* fixture = nullptr;
    BodyId body;
    uint64_t user = 0;
};

// One path of a chain set, kept so an unchanged path costs a compare and nothing else.
struct ChainPathRecord {
    std::vector<glm::vec2> input;  // as last given
    std::vector<glm::vec2> loop;   // cleaned and oriented; empty when the path was skipped
    chain::CleanTrace trace;       // the clean of `input`, where its next version resumes
    double area = 0.0;             // signed area of `loop`
    chain::Bounds bounds;          // of `loop`
    // The vertices that vote on the loop's nesting, and the parity of the crossings of each
    // one's ray with all the other loops: kept up to date by what changed in the others.
    std::array<glm::vec2, 3> samples{};
    std::array<bool, 3> sampleOdd{};
    // edges[k]: the one-sided edge loop[k] -> loop[k + 1], its ghost vertices the loop's
    // neighbours of its ends, as a chain's child edge has them. One fixture (and broadphase
    // proxy) per edge, so an update remakes only the edges that changed.
    std::vector<b2Fixture*> edges;
};

struct ChainSetRecord {
    BodyId body;
    uint64_t user = 0;
    PhysicsMaterial material;
    std::vector<ChainPathRecord> paths;
    std::vector<ChainPathRecord> spareRecords;  // emptied, their lists' room kept for reuse
    // While `body` is static the edges are dealt round static bodies of their own, placed where
    // it is, so the fixture and contact lists Box2D walks on every destroy stay short. Empty:
    // the edges are on `body`.
    std::vector<b2Body*> buckets;
    size_t nextBucket = 0;
};

// A collider as contacts see it: one shape, or a whole chain set.
struct ColliderKey {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool chain = false;
};

struct PairKey {
    uint64_t lo = 0, hi = 0;
    friend bool operator==(const PairKey&, const PairKey&) = default;
};

struct PairKeyHash {
    size_t operator()(const PairKey& k) const noexcept {
        return std::hash<uint64_t>{}(k.lo * 0x9e3779b97f4a7c15ull ^ k.hi);
    }
};

PairKey MakePairKey(ColliderKey x, ColliderKey y);

struct PairState {
    int touching = 0;  // Box2D contacts of the pair now touching (a chain has one per edge)
    // > 0 while apart: step ends left before the pair ends, unless it touches again first.
    int limboSteps = 0;
    bool listed = false;  // in Impl::limbo
    bool trigger = false;
    ContactSide a, b;  // as reported at begin
};

class ContactListener final : public b2ContactListener {
public:
    explicit ContactListener(PhysicsWorld::Impl& impl) : impl_(impl) {}
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

private:
    PhysicsWorld::Impl& impl_;
};

}  // namespace dd::physics_detail

namespace dd {

struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsSettings& s);

    PhysicsSettings settings;
    physics_detail::ContactListener listener{*this};
    std::unique_ptr<b2World> world;  // after the listener: destroyed before it

    physics_detail::SlotMap<physics_detail::BodyRecord> bodies;
    physics_detail::SlotMap<physics_detail::ShapeRecord> shapes;
    physics_detail::SlotMap<physics_detail::ChainSetRecord> chains;

    std::unordered_map<physics_detail::PairKey, physics_detail::PairState,
                       physics_detail::PairKeyHash>
        pairs;
    std::vector<physics_detail::PairKey> limbo;
    std::vector<ContactEvent> events;
    std::vector<BodyId> moving;
    bool stepping = false;
    uint64_t fixturesCreated = 0;
    uint64_t fixturesDestroyed = 0;
    uint64_t proxiesCreated = 0;
    uint64_t fixturesReshaped = 0;

    physics_detail::BodyRecord* Body(BodyId id) { return bodies.Find(id.index, id.generation); }
    const physics_detail::BodyRecord* Body(BodyId id) const {
        return bodies.Find(id.index, id.generation);
    }
    physics_detail::ChainSetRecord* Chain(ChainSetId id) {
        return chains.Find(id.index, id.generation);
    }

    // True (after a debug assert and a log line) when `call` must not run now.
    bool Locked(const char* call) const;
    PhysicsMaterial MaterialOr(const std::optional<PhysicsMaterial>& m) const;

    b2Fixture* CreateFixture(b2Body* body, const b2FixtureDef& def);
    void DestroyFixture(b2Fixture* fixture);
    uint64_t bucketBodies = 0;  // alive, over all chain sets; not reported as bodies

    // Destroys a chain set's fixtures and bucket bodies and forgets its paths.
    void DestroyChainFixtures(physics_detail::ChainSetRecord& set);
    // After its body changed between static and moving: the edges move to where they belong.
    void RehomeChainSet(physics_detail::ChainSetRecord& set, uint32_t index);
    // Removes a chain set's fixtures and slot; `detach` also drops it from its body's list.
    void EraseChainSet(ChainSetId id, bool detach);

    // Contacts (physics_contacts.cpp).
    bool Resolve(b2Fixture* fixture, physics_detail::ColliderKey& key, ContactSide& side);
    void OnBegin(b2Contact* contact);
    void OnEnd(b2Contact* contact);
    void FlushLimbo();  // after a step: pairs apart long enough end now
};

}  // namespace dd
