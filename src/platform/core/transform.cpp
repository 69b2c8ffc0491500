/*
 * Holds an object's place in the hierarchy and converts between local and world poses. Only the
 * local position, rotation and scale are stored; world values are worked out on demand by walking
 * up the parents, and world setters convert back to local through the parent. The pose setters
 * here end in Touch, whose stamps let poseStamp reveal a change anywhere up the chain. SetParent
 * keeps the parent link and the parent's child list in step.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace dd {

// Angles are in degrees. The rightmost factor acts first: z, then x, then y.
glm::quat Transform::EulerToQuat(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(glm::quat q) {
    // Inverse of EulerToQuat (R = Ry * Rx * Rz), angles in [0, 360).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // This element is -sin(x). Rounding can push it slightly past 1, where asin would give NaN,
    // hence the clamp.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);  // m[col][row]: element (row 1, col 2)
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told
        // apart, so z is set to 0 and y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Brings -90 to 270, and turns values a rounding error below 360 into 0. Since asin keeps x
    // within 90 degrees of zero, angles may read back in another form: (100, 0, 0) returns as
    // about (80, 180, 180), the same rotation.
    for (int i = 0; i < 3; ++i) {
        deg[i] = std::fmod(deg[i], 360.0f);
        if (deg[i] < 0) deg[i] += 360.0f;
        if (deg[i] >= 359.9995f) deg[i] = 0;
    }
    return deg;
}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(glm::vec3 d) {
    localRotation_ = EulerToQuat(d);
    Touch();
}

namespace {
uint64_t lastPoseStamp = 0;  // transforms live on the main thread
}  // namespace

void Transform::Touch() {
    // One counter serves all transforms, so a new stamp is larger than any given before, whichever
    // transform it lands on.
    changed_ = ++lastPoseStamp;
}

uint64_t Transform::poseStamp() const {
    uint64_t stamp = changed_;
    // A moved ancestor moves this transform too: with an own stamp of 5 and a parent touched at 9,
    // the result is 9.
    for (const Transform* p = parent_; p; p = p->parent_) stamp = std::max(stamp, p->changed_);
    return stamp;
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = localMatrix();
    // Each parent multiplies from the left, so a point passes through the innermost transform
    // first.
    for (Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    // The local position is expressed in the parent's space, so this transform's own rotation and
    // scale play no part.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Touch();
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(glm::quat world) {
    // Normalised so that rounding does not build up over repeated updates.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    Touch();
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(glm::vec3 d) {
    SetRotation(EulerToQuat(d));
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    // Multiplied per axis with rotations left out, so a rotated child under an unevenly scaled
    // parent gets only an approximation.
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1));
}

glm::vec3 Transform::TransformDirection(glm::vec3 local) const {
    // Applies rotation only: unlike TransformPoint, scale and position have no effect and the
    // length is kept.
    return rotation() * local;
}

void Transform::Translate(glm::vec3 delta, Space space) {
    // The delta is turned but not scaled, so it stays in world units even under a scaled parent.
    if (space == Space::Self) delta = rotation() * delta;
    SetPosition(position() + delta);
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
    glm::quat q = EulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; the other branch
        // multiplies on the left to turn about the world's.
        localRotation_ = glm::normalize(localRotation_ * q);
        Touch();
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make the walks up the parents endless. IsChildOf is also true for the
    // transform itself, so self-parenting is refused here too.
    if (parent && parent->IsChildOf(*this)) {
        log::Error("Transform: cannot parent '", owner_->name(), "' under its own descendant '",
                   parent->owner_->name(), "'");
        return;
    }
    // The world pose must be read before the link changes, since it is computed through the old
    // parent.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    Touch();
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1);
        // A world scale of 6 under a parent scale of 2 gives a local 3. Where the parent's scale
        // is 0, the world value is used as it is to avoid dividing by zero.
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    owner_->OnParentChanged();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // Siblings may share a name, so when the rest of the path is not found under one match,
        // the search goes on to the next.
        if (Transform* found = c->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return int(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    std::erase(c, this);
    // Clamped after the removal, so the index counts the other siblings: among 3 children, 5
    // becomes 2, the last place.
    index = std::clamp(index, 0, int(c.size()));
    c.insert(c.begin() + index, this);
    owner_->engine().NoteStructureChange();
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace dd
