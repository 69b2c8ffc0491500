#pragma once
// The physics world: one per run, a plain class over Box2D 2.4 that knows nothing of scene
// objects. Components wrap it (Rigidbody2D, the colliders) and keep its handles.
//
// Typical frame, on the main thread:
//   world.MoveRotation(paddle, angle);   // FixedUpdate work: moves, velocities, SetChainPaths
//   world.Step(0.02f);                   // Box2D runs; contacts are queued, nothing calls out
//   for (const ContactEvent& e : world.TakeEvents()) { ... }   // now deliver them
//
// Rules:
// - Main thread only. Nothing here is thread-safe.
// - Bodies, shapes and chain sets are created and destroyed only between steps. A create,
//   destroy or set call made while Step runs asserts in debug builds and is ignored (returns
//   null / false) in release builds. No user code runs inside Step, so this only bites code
//   that reaches the world from elsewhere during it.
// - Every call taking a handle accepts a stale one: it does nothing and returns false / zero.
// - Box2D keeps only our slot numbers in its user data, never a pointer; your uint64 user
//   values live in our slots and come back in ContactEvent.
// - Bad numbers (NaN, negative radius, ...) are logged ("PHYSICS: ...") and refused, never
//   passed on to Box2D's asserts.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_types.h"

namespace dd {

class PhysicsWorld {
public:
    // The settings are copied. pathMinPointDistance is raised to a little over Box2D's linear
    // slop (0.005) if smaller, iterations to at least 1, each with a log line.
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& Settings() const;
    // The material used when a ShapeDef or chain set gives none.
    PhysicsMaterial DefaultMaterial() const;
    void SetGravity(glm::vec2 gravity);  // units/s^2; ignored if not finite

    // ---- Stepping and events ----

    // Advances the world by dt seconds (> 0; anything else is ignored with a log line).
    // Pending MovePosition / MoveRotation calls are applied for this step only.
    void Step(float dt);
    bool IsStepping() const;
    // Contact events queued by the steps since the last call, in the order they happened.
    // You own the result; the queue is left empty.
    std::vector<ContactEvent> TakeEvents();

    // ---- Bodies ----

    // Non-finite numbers in `def` are replaced by their defaults, with a log line.
    BodyId CreateBody(const BodyDef& def);
    // Destroys the body with its shapes and chain sets (their ids go stale). Contacts it had end:
    // their CollisionEnd / TriggerExit events come with the steps that follow (see
    // ContactEventType).
    bool DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;

    uint64_t GetUserValue(BodyId body) const;
    BodyType GetType(BodyId body) const;  // Static for a stale id
    // Changes the type at run time; the body keeps its shapes. Box2D rebuilds its contacts; a
    // pair that still touches reports no new begin.
    bool SetType(BodyId body, BodyType type);

    glm::vec2 GetPosition(BodyId body) const;  // world position of the body origin
    float GetAngle(BodyId body) const;         // radians, not wrapped
    // Both of the above at once for a dynamic or kinematic body; false (nothing set) for a static
    // or stale one.
    bool GetMovingPose(BodyId body, glm::vec2& position, float& angle) const;
    // Teleports the body (no velocity, no sweeping; it may end up inside others).
    bool SetTransform(BodyId body, glm::vec2 position, float angle);

    glm::vec2 GetLinearVelocity(BodyId body) const;  // units/s of the body origin
    bool SetLinearVelocity(BodyId body, glm::vec2 velocity);
    float GetAngularVelocity(BodyId body) const;  // radians/s
    bool SetAngularVelocity(BodyId body, float velocity);
    float GetMass(BodyId body) const;  // kg; 0 for static and kinematic bodies

    // Kinematic or dynamic bodies: during the next Step, drives the body by velocity so that it
    // reaches `position` (origin, world) / `angle` (radians, not wrapped: 2*pi is a full turn) at
    // the end of that step, pushing what it meets. The body's own velocity is put back after the
    // step. A dynamic body gets there exactly only if nothing blocks it. Box2D limits a step to
    // 2 units of travel and a quarter turn. The last call before a step wins. Static: false.
    bool MovePosition(BodyId body, glm::vec2 position);
    bool MoveRotation(BodyId body, float angle);

