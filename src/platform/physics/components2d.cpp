/*
 * Turns rigid body and collider components into bodies and shapes of the physics world, and takes
 * them down again. Collider2D::Rebuild is the hub: it drops the old shape, picks a body (that of
 * an active Rigidbody2D found through the object's parents, else a static one of the collider's
 * own) and hands the geometry to the subclass's CreateShape. Enabling or disabling a Rigidbody2D
 * reruns it for the colliders concerned, so they change bodies. When only the scale changes,
 * FollowScale tries Reshape first and falls back to Rebuild.
 */
#include "platform/physics/components2d.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics2d.h"

namespace dd {
namespace {
Physics2D& Physics(const Component& c) {
    return c.gameObject().engine().Service<Physics2D>();
}

BodyType ToBodyType(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return BodyType::Dynamic;
        case RigidbodyType2D::Kinematic:
            return BodyType::Kinematic;
        case RigidbodyType2D::Static:
            return BodyType::Static;
    }
    // Reached only for a value outside the three enumerators.
    return BodyType::Dynamic;
}
}  // namespace

// ---------------------------------------------------------------- Rigidbody2D

void Rigidbody2D::OnEnable() {
    Physics2D& p = Physics(*this);
    BodyDef def;
    def.type = ToBodyType(bodyType);
    def.gravityScale = gravityScale;
    def.linearDamping = linearDrag;
    def.angularDamping = angularDrag;
    def.fixedRotation = freezeRotation;
    def.bullet = continuous;
    body_ = p.CreateBodyFor(gameObject(), def);
    // Colliders enabled before this body existed move onto it.
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>())
        if (c->isActiveAndEnabled()) c->Rebuild();
}

void Rigidbody2D::OnDisable() {
    if (body_.IsNull()) return;
    Physics2D& p = Physics(*this);
    p.Untrack(body_);
    p.world().DestroyBody(body_);
    // Cleared before the loop: Rebuild skips a Rigidbody2D whose body is null, so the colliders
    // land on static bodies of their own instead of the destroyed one.
    body_ = {};
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>())
        if (c->isActiveAndEnabled() && c->attachedRigidbody() == this) c->Rebuild();
}

// The physics service may already be gone at this point, hence FindService with a null check; then
// only the handle is cleared.
void Rigidbody2D::OnDestroy() {
    if (body_.IsNull()) return;
    if (Physics2D* p = gameObject().engine().FindService<Physics2D>()) {
        p->Untrack(body_);
        p->world().DestroyBody(body_);
    }
    body_ = {};
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType = type;
    if (body_.IsNull()) return;
    PhysicsWorld& w = Physics(*this).world();
    w.SetType(body_, ToBodyType(type));
    // A kinematic body goes on moving at whatever velocity it has, so speed left over from its
    // dynamic time would make it drift.
    if (type != RigidbodyType2D::Dynamic) {
        w.SetLinearVelocity(body_, {0, 0});
        w.SetAngularVelocity(body_, 0);
    }
    w.SetAwake(body_, true);
}

glm::vec2 Rigidbody2D::velocity() const {
    return body_.IsNull() ? glm::vec2(0) : Physics(*this).world().GetLinearVelocity(body_);
}
void Rigidbody2D::SetVelocity(glm::vec2 v) {
    if (!body_.IsNull()) Physics(*this).world().SetLinearVelocity(body_, v);
}
// Degrees per second on this side, radians per second in the physics world: a body turning at pi
// reads as 180.
float Rigidbody2D::angularVelocity() const {
    return body_.IsNull() ? 0 : glm::degrees(Physics(*this).world().GetAngularVelocity(body_));
}
void Rigidbody2D::SetAngularVelocity(float dps) {
    if (!body_.IsNull()) Physics(*this).world().SetAngularVelocity(body_, glm::radians(dps));
}
// Without a body the angle comes from the transform, so callers get a usable answer while the
// component is disabled.
float Rigidbody2D::rotation() const {
    if (body_.IsNull()) return glm::degrees(Physics2D::ZAngle(transform().rotation()));
    return glm::degrees(Physics(*this).world().GetAngle(body_));
}
glm::vec2 Rigidbody2D::position() const {
    if (body_.IsNull()) return glm::vec2(transform().position());
    return Physics(*this).world().GetPosition(body_);
}
void Rigidbody2D::MoveRotation(float degrees) {
    if (!body_.IsNull()) Physics(*this).world().MoveRotation(body_, glm::radians(degrees));
}
void Rigidbody2D::MovePosition(glm::vec2 p) {
    if (!body_.IsNull()) Physics(*this).world().MovePosition(body_, p);
}
bool Rigidbody2D::IsAwake() const {
    return !body_.IsNull() && Physics(*this).world().IsAwake(body_);
}
void Rigidbody2D::WakeUp() {
    if (!body_.IsNull()) Physics(*this).world().SetAwake(body_, true);
}

// ---------------------------------------------------------------- Collider2D

