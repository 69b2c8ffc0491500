// Stand-ins for three of Box2D's own functions in the desktop build, where the library is shared
// and calls them through the dynamic symbol table, so these definitions take their place. Each
// gives exactly the library's result; the web build links Box2D statically and keeps its own.
#include "platform/physics/physics_world_impl.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <algorithm>
#include <vector>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/b2_time_step.h>
#include <box2d/b2_timer.h>

#include "platform/core/log.h"

namespace {

// Set only by the bare-library benchmark, which measures what Box2D costs as it ships.
bool libraryAlone = false;

template <class Fn>
Fn LibraryFunction(const char* mangled, const char* name) {
    auto found = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, mangled));
    if (!found) {
        dd::log::Error("PHYSICS: Box2D's ", name, " was not found (", dlerror(),
                       "); continuous collision is off");
    }
    return found;
}

}  // namespace

// Box2D clocks each island of every step for b2World::GetProfile, which nothing here reads: two
// clock reads per island and phase, a tenth of a busy step.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {
    if (libraryAlone) Reset();
}
void b2Timer::Reset() {
    using Fn = void (*)(b2Timer*);
    static const Fn library = LibraryFunction<Fn>("_ZN7b2Timer5ResetEv", "b2Timer::Reset");
    if (libraryAlone && library) library(this);
}
float b2Timer::GetMilliseconds() const {
    using Fn = float (*)(const b2Timer*);
    static const Fn library =
        LibraryFunction<Fn>("_ZNK7b2Timer15GetMillisecondsEv", "b2Timer::GetMilliseconds");
    return libraryAlone && library ? library(this) : 0.0f;
}

// Continuous collision asks for a time of impact for every awake ball and every edge whose
// broadphase box its own overlaps, about a hundred a step, and finds one in under 2 %; it was a
// quarter of level validation. Both stand-ins below answer "no impact" themselves when a ball's
// whole path in the step stays clear of the edge by more than the library's touching distance,
// and leave the rest to the library.
namespace {

dd::physics_detail::TimeOfImpactCounts toiCounts;

// Squared distance from p to the segment from a along ab (of squared length len2).
float PointSegmentDistance2(b2Vec2 p, b2Vec2 a, b2Vec2 ab, float len2) {
    const b2Vec2 ap = p - a;
    const float along = b2Dot(ap, ab);
    if (along <= 0.0f || len2 <= 0.0f) return b2Dot(ap, ap);
    if (along >= len2) return b2DistanceSquared(p, a + ab);
    const float across = b2Cross(ab, ap);
    return across * across / len2;
}

// Whether the segments p0p1 and q0q1 come within sqrt(limit2) of each other.
bool SegmentsWithin(b2Vec2 p0, b2Vec2 p1, b2Vec2 q0, b2Vec2 q1, float limit2) {
    const b2Vec2 p = p1 - p0, q = q1 - q0;
    const float pLen2 = b2Dot(p, p), qLen2 = b2Dot(q, q);
    if (PointSegmentDistance2(p0, q0, q, qLen2) <= limit2 ||
        PointSegmentDistance2(p1, q0, q, qLen2) <= limit2 ||
        PointSegmentDistance2(q0, p0, p, pLen2) <= limit2 ||
        PointSegmentDistance2(q1, p0, p, pLen2) <= limit2) {
        return true;
    }
    // Apart at all four ends: near only if they cross.
    const float d1 = b2Cross(q, p0 - q0), d2 = b2Cross(q, p1 - q0);
    const float d3 = b2Cross(p, q0 - p0), d4 = b2Cross(p, q1 - p0);
    return ((d1 < 0.0f) != (d2 < 0.0f)) && ((d3 < 0.0f) != (d4 < 0.0f));
}

bool Still(const b2Sweep& s) {
    return s.c0.x == s.c.x && s.c0.y == s.c.y && s.a0 == s.a;
}

// The library's touching distance (b2_time_of_impact.cpp) between core shapes of these radii,
// with a margin far above the rounding of either computation.
float TouchingLimit(float radiusA, float radiusB) {
    const float target = std::max(b2_linearSlop, radiusA + radiusB - 3.0f * b2_linearSlop);
    const float tolerance = 0.25f * b2_linearSlop;
    const float margin = 0.2f * b2_linearSlop;
    return target + tolerance + margin;
}

// True when the path from start to end stays further than `limit` from the segment w0w1.
bool PathClear(b2Vec2 start, b2Vec2 end, b2Vec2 w0, b2Vec2 w1, float limit) {
    const float limit2 = limit * limit;
    // Both ends on one side of the segment's line and further from it than the limit: the whole
    // path is (a ball resting or rolling on the edge).
    const b2Vec2 e = w1 - w0;
    const float s0 = b2Cross(e, start - w0), s1 = b2Cross(e, end - w0);
    if ((s0 > 0.0f) == (s1 > 0.0f) && std::min(s0 * s0, s1 * s1) > limit2 * b2Dot(e, e)) {
        return true;
    }
    return !SegmentsWithin(start, end, w0, w1, limit2);
}

// True when the moving proxy's core shape keeps further from the still one's (an edge or a
// point) than the touching distance all along [0, tMax] of the sweeps. Every point of the moving
// shape lies within its reach of its centre of mass, whose path in a sweep is straight, so the
// distance from that path to the edge less the reach bounds it.
bool ClearAllTheWay(const b2DistanceProxy& moving, const b2Sweep& ms, const b2DistanceProxy& still,
                    const b2Sweep& ss, float tMax) {
    if (still.m_count > 2 || !Still(ss)) return false;
    b2Transform xf;
    if (ss.a == 0.0f) {
        xf.q.SetIdentity();  // the usual case, without a sine and cosine
    } else {
        xf.q.Set(ss.a);
    }
    xf.p = ss.c - b2Mul(xf.q, ss.localCenter);
    float reach2 = 0.0f;
    for (int i = 0; i < moving.m_count; ++i) {
        reach2 = std::max(reach2, b2DistanceSquared(moving.m_vertices[i], ms.localCenter));
    }
    const float reach = reach2 > 0.0f ? std::sqrt(reach2) : 0.0f;
    return PathClear(ms.c0, (1.0f - tMax) * ms.c0 + tMax * ms.c, b2Mul(xf, still.m_vertices[0]),
                     b2Mul(xf, still.m_vertices[still.m_count - 1]),
                     TouchingLimit(moving.m_radius, still.m_radius) + reach);
}

// The step's contacts in the library's order, and those its time-of-impact pass could ask about.
std::vector<b2Contact*> contactOrder, askedContacts;

bool Clear(const b2TOIInput& in) {
    return ClearAllTheWay(in.proxyB, in.sweepB, in.proxyA, in.sweepA, in.tMax) ||
           ClearAllTheWay(in.proxyA, in.sweepA, in.proxyB, in.sweepB, in.tMax);
}

}  // namespace

