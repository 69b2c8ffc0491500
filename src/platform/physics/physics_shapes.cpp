// PhysicsWorld: circle, box and convex polygon shapes.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"

namespace dd {

using physics_detail::Finite;
using physics_detail::ToB2;
using physics_detail::ToGlm;
namespace {

using physics_detail::BodyRecord;
using physics_detail::EncodeFixture;
using physics_detail::FixtureKind;
using physics_detail::ShapeRecord;

// Twice the signed area of triangle o, a, b: positive when the path turns left at a, zero when the
// points are collinear. For (0,0), (1,0), (1,1) it is 1 * 1 - 0 * 1 = 1, a left turn.
double Cross(glm::dvec2 o, glm::dvec2 a, glm::dvec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The strictly convex hull (counter-clockwise, no collinear points) of the points after
// welding those closer than Box2D welds them. Empty unless it is a polygon Box2D accepts
// without asserting: at least 3 corners, some area and some width.
std::vector<glm::vec2> CheckedHull(const std::vector<glm::vec2>& input) {
    const float weld = 0.5f * b2_linearSlop;
    std::vector<glm::vec2> pts;
    // Compares with kept points only, so the first of a cluster wins and input order matters. With
    // a weld distance of 0.0025, x values 0, 0.002 and 0.004 keep 0 and 0.004, since the dropped
    // 0.002 no longer counts.
    for (glm::vec2 p : input) {
        const bool dup = std::any_of(pts.begin(), pts.end(), [&](glm::vec2 q) {
            const glm::vec2 d = p - q;
            return d.x * d.x + d.y * d.y < weld * weld;
        });
        if (!dup) pts.push_back(p);
    }
    if (pts.size() < 3) return {};
    // The chain passes below need the points ordered by x, then y.
    std::sort(pts.begin(), pts.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Andrew's monotone chain.
    std::vector<glm::vec2> hull(2 * pts.size());
    size_t k = 0;
    // Lower side, left to right. `k` is the number of hull points so far; a new point first pops
    // those that would make a right turn or lie on a straight line.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 &&
               Cross(glm::dvec2(hull[k - 2]), glm::dvec2(hull[k - 1]), glm::dvec2(pts[i])) <= 0.0) {
            --k;
        }
        hull[k++] = pts[i];
    }
    // Upper side, right to left, starting at the second to last point because the last is already
    // on the hull. `t` stops the popping from eating into the finished lower side.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t &&
               Cross(glm::dvec2(hull[k - 2]), glm::dvec2(hull[k - 1]), glm::dvec2(pts[i])) <= 0.0) {
            --k;
        }
        hull[k++] = pts[i];
    }
    // The upper pass ends by pushing the starting point again, so the last entry is dropped. A
    // unit square leaves `k` at 5 and keeps 4 corners; collinear input shrinks to 2 and is refused
    // next.
    hull.resize(k - 1);
    if (hull.size() < 3) return {};

    double area2 = 0.0, longest = 0.0;
    for (size_t i = 0; i < hull.size(); ++i) {
        const glm::dvec2 a(hull[i]), b(hull[(i + 1) % hull.size()]);
        area2 += a.x * b.y - b.x * a.y;
        longest = std::max(longest, glm::length(b - a));
    }
    const double slop = b2_linearSlop;
    // Doubled area over the longest edge measures the width. With a slop of 0.005, a 1 by 0.002
    // rectangle has enough area (0.002 against 0.000025), but 0.004 / 1 is below 0.005, so it is
    // refused as too thin.
    if (area2 * 0.5 < slop * slop || area2 / longest < slop) return {};
    return hull;
}

// Needs a prior MayAdd: the body is dereferenced without a check. Box2D clones the shape into the
// fixture, so callers may pass a temporary.
ShapeId AddShape(PhysicsWorld::Impl& m, BodyId bodyId, const ShapeDef& def, const b2Shape& shape) {
    BodyRecord* body = m.Body(bodyId);
    const PhysicsMaterial mat = m.MaterialOr(def.material);
    // The slot is taken before the fixture exists because the fixture's user data carries the slot
    // index, by which contact events find this record.
    const auto key = m.shapes.Insert({});
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = mat.density;
    fd.friction = mat.friction;
    fd.restitution = mat.restitution;
    fd.isSensor = def.sensor;
    fd.userData.pointer = EncodeFixture(FixtureKind::Shape, key.index);
    ShapeRecord& r = m.shapes.At(key.index);
    r.fixture = m.CreateFixture(body->body, fd);
    r.body = bodyId;
    r.user = def.user;
    const ShapeId id{key.index, key.generation};
    body->shapes.push_back(id);
    return id;
}

// Common refusals; logs and returns false when the shape must not be made.
bool MayAdd(PhysicsWorld::Impl& m, BodyId body, const char* call, bool geometryOk) {
    if (m.Locked(call)) return false;
    if (!m.Body(body)) {
        log::Error("PHYSICS: ", call, ": the body is gone; no shape made");
        return false;
    }
    if (!geometryOk) {
        log::Error("PHYSICS: ", call, ": invalid geometry; no shape made");
        return false;
    }
    return true;
}