glm::vec2 LocalToBody::operator()(glm::vec2 p) const {
    // Scale, then rotate, then translate; another order gives another point. With scale (2, 1), a
    // 90 degree angle and translation (3, 0), the point (1, 0) becomes (2, 0), then (0, 2), then
    // (3, 2).
    p *= scale;
    float c = std::cos(angle), s = std::sin(angle);
    return translation + glm::vec2(c * p.x - s * p.y, s * p.x + c * p.y);
}

std::optional<PhysicsMaterial> Collider2D::MaterialOverride() const {
    // A negative value means "not set" and zero is a real setting: friction 0 with the other two
    // at -1 overrides friction alone and keeps the world's default restitution and density.
    if (friction < 0 && bounciness < 0 && density < 0) return std::nullopt;
    PhysicsMaterial m = Physics(*this).world().DefaultMaterial();
    if (friction >= 0) m.friction = friction;
    if (bounciness >= 0) m.restitution = bounciness;
    if (density >= 0) m.density = density;
    return m;
}

void Collider2D::DestroyShape(Physics2D& physics) {
    if (!shape_.IsNull()) physics.world().DestroyShape(shape_);
    shape_ = {};
}

// Can run twice, since OnDestroy calls it too: the flag and the handles are reset as they are
// released, so a second run finds nothing to do.
void Collider2D::OnDisable() {
    Physics2D& p = Physics(*this);
    if (followed_) p.StopFollowing(*this);
    followed_ = false;
    DestroyShape(p);
    if (!ownBody_.IsNull()) {
        p.Untrack(ownBody_);
        p.world().DestroyBody(ownBody_);
        ownBody_ = {};
    }
    attached_ = nullptr;
}

void Collider2D::OnDestroy() {
    if (gameObject().engine().FindService<Physics2D>()) OnDisable();
}

namespace {
// Each object's scale is bounded when its file is read, but nested scales multiply: a collider
// scaled beyond this is not given to Box2D, which asserts on or crawls through such sizes.
constexpr float kMaxColliderScale = 1e4f;

// The sign is ignored, so mirrored objects pass. Two nested scales of 200 multiply to 40000 and
// fail, though either alone would pass.
bool WithinColliderScale(glm::vec2 scale) {
    return std::max(std::abs(scale.x), std::abs(scale.y)) <= kMaxColliderScale;  // not NaN
}

bool ScaleUsable(const Component& collider, glm::vec2 scale) {
    if (WithinColliderScale(scale)) return true;
    const float largest = std::max(std::abs(scale.x), std::abs(scale.y));
    log::Error("PHYSICS: object '", collider.gameObject().name(), "': collider scaled by ", largest,
               ", more than ", kMaxColliderScale, "; not created");
    return false;
}
}  // namespace

LocalToBody Collider2D::ToBody(Rigidbody2D* rb) const {
    LocalToBody toBody;
    if (rb) {
        const Transform& bt = rb->transform();
        // The world offset is turned into the body's frame. For a body at (1, 1) rotated by 90
        // degrees and a collider at (1, 3), the offset (0, 2) becomes (2, 0).
        glm::vec3 local = glm::inverse(bt.rotation()) * (transform().position() - bt.position());
        toBody.translation = glm::vec2(local);
        toBody.angle = Physics2D::ZAngle(glm::inverse(bt.rotation()) * transform().rotation());
    }
    toBody.scale = glm::vec2(transform().lossyScale());  // bodies are unscaled: shapes take it all
    return toBody;
}

void Collider2D::FollowScale() {
    if (!isActiveAndEnabled()) return;
    glm::vec2 scale(transform().lossyScale());
    if (scale == builtScale_) return;
    Physics2D& p = Physics(*this);
    // A scale over the limit goes to Rebuild, which removes the shape, logs the error and still
    // records the scale, so the same scale is not reported again on the next call.
    if (WithinColliderScale(scale) && Reshape(p, ToBody(attached_.get())))
        builtScale_ = scale;
    else
        Rebuild();
}

void Collider2D::Rebuild() {
    Physics2D& p = Physics(*this);
    DestroyShape(p);
    if (!followed_) p.Follow(*this);
    followed_ = true;
    Rigidbody2D* rb = gameObject().GetComponentInParent<Rigidbody2D>();
    // A Rigidbody2D that is disabled or has no body yet counts as absent; its OnEnable rebuilds
    // the colliders once the body exists.
    if (rb && (!rb->isActiveAndEnabled() || rb->body().IsNull())) rb = nullptr;
    BodyId body;
    LocalToBody toBody = ToBody(rb);
    // Recorded before the scale check, so that FollowScale also has a refused scale to compare
    // with.
    builtScale_ = toBody.scale;
    if (!ScaleUsable(*this, toBody.scale)) return;
    if (rb) {
        // The collider now belongs to the rigid body, so the static body it may have used until
        // now is given up.
        if (!ownBody_.IsNull()) {
            p.Untrack(ownBody_);
            p.world().DestroyBody(ownBody_);
            ownBody_ = {};
        }
        body = rb->body();
    } else {
        if (ownBody_.IsNull()) {
            BodyDef def;
            def.type = BodyType::Static;
            ownBody_ = p.CreateBodyFor(gameObject(), def);
        }
        body = ownBody_;
    }
    attached_ = rb;
    ShapeDef def;
    def.material = MaterialOverride();
    def.sensor = isTrigger;
    def.user = id().Pack();
    CreateShape(p, body, def, toBody);
}