void b2TimeOfImpact(b2TOIOutput* output, const b2TOIInput* input) {
    using Fn = void (*)(b2TOIOutput*, const b2TOIInput*);
    static const Fn library =
        LibraryFunction<Fn>("_Z14b2TimeOfImpactP11b2TOIOutputPK10b2TOIInput", "b2TimeOfImpact");
    if (libraryAlone && library) {
        library(output, input);
        return;
    }
    ++toiCounts.calls;
    if (!library || Clear(*input)) {
        ++toiCounts.answeredHere;
        output->state = b2TOIOutput::e_separated;
        output->t = input->tMax;
        return;
    }
    library(output, input);
}

// The library's SolveTOI starts a step by clearing every body's and contact's marks, then asks
// for a time of impact for each contact that could have one. Here the same marks are cleared,
// each contact found clear gets the answer "no impact" cached as the library would cache it,
// and the library runs only when some contact is left, taking the cached answers as its own.
void b2World::SolveTOI(const b2TimeStep& step) {
    using Fn = void (*)(b2World*, const b2TimeStep&);
    static const Fn library =
        LibraryFunction<Fn>("_ZN7b2World8SolveTOIERK10b2TimeStep", "b2World::SolveTOI");
    if (!library) return;
    if (!m_stepComplete || libraryAlone) {
        library(this, step);
        return;
    }
    for (b2Body* b = m_bodyList; b; b = b->m_next) {
        b->m_flags &= ~b2Body::e_islandFlag;
        b->m_sweep.alpha0 = 0.0f;
    }
    bool open = false;
    b2TOIInput input;
    input.tMax = 1.0f;
    std::vector<b2Contact*>& all = contactOrder;
    all.clear();
    std::vector<b2Contact*>& asked = askedContacts;
    asked.clear();
    for (b2Contact* c = m_contactManager.m_contactList; c; c = c->m_next) {
        all.push_back(c);
        c->m_flags &= ~(b2Contact::e_toiFlag | b2Contact::e_islandFlag);
        c->m_toiCount = 0;
        c->m_toi = 1.0f;
        // The library's own test of whether the contact could have an impact. Sensors and two
        // dynamic bodies neither of them a bullet fail it in every pass of the library's whatever
        // happens there (a displaced body's contacts are only unmarked); the rest may pass later.
        b2Fixture* fA = c->m_fixtureA;
        b2Fixture* fB = c->m_fixtureB;
        if (fA->m_isSensor || fB->m_isSensor) continue;
        b2Body* bA = fA->m_body;
        b2Body* bB = fB->m_body;
        const bool collideA = bA->IsBullet() || bA->m_type != b2_dynamicBody;
        const bool collideB = bB->IsBullet() || bB->m_type != b2_dynamicBody;
        if (!collideA && !collideB) continue;
        asked.push_back(c);
        if (!c->IsEnabled()) continue;
        const bool activeA = bA->IsAwake() && bA->m_type != b2_staticBody;
        const bool activeB = bB->IsAwake() && bB->m_type != b2_staticBody;
        if (!activeA && !activeB) continue;
        ++toiCounts.calls;
        // A ball against a still edge, the usual pair, straight from the shapes.
        const b2Shape* sA = fA->m_shape;
        const b2Shape* sB = fB->m_shape;
        bool clear;
        if (sA->m_type == b2Shape::e_edge && sB->m_type == b2Shape::e_circle &&
            bA->m_type == b2_staticBody) {
            const auto* edge = static_cast<const b2EdgeShape*>(sA);
            const auto* ball = static_cast<const b2CircleShape*>(sB);
            const b2Sweep& sweep = bB->m_sweep;
            const float offset = b2DistanceSquared(ball->m_p, sweep.localCenter);
            const float limit = TouchingLimit(edge->m_radius, ball->m_radius) +
                                (offset > 0.0f ? std::sqrt(offset) : 0.0f);
            clear = PathClear(sweep.c0, sweep.c, b2Mul(bA->m_xf, edge->m_vertex1),
                              b2Mul(bA->m_xf, edge->m_vertex2), limit);
        } else {
            input.proxyA.Set(fA->m_shape, c->m_indexA);
            input.proxyB.Set(fB->m_shape, c->m_indexB);
            input.sweepA = bA->m_sweep;
            input.sweepB = bB->m_sweep;
            clear = Clear(input);
        }
        if (clear) {
            ++toiCounts.answeredHere;
            c->m_flags |= b2Contact::e_toiFlag;
        } else {
            --toiCounts.calls;  // the library asks for this one itself
            open = true;
        }
    }
    if (!open) return;  // the library would find no impact and change nothing
    // The library walks its whole contact list once per impact and once more: it gets only the
    // contacts it could ask about, and the list is whole again after it, in the same order.
    // Contacts are linked with members only the world may touch, hence a lambda here.
    auto linkInOrder = [](const std::vector<b2Contact*>& order, b2Contact* before) {
        b2Contact* prev = before;
        for (b2Contact* c : order) {
            c->m_prev = prev;
            if (prev) prev->m_next = c;
            prev = c;
        }
        prev->m_next = nullptr;
    };
    linkInOrder(asked, nullptr);
    m_contactManager.m_contactList = asked.front();
    m_stepComplete = false;  // the marks are cleared: the library keeps the cached answers
    library(this, step);
    // Contacts the library made are at the front (it puts new ones first), and stay there.
    b2Contact* lastMade = asked.front()->m_prev;
    linkInOrder(all, lastMade);
    if (!lastMade) m_contactManager.m_contactList = all.front();
}

dd::physics_detail::TimeOfImpactCounts dd::physics_detail::GetTimeOfImpactCounts() {
    return toiCounts;
}

void dd::physics_detail::UseLibraryAlone(bool alone) {
    libraryAlone = alone;
}
#else
dd::physics_detail::TimeOfImpactCounts dd::physics_detail::GetTimeOfImpactCounts() {
    return {};
}

void dd::physics_detail::UseLibraryAlone(bool) {}
#endif
