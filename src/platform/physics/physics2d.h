#pragma once
// The engine's 2D physics service: one PhysicsWorld per engine, stepped in every fixed step.
// Before a step, bodies whose object was moved by other code are placed where their object is;
// after it, dynamic and kinematic bodies write their pose back, then the step's contacts are
// delivered to the components of the objects involved.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace dd {

class Rigidbody2D;
class Collider2D;

class Physics2D : public EngineSystem {
public:
    explicit Physics2D(Engine& engine);
    ~Physics2D() override;

    // Settings file read by every later Physics2D (content/settings/physics.json by default).
    static void SetSettingsPath(std::string path);

    PhysicsWorld& world() { return world_; }
    void OnFixedStep(float dt) override;

    // For the components.
    BodyId CreateBodyFor(GameObject& object, const BodyDef& def);
    // A rotation's turn about z, in radians (where it takes the x axis).
    static float ZAngle(const glm::quat& q);
    void Track(BodyId body, GameObject& object);
    void Untrack(BodyId body);
    // Colliders kept at their object's scale before every step (see Collider2D::FollowScale).
    void Follow(Collider2D& collider);
    void StopFollowing(Collider2D& collider);

private:
    struct Tracked {
        BodyId body;
        ObjectRef object;
        glm::vec2 position;  // the object's world pose last written or read, to spot outside moves
        glm::quat rotation;
        float angle;             // its turn about z, or kAngleUnknown
        glm::vec2 bodyPosition;  // the body's pose the object was last given
        float bodyAngle;
        uint64_t poseStamp = 0;  // the object's Transform::poseStamp when `position` was taken
    };
    void SyncToBodies();
    void SyncFromBodies();
    void Deliver(const std::vector<ContactEvent>& events);
    static constexpr float kAngleUnknown = std::numeric_limits<float>::quiet_NaN();
    static float KnownAngle(Tracked& t);

    Engine& engine_;
    PhysicsWorld world_;
    std::vector<Tracked> tracked_;
    std::vector<Ref<Collider2D>> followed_;
    std::vector<Ref<Component>> receivers_;  // Deliver's list of a contact's components
};

}  // namespace dd
