#pragma once
// Plain data of the physics bridge: handles, definition structs and contact events.
// Nothing here knows Box2D; see physics_world.h for the calls that use them.
//
// Units: world units (about 10 across the portrait view; treat them as metres), seconds,
// radians (counter-clockwise positive), kilograms per square unit for density.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace dd {

// A checked handle into one PhysicsWorld: a slot index plus the slot's generation. Generation 0
// is the null handle. A handle whose target was destroyed is stale: every call taking it is a
// no-op that returns false / a zero value. Handles are only meaningful to the world that made them.
template <class Tag>
struct PhysicsHandle {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsNull() const { return generation == 0; }
    friend bool operator==(PhysicsHandle, PhysicsHandle) = default;
};

using BodyId = PhysicsHandle<struct BodyTag>;
using ShapeId = PhysicsHandle<struct ShapeTag>;
using ChainSetId = PhysicsHandle<struct ChainSetTag>;

enum class BodyType {
    Static,     // never moves; collides with dynamic bodies only
    Kinematic,  // moved by its velocity only; pushes dynamic bodies, is never pushed
    Dynamic,    // moved by gravity, forces and contacts
};

// Everything a body is created with. Nothing is retained after CreateBody.
struct BodyDef {
    BodyType type = BodyType::Static;
    glm::vec2 position{0.0f, 0.0f};
    float angle = 0.0f;  // radians
    glm::vec2 linearVelocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;  // radians per second
    float linearDamping = 0.0f;    // >= 0
    float angularDamping = 0.0f;   // >= 0
    float gravityScale = 1.0f;
    bool fixedRotation = false;
    bool bullet = false;  // continuous collision against other dynamic bodies too
    uint64_t user = 0;    // your value, handed back in contact events (e.g. an object handle)
};

// Surface and mass properties of a shape or chain set.
struct PhysicsMaterial {
    float density = 1.0f;      // >= 0; only dynamic bodies use it
    float friction = 0.3f;     // >= 0; a pair mixes as sqrt(a * b)
    float restitution = 0.0f;  // [0, 1]; a pair takes the larger
};

// What every shape shares. `material` unset means the world's defaults (PhysicsSettings).
struct ShapeDef {
    std::optional<PhysicsMaterial> material;
    bool sensor = false;  // a trigger area: reports overlaps, never blocks
    uint64_t user = 0;    // your value, handed back in contact events (e.g. a collider handle)
};

// Geometry, in the body's local frame.
struct Circle {
    float radius = 0.5f;  // > 0
    glm::vec2 center{0.0f, 0.0f};
};

struct Box {
    glm::vec2 halfSize{0.5f, 0.5f};  // each >= 0.005 (Box2D's linear slop)
    glm::vec2 center{0.0f, 0.0f};
    float angle = 0.0f;  // radians, relative to the body
};

// A convex polygon of 3 to 8 points in any order (its convex hull is used). Points closer than
// half a slop are welded; fewer than 3 distinct, non-collinear points is an error.
struct Polygon {
    std::vector<glm::vec2> points;
};

// Events are per collider pair (a chain set is one collider), once per touch: a ball rolling
// from one chain edge to the next, or resting on a chain piece that is rebuilt, stays one touch.
// An end is reported once the pair has stayed apart through two step ends, so it arrives one
// or two steps late; a pair that touches again before that reports nothing.
enum class ContactEventType {
    CollisionBegin,  // two solid shapes started touching
    CollisionEnd,    // ... and stopped (or one of them was destroyed)
    TriggerEnter,    // a shape started overlapping a sensor
    TriggerExit,     // ... and stopped (or one of them was destroyed)
};

// One side of a contact. A chain set counts as one collider: `chain` is set and `shape` null.
struct ContactSide {
    BodyId body;
    ShapeId shape;
    ChainSetId chain;
    uint64_t bodyUser = 0;
    uint64_t shapeUser = 0;  // the shape's user value, or the chain set's
};

// A contact event, queued inside Step and handed out by TakeEvents after it. The ids may be
// stale by the time you read them (the target destroyed since): test them before use; the user
// values are copies taken when the pair began.
struct ContactEvent {
    ContactEventType type = ContactEventType::CollisionBegin;
    ContactSide a;  // triggers: the sensor
    ContactSide b;  // triggers: the shape that entered (it may be a sensor too)
    // CollisionBegin only, taken before the solver touched the pair:
    glm::vec2 point{0.0f, 0.0f};             // world contact point (mean of the manifold)
    glm::vec2 relativeVelocity{0.0f, 0.0f};  // velocity of b relative to a at `point`, units/s
};

// Counters for tests, benchmarks and the debug overlay.
struct PhysicsStats {
    uint64_t fixturesCreated = 0;    // Box2D fixtures made since the world was created
    uint64_t fixturesDestroyed = 0;  // ... and destroyed (with their body or on their own)
    uint64_t proxiesCreated = 0;     // broadphase proxies they brought (a chain: one per edge)
    uint64_t fixturesReshaped = 0;   // chain edges given new points in the box they had
    int bodyCount = 0;
    int fixtureCount = 0;  // alive now, chain edges included
    int contactCount = 0;  // Box2D contacts (broadphase pairs), touching or not
    int proxyCount = 0;    // broadphase proxies: one per circle/box/polygon, one per chain edge
    // Continuous collision's time-of-impact questions, of every world in the process (Box2D
    // asks them with no world at hand), and those answered "no impact" at once because the
    // ball's path stayed clear of the edge; the library searched the rest.
    uint64_t toiQuestions = 0;
    uint64_t toiAnsweredAtOnce = 0;
};

// One chain set edge as collision sees it: from a to b, with the ghost vertices before and after.
struct ChainEdge {
    glm::vec2 prev, a, b, next;
    bool oneSided = false;
    bool boxed = true;  // the broadphase box holds the edge, so collision can find it
    friend bool operator==(const ChainEdge&, const ChainEdge&) = default;
};

// What a chain set holds after cleaning. See PhysicsWorld::SetChainPaths.
struct ChainSetInfo {
    int loops = 0;   // paths that survived cleaning
    int pieces = 0;  // Box2D fixtures: one edge shape per loop edge
    int edges = 0;   // edges over all loops
};

}  // namespace dd