// Puts `shape` in place of the shape's fixture, keeping its slot, material, sensor flag and user
// value: contacts see the same collider, so a touch that goes on across the swap is not new.
bool ReplaceGeometry(PhysicsWorld::Impl& m, ShapeId id, const char* call, bool geometryOk,
                     const b2Shape& shape) {
    if (m.Locked(call)) return false;
    ShapeRecord* r = m.shapes.Find(id.index, id.generation);
    // A stale id is refused without a log line, unlike bad geometry.
    if (!r) return false;
    BodyRecord* body = m.Body(r->body);
    if (!body) return false;
    if (!geometryOk) {
        log::Error("PHYSICS: ", call, ": invalid geometry; the shape is kept as it was");
        return false;
    }
    b2Fixture* old = r->fixture;
    b2FixtureDef fd;
    fd.shape = &shape;
    // These values must be read before the old fixture is destroyed. Taking them from it, not from
    // the settings, keeps the material the shape was made with.
    fd.density = old->GetDensity();
    fd.friction = old->GetFriction();
    fd.restitution = old->GetRestitution();
    fd.restitutionThreshold = old->GetRestitutionThreshold();
    fd.isSensor = old->IsSensor();
    fd.filter = old->GetFilterData();
    fd.userData = old->GetUserData();
    // The slot stays alive here, so OnEnd still resolves the shape and puts its touching pairs in
    // limbo. Index and generation do not change, so new contacts land on the same pairs.
    m.DestroyFixture(old);
    r->fixture = m.CreateFixture(body->body, fd);
    // Box2D updates no contact of a sleeping body: awake, its touches are found again within
    // the limbo of the pairs the swap ended.
    body->body->SetAwake(true);
    return true;
}

// A NaN radius fails the first comparison; infinity needs the separate test.
bool CircleOk(const Circle& circle) {
    return circle.radius > 0.0f && std::isfinite(circle.radius) && Finite(circle.center);
}
// The limit applies to half sizes, so with a slop of 0.005 a side is at least 0.01 long. NaN fails
// the comparisons.
bool BoxOk(const Box& box) {
    return box.halfSize.x >= b2_linearSlop && box.halfSize.y >= b2_linearSlop &&
           Finite(box.halfSize) && Finite(box.center) && std::isfinite(box.angle);
}
b2CircleShape ToShape(const Circle& circle) {
    b2CircleShape shape;
    shape.m_radius = circle.radius;
    shape.m_p.Set(circle.center.x, circle.center.y);
    return shape;
}
b2PolygonShape ToShape(const Box& box) {
    b2PolygonShape shape;
    shape.SetAsBox(box.halfSize.x, box.halfSize.y, b2Vec2(box.center.x, box.center.y), box.angle);
    return shape;
}

}  // namespace

ShapeId PhysicsWorld::CreateCircle(BodyId body, const ShapeDef& def, const Circle& circle) {
    // Must come first, since AddShape relies on a live body and checked geometry.
    if (!MayAdd(*impl_, body, "CreateCircle", CircleOk(circle))) return {};
    return AddShape(*impl_, body, def, ToShape(circle));
}

ShapeId PhysicsWorld::CreateBox(BodyId body, const ShapeDef& def, const Box& box) {
    if (!MayAdd(*impl_, body, "CreateBox", BoxOk(box))) return {};
    return AddShape(*impl_, body, def, ToShape(box));
}

bool PhysicsWorld::ReshapeCircle(ShapeId id, const Circle& circle) {
    return ReplaceGeometry(*impl_, id, "ReshapeCircle", CircleOk(circle), ToShape(circle));
}

bool PhysicsWorld::ReshapeBox(ShapeId id, const Box& box) {
    // The shape is built before the checks run, and is simply dropped if ReplaceGeometry refuses.
    return ReplaceGeometry(*impl_, id, "ReshapeBox", BoxOk(box), ToShape(box));
}

ShapeId PhysicsWorld::CreatePolygon(BodyId body, const ShapeDef& def, const Polygon& polygon) {
    const auto& pts = polygon.points;
    // Counts the points as given, before welding and hull building, so too many are refused even
    // if the hull would have few corners. The finite test also protects the sort, whose ordering
    // NaN would break.
    const bool countOk = pts.size() >= 3 && pts.size() <= size_t(b2_maxPolygonVertices) &&
                         std::all_of(pts.begin(), pts.end(), Finite);
    // An empty hull stands for each kind of bad geometry, from a wrong count to a sliver. Interior
    // points are not an error: a square plus its centre gives a four-cornered polygon.
    const std::vector<glm::vec2> hull = countOk ? CheckedHull(pts) : std::vector<glm::vec2>{};
    if (!MayAdd(*impl_, body, "CreatePolygon", !hull.empty())) return {};
    std::vector<b2Vec2> verts;
    for (glm::vec2 p : hull) verts.emplace_back(p.x, p.y);
    b2PolygonShape shape;
    shape.Set(verts.data(), int32(verts.size()));
    return AddShape(*impl_, body, def, shape);
}

bool PhysicsWorld::DestroyShape(ShapeId id) {
    Impl& m = *impl_;
    if (m.Locked("DestroyShape")) return false;
    ShapeRecord* r = m.shapes.Find(id.index, id.generation);
    if (!r) return false;
    m.DestroyFixture(r->fixture);  // ends its contacts while the slot still resolves
    // `r` points into the slot, so the slot is erased only after its last use here.
    if (BodyRecord* body = m.Body(r->body)) std::erase(body->shapes, id);
    m.shapes.Erase(id.index);
    return true;
}

bool PhysicsWorld::IsValid(ShapeId id) const {
    // The generation must match too, so an old id does not pass for a newer shape in the same
    // slot.
    return impl_->shapes.Find(id.index, id.generation) != nullptr;
}

BodyId PhysicsWorld::GetBody(ShapeId id) const {
    const ShapeRecord* r = impl_->shapes.Find(id.index, id.generation);
    return r ? r->body : BodyId{};
}

uint64_t PhysicsWorld::GetUserValue(ShapeId id) const {
    const ShapeRecord* r = impl_->shapes.Find(id.index, id.generation);
    // 0 may also be a stored user value; IsValid tells a gone shape apart.
    return r ? r->user : 0;
}

}  // namespace dd