Circle CircleCollider2D::Geometry(const LocalToBody& toBody) const {
    Circle c;
    // A circle cannot become an ellipse, so the larger axis decides: radius 0.5 under scale (2,
    // -3) gives 1.5.
    c.radius = radius * std::max(std::abs(toBody.scale.x), std::abs(toBody.scale.y));
    c.center = toBody(offset);
    return c;
}

void CircleCollider2D::CreateShape(Physics2D& p, BodyId body, const ShapeDef& def,
                                   const LocalToBody& toBody) {
    Circle c = Geometry(toBody);
    // Written as a negation so that a NaN radius is turned away along with zero and negative ones;
    // shape_ then stays null, and Reshape returns false until a shape exists.
    if (!(c.radius > 0)) return;
    shape_ = p.world().CreateCircle(body, def, c);
}

bool CircleCollider2D::Reshape(Physics2D& p, const LocalToBody& toBody) {
    Circle c = Geometry(toBody);
    return !shape_.IsNull() && c.radius > 0 && p.world().ReshapeCircle(shape_, c);
}

Box BoxCollider2D::Geometry(const LocalToBody& toBody) const {
    Box b;
    // The lower bound keeps a flat box from having no thickness: size (2, 0) at scale 1 gives half
    // sizes (1, 0.005).
    b.halfSize = glm::max(glm::abs(size * toBody.scale) * 0.5f, glm::vec2(0.005f));
    b.center = toBody(offset);
    b.angle = toBody.angle;
    return b;
}

void BoxCollider2D::CreateShape(Physics2D& p, BodyId body, const ShapeDef& def,
                                const LocalToBody& toBody) {
    shape_ = p.world().CreateBox(body, def, Geometry(toBody));
}

bool BoxCollider2D::Reshape(Physics2D& p, const LocalToBody& toBody) {
    return !shape_.IsNull() && p.world().ReshapeBox(shape_, Geometry(toBody));
}

void PolygonCollider2D::SetPath(int index, std::vector<glm::vec2> points) {
    if (index < 0) return;
    // An index past the end grows the list, leaving empty paths in between: with two paths, index
    // 4 makes five, of which 2 and 3 are empty.
    if (size_t(index) >= paths.size()) paths.resize(size_t(index) + 1);
    paths[size_t(index)] = std::move(points);
    Apply();
}

void PolygonCollider2D::SetPaths(std::vector<std::vector<glm::vec2>> newPaths) {
    paths = std::move(newPaths);
    Apply();
}

void PolygonCollider2D::Apply() {
    // While inactive the new paths are only stored; CreateShape picks them up at the next Rebuild.
    if (!isActiveAndEnabled()) return;
    BodyId body = attached_ ? attached_->body() : ownBody_;
    if (body.IsNull()) {
        // Rebuild chooses or creates the body and, if the scale is usable, comes back here through
        // CreateShape.
        Rebuild();
        return;
    }
    // Chains go on the body as they are: a terrain's paths are in its own frame, which is the
    // frame of its static body.
    glm::vec2 scale(transform().lossyScale());
    if (!ScaleUsable(*this, scale)) return;
    // Works on a copy, so paths keep their unscaled coordinates and a later scale change starts
    // from those. With offset (1, 0) and scale (2, 2), the point (2, 3) becomes (6, 6).
    std::vector<std::vector<glm::vec2>> scaled = paths;
    if (scale != glm::vec2(1))
        for (auto& path : scaled)
            for (auto& pt : path) pt = (pt + offset) * scale;
    else if (offset != glm::vec2(0))
        for (auto& path : scaled)
            for (auto& pt : path) pt += offset;
    // The current set is passed in and the returned handle replaces it; a null handle means there
    // is no set yet.
    chains_ = Physics(*this).world().SetChainPaths(body, chains_, scaled, MaterialOverride(),
                                                   id().Pack());
}

void PolygonCollider2D::CreateShape(Physics2D&, BodyId, const ShapeDef&, const LocalToBody&) {
    // Rebuild has already destroyed the old set, so Apply must start from a null handle. It also
    // finds the body by itself, which is why the arguments go unused.
    chains_ = {};
    Apply();
}

bool PolygonCollider2D::Reshape(Physics2D&, const LocalToBody&) {
    Apply();  // the same chain set, with its paths scaled anew
    // Reporting success makes FollowScale record the new scale instead of calling Rebuild.
    return true;
}

void PolygonCollider2D::DestroyShape(Physics2D& physics) {
    if (!chains_.IsNull()) physics.world().DestroyChainSet(chains_);
    chains_ = {};
}

}  // namespace dd
