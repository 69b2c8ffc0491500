#pragma once
// 2D physics as components, over the engine's PhysicsWorld (Box2D).
//
//   Rigidbody2D        a body following its object's transform; written back after each step
//   CircleCollider2D,
//   BoxCollider2D,
//   PolygonCollider2D  shapes on the nearest Rigidbody2D at or above their object, or on a
//                      static body of their own when there is none
//
// A PolygonCollider2D holds outline paths and becomes one closed chain loop per path; setting its
// paths again every frame costs only what changed. Sizes scale with the object's lossy scale
// (circles by the larger of x and y) and follow it: before each physics step a collider whose
// scale changed takes its new size, staying the same collider to contacts (a ball shrinking in a
// trigger does not enter it again). Collisions and trigger entries reach every component of the
// objects involved through OnCollisionEnter2D / OnTriggerEnter2D after the step that found them.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

namespace dd {

class Collider2D;
class Physics2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
public:
    // Settings, read when the body is made (bodyType may change later through SetBodyType).
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    bool continuous = false;  // swept collision against other moving bodies too

    // Switching to kinematic also stops the body, so it stays where it is.
    void SetBodyType(RigidbodyType2D type);
    glm::vec2 velocity() const;
    void SetVelocity(glm::vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    float rotation() const;  // degrees, counter-clockwise
    glm::vec2 position() const;
    // Reach these at the end of the next step, pushing what is in the way.
    void MoveRotation(float degrees);
    void MovePosition(glm::vec2 position);
    bool IsAwake() const;
    void WakeUp();

    BodyId body() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    BodyId body_;
};

class Collider2D : public Component {
public:
    bool isTrigger = false;
    glm::vec2 offset{0, 0};
    // Negative: the world's defaults.
    float friction = -1;
    float bounciness = -1;
    float density = -1;

    Rigidbody2D* attachedRigidbody() const { return attached_.get(); }
    void Rebuild();  // recreate the shape (after changing its settings)
    // Resizes the shape if the object's lossy scale changed since it was built (Physics2D calls
    // it before every step).
    void FollowScale();

    void OnEnable() override { Rebuild(); }
    void OnDisable() override;
    void OnDestroy() override;

protected:
    friend class Physics2D;
    // Creates the shape on `body`; `toBody` maps this object's local points into the body frame.
    virtual void CreateShape(Physics2D& physics, BodyId body, const ShapeDef& def,
                             const struct LocalToBody& toBody) = 0;
    virtual void DestroyShape(Physics2D& physics);
    // Gives the live shape the geometry of `toBody` in place; false when it cannot (then the
    // shape is rebuilt).
    virtual bool Reshape(Physics2D&, const struct LocalToBody&) { return false; }
    std::optional<PhysicsMaterial> MaterialOverride() const;
    LocalToBody ToBody(Rigidbody2D* rb) const;

    Ref<Rigidbody2D> attached_;
    BodyId ownBody_;  // the static body of a collider without a Rigidbody2D
    ShapeId shape_;
    glm::vec2 builtScale_{1, 1};  // the lossy scale the shape was made for
    bool followed_ = false;       // on Physics2D's list of colliders to keep at scale
};

// Maps a collider object's local 2D points into its body's frame.
struct LocalToBody {
    glm::vec2 translation{0};
    float angle = 0;        // radians
    glm::vec2 scale{1, 1};  // the collider object's lossy scale relative to the body
    glm::vec2 operator()(glm::vec2 p) const;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    void CreateShape(Physics2D&, BodyId, const ShapeDef&, const LocalToBody&) override;
    bool Reshape(Physics2D&, const LocalToBody&) override;

private:
    Circle Geometry(const LocalToBody& toBody) const;
};

class BoxCollider2D : public Collider2D {
public:
    glm::vec2 size{1, 1};

protected:
    void CreateShape(Physics2D&, BodyId, const ShapeDef&, const LocalToBody&) override;
    bool Reshape(Physics2D&, const LocalToBody&) override;

private:
    Box Geometry(const LocalToBody& toBody) const;
};

class PolygonCollider2D : public Collider2D {
public:
    // Outline paths in the object's local units. Each closed path becomes a chain loop.
    std::vector<std::vector<glm::vec2>> paths;

    int pathCount() const { return int(paths.size()); }
    void SetPath(int index, std::vector<glm::vec2> points);
    void SetPaths(std::vector<std::vector<glm::vec2>> newPaths);
    ChainSetId chains() const { return chains_; }

protected:
    void CreateShape(Physics2D&, BodyId, const ShapeDef&, const LocalToBody&) override;
    void DestroyShape(Physics2D& physics) override;
    bool Reshape(Physics2D&, const LocalToBody&) override;

private:
    void Apply();
    ChainSetId chains_;
};

// What a collision tells each side.
struct Collision2D {
    ObjectRef gameObject;           // the other object
    Ref<Collider2D> collider;       // the other collider
    Ref<Collider2D> otherCollider;  // this side's collider
    Ref<Rigidbody2D> rigidbody;     // the other body, if it has one
    glm::vec2 relativeVelocity{0};  // of the other side relative to this one, at first contact
    glm::vec2 point{0};
};

}  // namespace dd