    bool IsAwake(BodyId body) const;
    // Waking resets the sleep timer; putting to sleep also zeroes the velocity.
    bool SetAwake(BodyId body, bool awake);

    // ---- Shapes (circle, box, convex polygon) ----
    //
    // The shape is attached to `body`, in its local frame. A dynamic body's mass is recomputed
    // from the densities. Invalid geometry returns the null id with a log line.

    ShapeId CreateCircle(BodyId body, const ShapeDef& def, const Circle& circle);
    ShapeId CreateBox(BodyId body, const ShapeDef& def, const Box& box);
    ShapeId CreatePolygon(BodyId body, const ShapeDef& def, const Polygon& polygon);
    // New geometry for a live circle or box shape, same id, material and sensor flag. To
    // contacts it stays the same collider: a touch that goes on across the change is not new.
    // False (the shape unchanged) for a stale id, or with a log line for invalid geometry.
    bool ReshapeCircle(ShapeId shape, const Circle& circle);
    bool ReshapeBox(ShapeId shape, const Box& box);
    // Contacts the shape had end; their events come with the steps that follow.
    bool DestroyShape(ShapeId shape);
    bool IsValid(ShapeId shape) const;
    BodyId GetBody(ShapeId shape) const;
    uint64_t GetUserValue(ShapeId shape) const;

    // ---- Chain sets: a polygon collider made of several outline paths ----
    //
    // Sets the outline of a chain set on `body` to `paths` (local frame, each path closed
    // implicitly; a closing repeat of the first point is allowed) and returns its id.
    // Pass the null id to make a new set, or the set's id to replace its paths; a stale id or a
    // set of another body makes a new set (the old one is destroyed if still alive).
    //
    // Each path is cleaned first: non-finite, repeated, too-close (PhysicsSettings::
    // pathMinPointDistance) and straight-through points are dropped; paths left with fewer than
    // 3 points or no area are skipped. The paths are then read as one solid under even-odd fill
    // (an outer boundary, holes in it, islands in the holes, ...) and each is wound so it
    // collides on the empty side, whatever winding it was given: a body in a hole and a body
    // outside the outer boundary both rest on the solid. Paths must not cross each other.
    //
    // Cost follows what changed: the same paths as last time (bit for bit) do nothing at all; a
    // path given again unchanged keeps its fixtures wherever it sits in the list; a changed path
    // recreates only the edges whose points changed (one edge fixture per loop edge, with the
    // loop's neighbours as ghost vertices, so the collision is exactly the cleaned outline). A
    // body resting on a recreated edge reports no new CollisionBegin. Update a set at most once per
    // step if you can: Box2D scans the proxies made since the last step for every one it destroys.
    // `material` unset: the world's defaults. Material and user value changes apply in place.
    ChainSetId SetChainPaths(BodyId body, ChainSetId existing,
                             const std::vector<std::vector<glm::vec2>>& paths,
                             const std::optional<PhysicsMaterial>& material = std::nullopt,
                             uint64_t user = 0);
    bool DestroyChainSet(ChainSetId chain);
    bool IsValid(ChainSetId chain) const;
    BodyId GetBody(ChainSetId chain) const;
    ChainSetInfo GetChainSetInfo(ChainSetId chain) const;
    // The cleaned, oriented loops as Box2D has them (body frame, in the order of the paths,
    // skipped ones left out), e.g. for debug drawing.
    std::vector<std::vector<glm::vec2>> GetChainLoops(ChainSetId chain) const;
    // Every edge fixture as Box2D has it, loop by loop (for tests and debug views).
    std::vector<ChainEdge> GetChainEdges(ChainSetId chain) const;

    PhysicsStats GetStats() const;

    struct Impl;  // internal; defined in physics_world_impl.h

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace dd
