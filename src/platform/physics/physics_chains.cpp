// PhysicsWorld: chain sets, the polygon collider made of outline paths.
//
// Recreating fixtures is the dearest thing a digging frame does (each is a broadphase proxy,
// and the step after pays for its new pairs), so an update costs what changed. Each loop edge
// is its own one-sided edge fixture with the loop's neighbours as ghost vertices, exactly a
// chain's child edge. A path equal to one of last time (bit for bit, wherever it sits in the
// list) keeps its cleaned loop and its fixtures. A new path keeps the edges of the run of
// points it shares with the old path in its place (a bite out of a long outline remakes the
// bite) and any other edge an old path had; the kept edges next to a change get their ghost
// vertices rewritten in place, which moves no proxy. Nesting (which winding each loop needs)
// is decided afresh for new paths only; a kept path's is updated by the edges that went or
// came.
//
// In this file, in order:
//   paths compared      SameBits, HashPoints, QuickKey, HashIndex: which paths came again
//   loop edges          LoopEdge, RewriteGhosts, BroadphaseBox, LooseAround, TakeSpareFor
//   paths carried over  TakeOverPaths: the records of paths given again; Orient: a loop's winding
//   edges carried over  TakeCommonRun: a new loop takes the fixtures of the run it shares
//   the update          AddBuckets, UpdatePaths, ApplyMaterial
//   chain sets          DestroyChainFixtures, RehomeChainSet, EraseChainSet, and the queries
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include <glm/common.hpp>

#include "platform/core/log.h"
#include "platform/physics/chain_paths.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"

namespace dd {

using physics_detail::Finite;
using physics_detail::ToB2;
using physics_detail::ToGlm;
namespace {

using chain::SamePoint;
using physics_detail::BodyRecord;
using physics_detail::ChainPathRecord;
using physics_detail::ChainSetRecord;
using physics_detail::EncodeFixture;
using physics_detail::FixtureKind;

using Path = std::vector<glm::vec2>;
using Paths = std::vector<Path>;

// Bit for bit, so a path holding a NaN still compares equal to itself.
bool SameBits(const Path& a, const Path& b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec2)) == 0;
}

bool SameBits(const PhysicsMaterial& a, const PhysicsMaterial& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Two points' bits folded into `h`.
uint64_t HashPoints(uint64_t h, glm::vec2 a, glm::vec2 b) {
    for (glm::vec2 p : {a, b}) {
        uint64_t bits;
        std::memcpy(&bits, &p, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    return h;
}

constexpr uint64_t kHashSeed = 0xcbf29ce484222325ull;

// Tells paths apart cheaply (length and end points); SameBits decides.
uint64_t QuickKey(const Path& path) {
    const uint64_t h = kHashSeed ^ path.size();
    return path.empty() ? h : HashPoints(h, path.front(), path.back());
}

// Hash to slot: an open-addressing table made at the first look-up, cheaper than a node-based
// map or a sorted list for the few hundred entries an update looks up.
class HashIndex {
public:
    void Add(uint64_t hash, size_t slot) {
        entries_.push_back({hash, slot});
        table_.clear();
    }
    // The first slot added under this hash that `accept` takes, or none.
    template <class Accept>
    std::optional<size_t> Find(uint64_t hash, Accept&& accept) {
        if (entries_.empty()) return std::nullopt;
        if (table_.empty()) Build();
        // Linear probing: entries of one hash lie along its probe run in the order they came.
        for (size_t at = size_t(hash) & mask_;; at = (at + 1) & mask_) {
            const uint32_t e = table_[at];
            if (e == 0) return std::nullopt;
            const Entry& entry = entries_[e - 1];
            if (entry.hash == hash && accept(entry.slot)) return entry.slot;
        }
    }

private:
    struct Entry {
        uint64_t hash;
        size_t slot;
    };
    void Build() {
        size_t size = 16;
        while (size < 2 * entries_.size()) size *= 2;
        table_.assign(size, 0);
        mask_ = size - 1;
        for (size_t k = 0; k < entries_.size(); ++k) {
            size_t at = size_t(entries_[k].hash) & mask_;
            while (table_[at] != 0) at = (at + 1) & mask_;
            table_[at] = uint32_t(k + 1);
        }
    }

    std::vector<Entry> entries_;
    std::vector<uint32_t> table_;  // 1 + entry number, 0 for an empty place
    size_t mask_ = 0;
};

size_t Next(size_t i, size_t n) {
    return i + 1 == n ? 0 : i + 1;
}
size_t Prev(size_t i, size_t n) {
    return i == 0 ? n - 1 : i - 1;
}

uint64_t EdgeKey(glm::vec2 a, glm::vec2 b) {
    return HashPoints(kHashSeed, a, b);
}

// Edge k of a loop with its ghost vertices: b2ChainShape::GetChildEdge of the same loop.
b2EdgeShape LoopEdge(const Path& loop, size_t k) {
    const size_t n = loop.size(), k1 = Next(k, n);
    b2EdgeShape shape;
    shape.SetOneSided(ToB2(loop[Prev(k, n)]), ToB2(loop[k]), ToB2(loop[k1]),
                      ToB2(loop[Next(k1, n)]));
    return shape;
}

b2Fixture* CreateEdge(PhysicsWorld::Impl& m, b2Body* body, uint32_t setIndex, const Path& loop,
                      size_t k, const PhysicsMaterial& mat) {
    const b2EdgeShape shape = LoopEdge(loop, k);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.friction = mat.friction;
    fd.restitution = mat.restitution;
    fd.density = 0.0f;  // edges have no mass; 0 also spares a mass update per edge
    fd.userData.pointer = EncodeFixture(FixtureKind::ChainPiece, setIndex);
    return m.CreateFixture(body, fd);
}

// A kept edge whose neighbour changed: its box is the same, only the ghosts move.
void RewriteGhosts(b2Fixture* fixture, const Path& loop, size_t k) {
    auto* edge = static_cast<b2EdgeShape*>(fixture->GetShape());
    const b2EdgeShape want = LoopEdge(loop, k);
    edge->m_vertex0 = want.m_vertex0;
    edge->m_vertex3 = want.m_vertex3;
}

// Box2D keeps a fixture's proxies to itself; a member pointer formed in a class derived from it
// reads them.
struct FixtureProxies : b2Fixture {
    static b2FixtureProxy& First(b2Fixture* fixture) {
        return (fixture->*(&FixtureProxies::m_proxies))[0];
    }
};

// The box the broadphase keeps for a one-proxy fixture (its own box, fattened).
const b2AABB& BroadphaseBox(const b2World& world, b2Fixture* fixture) {
    return world.GetContactManager().m_broadPhase.GetFatAABB(
        FixtureProxies::First(fixture).proxyId);
}

// A box a new proxy of `box` would get, fattened once more: a kept box any looser would pair the
// edge with bodies it is nowhere near, and every pair with a moving ball costs the step a
// time-of-impact search.
b2AABB LooseAround(const b2AABB& box) {
    const b2Vec2 r(2.0f * b2_aabbExtension, 2.0f * b2_aabbExtension);
    return {box.lowerBound - r, box.upperBound + r};
}

// Hands edge k of `loop` the first spare fixture whose broadphase box (the proxy's fattened box)
// still holds it, its points rewritten in place: the broadphase stays right without a proxy
// made or moved, and the contacts the box has go on. Null when no spare fits.
b2Fixture* TakeSpareFor(PhysicsWorld::Impl& m, std::vector<b2Fixture*>& spare, const Path& loop,
                        size_t k) {
    const b2EdgeShape want = LoopEdge(loop, k);
    const b2Body* boxFor = nullptr;  // the body whose transform `box` was computed with
    b2AABB box;
    for (b2Fixture*& f : spare) {
        if (!f) continue;
        const b2Body* body = f->GetBody();
        if (!boxFor ||
            (body != boxFor && std::memcmp(&body->GetTransform(), &boxFor->GetTransform(),
                                           sizeof(b2Transform)) != 0)) {
            want.ComputeAABB(&box, body->GetTransform(), 0);
            boxFor = body;
        }
        const b2AABB& fat = BroadphaseBox(*m.world, f);
        if (!fat.Contains(box) || !LooseAround(box).Contains(fat)) continue;
        *static_cast<b2EdgeShape*>(f->GetShape()) = want;
        FixtureProxies::First(f).aabb = box;
        ++m.fixturesReshaped;
        return std::exchange(f, nullptr);
    }
    return nullptr;
}

struct TakeOver {
    std::vector<bool> fresh;  // per new path: not carried over
    std::vector<bool> used;   // per old path: carried over (its record moved out)
};

// Carries over the records of paths given again (the first `sameStart` known to be, in place);
// the rest start fresh, cleaned, no edges.
TakeOver TakeOverPaths(std::vector<ChainPathRecord>& old, std::vector<ChainPathRecord>& next,
                       std::vector<ChainPathRecord>& spares, const Paths& paths, size_t sameStart,
                       float minDistance) {
    TakeOver t{std::vector<bool>(paths.size(), true), std::vector<bool>(old.size(), false)};
    auto take = [&](size_t from, size_t to) {
        next[to] = std::move(old[from]);
        old[from].edges.clear();  // moved out; make sure none is destroyed or reused
        old[from].loop.clear();
        t.used[from] = true;
        t.fresh[to] = false;
    };
    for (size_t i = 0; i < paths.size() && i < old.size(); ++i) {  // the usual case: in place
        if (i < sameStart || SameBits(old[i].input, paths[i])) take(i, i);
    }
    HashIndex byKey;  // moved in the list: a path was added
    for (size_t i = 0; i < old.size(); ++i) {
        if (!t.used[i]) byKey.Add(QuickKey(old[i].input), i);
    }
    chain::CleanReport report;
    int skipped = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!t.fresh[i]) continue;
        const std::optional<size_t> same = byKey.Find(QuickKey(paths[i]), [&](size_t k) {
            return !t.used[k] && SameBits(old[k].input, paths[i]);
        });
        if (same) {
            take(*same, i);
            continue;
        }
        ChainPathRecord& r = next[i];
        if (!spares.empty()) {  // its lists' room is reused
            r = std::move(spares.back());
            spares.pop_back();
        }
        r.input = paths[i];
        // Mostly the path in this place last time with a bite out of it.
        const bool before = i < old.size() && !t.used[i];
        const chain::CleanedLoop shape =
            before ? chain::CleanAgain(paths[i], old[i].input, old[i].trace, minDistance, r.loop,
                                       r.trace, &report)
                   : chain::CleanInto(paths[i], minDistance, r.loop, r.trace, &report);
        r.area = shape.area;
        r.bounds = shape.bounds;
        r.edges.assign(r.loop.size(), nullptr);
        skipped += r.loop.empty();
        if (!r.loop.empty()) r.samples = chain::NestingSamples(r.loop);
    }
    if (report.nonFinite > 0) {
        log::Warn("PHYSICS: SetChainPaths: dropped ", report.nonFinite, " non-finite points");
    }
    if (skipped > 0) {
        log::Debug("PHYSICS: SetChainPaths: skipped ", skipped,
                   " paths left without area after cleaning");
    }
    return t;
}

// Winds the loop counter-clockwise exactly when it is not a hole; true when it was turned.
bool Orient(ChainPathRecord& r) {
    if ((r.area > 0.0) != chain::OddByVotes(r.sampleOdd)) return false;
    std::reverse(r.loop.begin(), r.loop.end());
    r.area = -r.area;
    return true;
}

struct EdgeRef {
    size_t path, edge;
};

// Hands the new loop `fresh` (path f) the fixtures of the edges it shares with the old loop
// `old` (path o) along the run of common points through a vertex they share (found from either
// loop's first point), and rewrites the ghosts at the run's ends. The edges outside the run go
// to `toMake` and `gone`.
void TakeCommonRun(ChainPathRecord& fresh, size_t f, ChainPathRecord& old, size_t o,
                   std::vector<EdgeRef>& toMake, std::vector<EdgeRef>& gone) {
    const Path &a = fresh.loop, &b = old.loop;
    const size_t n = a.size(), m = b.size();
    size_t i = 0, j = 0, shared = 0;
    // A point both loops have, to grow the run from: a bite can take the new loop's first point,
    // so a few spread ones are tried, then the old loop's first point.
    bool found = false;
    for (const size_t at : {size_t(0), n / 2, n / 4, 3 * n / 4}) {
        const auto inB =
            std::find_if(b.begin(), b.end(), [&](glm::vec2 p) { return SamePoint(p, a[at]); });
        if (inB == b.end()) continue;
        i = at, j = size_t(inB - b.begin()), found = true;
        break;
    }
    if (!found) {
        const auto inA =
            std::find_if(a.begin(), a.end(), [&](glm::vec2 p) { return SamePoint(p, b[0]); });
        found = inA != a.end();
        if (found) i = size_t(inA - a.begin());
    }
    if (found) {
        const size_t most = std::min(n, m);
        size_t count = 1;  // common points: a[i] == b[j] and onwards
        for (size_t x = Next(i, n), y = Next(j, m); count < most && SamePoint(a[x], b[y]);
             x = Next(x, n), y = Next(y, m)) {
            ++count;
        }
        while (count < most && SamePoint(a[Prev(i, n)], b[Prev(j, m)])) {  // and backwards
            i = Prev(i, n), j = Prev(j, m);
            ++count;
        }
        shared = count == n && n == m ? n : count - 1;  // edges between common points
    }
    size_t x = i, y = j;
    for (size_t left = shared; left > 0;) {  // in runs up to where either loop wraps round
        const size_t run = std::min({left, n - x, m - y});
        std::copy_n(old.edges.begin() + std::ptrdiff_t(y), run,
                    fresh.edges.begin() + std::ptrdiff_t(x));
        std::fill_n(old.edges.begin() + std::ptrdiff_t(y), run, nullptr);
        x = (x + run) % n, y = (y + run) % m, left -= run;
    }
    for (size_t e = shared; e < n; ++e, x = Next(x, n)) toMake.push_back({f, x});
    for (size_t e = shared; e < m; ++e, y = Next(y, m)) gone.push_back({o, y});
    if (shared == 0 || shared == n) return;
    RewriteGhosts(fresh.edges[i], a, i);
    const size_t last = (i + shared - 1) % n;
    RewriteGhosts(fresh.edges[last], a, last);
}

// Edges per bucket body: Box2D finds a fixture to destroy by walking its body's list.
constexpr size_t kEdgesPerBucket = 32;

// A static body gets bucket bodies enough for the edges about to be there.
void AddBuckets(PhysicsWorld::Impl& m, ChainSetRecord& set, b2Body* body,
                const std::vector<ChainPathRecord>& paths) {
    if (body->GetType() != b2_staticBody) return;
    size_t edges = 0;
    for (const ChainPathRecord& r : paths) edges += r.loop.size();
    const size_t wanted = (edges + kEdgesPerBucket - 1) / kEdgesPerBucket;
    while (set.buckets.size() < wanted) {
        b2BodyDef bd;  // static
        bd.position = body->GetPosition();
        bd.angle = body->GetAngle();
        bd.userData = body->GetUserData();
        set.buckets.push_back(m.world->CreateBody(&bd));
        ++m.bucketBodies;
    }
}

void UpdatePaths(PhysicsWorld::Impl& m, ChainSetRecord& set, uint32_t setIndex, b2Body* body,
                 const Paths& paths) {
    size_t sameStart = 0;  // paths given again in place, from the first on
    while (sameStart < paths.size() && sameStart < set.paths.size() &&
           SameBits(set.paths[sameStart].input, paths[sameStart])) {
        ++sameStart;
    }
    if (sameStart == paths.size() && sameStart == set.paths.size()) return;  // nothing dug here

    std::vector<ChainPathRecord> old = std::move(set.paths);
    std::vector<ChainPathRecord> next(paths.size());
    const auto [fresh, used] = TakeOverPaths(old, next, set.spareRecords, paths, sameStart,
                                             m.settings.pathMinPointDistance);

    // A fresh loop's samples are tested against every other loop as it is now.
    for (size_t i = 0; i < next.size(); ++i) {
        ChainPathRecord& r = next[i];
        if (!fresh[i] || r.loop.empty()) continue;
        for (size_t s = 0; s < r.samples.size(); ++s) {
            bool odd = false;
            for (size_t j = 0; j < next.size(); ++j) {
                if (j != i && !next[j].loop.empty() && next[j].bounds.Contains(r.samples[s])) {
                    odd ^= chain::PointInLoop(r.samples[s], next[j].loop);
                }
            }
            r.sampleOdd[s] = odd;
        }
        Orient(r);
    }

    // A fresh path mostly replaces the old one in its place: keep their common run.
    std::vector<EdgeRef> toMake, gone;
    std::vector<bool> partnered(old.size(), false);
    for (size_t i = 0; i < next.size(); ++i) {
        if (!fresh[i] || next[i].loop.empty()) continue;
        if (i < old.size() && !used[i] && !old[i].loop.empty()) {
            TakeCommonRun(next[i], i, old[i], i, toMake, gone);
            partnered[i] = true;
        } else {
            for (size_t k = 0; k < next[i].edges.size(); ++k) toMake.push_back({i, k});
        }
    }
    for (size_t i = 0; i < old.size(); ++i) {
        if (partnered[i]) continue;
        for (size_t k = 0; k < old[i].edges.size(); ++k) {
            if (old[i].edges[k]) gone.push_back({i, k});
        }
    }
    // Any other edge an old path had may still serve (a loop split in two, paths reordered).
    auto edgeOf = [](const ChainPathRecord& r, size_t k) {
        return std::pair{r.loop[k], r.loop[Next(k, r.loop.size())]};
    };
    if (!toMake.empty() && !gone.empty()) {
        HashIndex byEdge;
        for (size_t g = 0; g < gone.size(); ++g) {
            const auto [a, b] = edgeOf(old[gone[g].path], gone[g].edge);
            byEdge.Add(EdgeKey(a, b), g);
        }
        std::erase_if(toMake, [&](const EdgeRef& t) {
            ChainPathRecord& r = next[t.path];
            // Not a structured binding: clang 14 (the web build) cannot capture one.
            const auto ends = edgeOf(r, t.edge);
            const glm::vec2 a = ends.first, b = ends.second;
            const std::optional<size_t> g = byEdge.Find(EdgeKey(a, b), [&](size_t k) {
                const ChainPathRecord& o = old[gone[k].path];
                const auto [oa, ob] = edgeOf(o, gone[k].edge);
                return o.edges[gone[k].edge] && SamePoint(oa, a) && SamePoint(ob, b);
            });
            if (!g) return false;
            r.edges[t.edge] = std::exchange(old[gone[*g].path].edges[gone[*g].edge], nullptr);
            RewriteGhosts(r.edges[t.edge], r.loop, t.edge);
            return true;
        });
        std::erase_if(gone, [&](const EdgeRef& g) { return !old[g.path].edges[g.edge]; });
    }

    std::vector<b2Fixture*> spare;  // fixtures no edge has now

    // A kept loop's nesting changes only by the edges that went or came: each flips the parity
    // of the samples whose rays it crosses.
    std::vector<std::pair<glm::vec2, glm::vec2>> changed;
    changed.reserve(gone.size() + toMake.size());
    for (const EdgeRef& g : gone) changed.push_back(edgeOf(old[g.path], g.edge));
    for (const EdgeRef& t : toMake) changed.push_back(edgeOf(next[t.path], t.edge));
    std::optional<chain::Bounds> reach;  // of the changed edges: rays outside it cross none
    if (!changed.empty()) {
        reach = chain::Bounds{changed[0].first, changed[0].first};
        for (const auto& [a, b] : changed) {
            for (glm::vec2 p : {a, b}) {
                reach->lo = glm::min(reach->lo, p);
                reach->hi = glm::max(reach->hi, p);
            }
        }
    }
    for (size_t i = 0; i < next.size(); ++i) {
        ChainPathRecord& r = next[i];
        if (fresh[i] || r.loop.empty()) continue;
        for (size_t s = 0; reach && s < r.samples.size(); ++s) {
            const glm::vec2 p = r.samples[s];
            if (p.y < reach->lo.y || p.y > reach->hi.y || p.x > reach->hi.x) continue;
            bool flip = false;
            for (const auto& [a, b] : changed) flip ^= chain::RayCrosses(p, a, b);
            r.sampleOdd[s] ^= flip;
        }
        // Turned round (a loop around it came or went): the same edges the other way.
        if (Orient(r)) {
            for (size_t k = 0; k < r.edges.size(); ++k) {
                spare.push_back(std::exchange(r.edges[k], nullptr));
                toMake.push_back({i, k});
            }
        }
    }

    for (const EdgeRef& g : gone)
        spare.push_back(std::exchange(old[g.path].edges[g.edge], nullptr));
    // A new edge that a spare one's broadphase box still holds takes that fixture over. Past a
    // few thousand pairs to try (a whole outline remade) the rest are simply made.
    constexpr size_t kMostReshapeTries = 4096;
    if (!spare.empty() && toMake.size() * spare.size() <= kMostReshapeTries) {
        std::erase_if(toMake, [&](const EdgeRef& t) {
            ChainPathRecord& r = next[t.path];
            r.edges[t.edge] = TakeSpareFor(m, spare, r.loop, t.edge);
            return r.edges[t.edge] != nullptr;
        });
    }
    // Destroy first: the contacts ended go to limbo and go on silently on the new edges.
    for (b2Fixture* f : spare) {
        if (f) m.DestroyFixture(f);
    }
    if (!toMake.empty()) AddBuckets(m, set, body, next);
    for (const EdgeRef& t : toMake) {
        ChainPathRecord& r = next[t.path];
        b2Body* home = set.buckets.empty() ? body : set.buckets[set.nextBucket];
        if (!set.buckets.empty()) set.nextBucket = Next(set.nextBucket, set.buckets.size());
        r.edges[t.edge] = CreateEdge(m, home, setIndex, r.loop, t.edge, set.material);
    }
    set.paths = std::move(next);
    // The replaced records' lists keep their room for the next update's new paths.
    constexpr size_t kMostSpareRecords = 8;
    for (size_t i = 0; i < old.size() && set.spareRecords.size() < kMostSpareRecords; ++i) {
        if (used[i]) continue;  // moved into the new list
        ChainPathRecord& r = old[i];
        r.input.clear();
        r.loop.clear();
        r.edges.clear();
        set.spareRecords.push_back(std::move(r));
    }
}

void ApplyMaterial(ChainSetRecord& set, b2Body* body, const PhysicsMaterial& mat) {
    for (ChainPathRecord& path : set.paths) {
        for (b2Fixture* f : path.edges) {
            f->SetFriction(mat.friction);
            f->SetRestitution(mat.restitution);
        }
    }
    // Contacts mix their material when made; refresh those of the edges.
    std::vector<b2Body*> homes = set.buckets;
    if (homes.empty()) homes.push_back(body);
    for (b2Body* home : homes) {
        for (b2ContactEdge* e = home->GetContactList(); e; e = e->next) {
            for (b2Fixture* f : {e->contact->GetFixtureA(), e->contact->GetFixtureB()}) {
                if (f->GetBody() == home &&
                    physics_detail::FixtureKindOf(f->GetUserData().pointer) ==
                        FixtureKind::ChainPiece) {
                    e->contact->ResetFriction();
                    e->contact->ResetRestitution();
                }
            }
        }
    }
}

}  // namespace

void PhysicsWorld::Impl::DestroyChainFixtures(ChainSetRecord& set) {
    if (set.buckets.empty()) {
        for (ChainPathRecord& path : set.paths) {
            for (b2Fixture* f : path.edges) DestroyFixture(f);
        }
    }
    for (b2Body* bucket : set.buckets) {
        for (b2Fixture* f = bucket->GetFixtureList(); f; f = f->GetNext()) ++fixturesDestroyed;
        world->DestroyBody(bucket);  // ends the contacts while the set still resolves
        --bucketBodies;
    }
    set.buckets.clear();
    set.nextBucket = 0;
    set.paths.clear();
}

void PhysicsWorld::Impl::RehomeChainSet(ChainSetRecord& set, uint32_t index) {
    const bool bucketed = !set.buckets.empty();
    BodyRecord* body = Body(set.body);
    if (!body || bucketed == (body->body->GetType() == b2_staticBody)) return;
    Paths inputs;
    for (ChainPathRecord& path : set.paths) inputs.push_back(std::move(path.input));
    DestroyChainFixtures(set);
    UpdatePaths(*this, set, index, body->body, inputs);
}

void PhysicsWorld::Impl::EraseChainSet(ChainSetId id, bool detach) {
    ChainSetRecord* set = Chain(id);
    if (!set) return;
    DestroyChainFixtures(*set);
    if (detach) {
        if (BodyRecord* body = Body(set->body)) std::erase(body->chains, id);
    }
    chains.Erase(id.index);
}

ChainSetId PhysicsWorld::SetChainPaths(BodyId bodyId, ChainSetId existing, const Paths& paths,
                                       const std::optional<PhysicsMaterial>& material,
                                       uint64_t user) {
    Impl& m = *impl_;
    if (m.Locked("SetChainPaths")) return existing;
    if (!m.Body(bodyId)) {
        log::Error("PHYSICS: SetChainPaths: the body is gone; no chain set made");
        return {};
    }
    const PhysicsMaterial mat = m.MaterialOr(material);

    ChainSetId id = existing;
    ChainSetRecord* set = m.Chain(existing);
    if (set && !(set->body == bodyId)) {
        m.EraseChainSet(existing, true);
        set = nullptr;
    }
    if (!set) {
        const auto key = m.chains.Insert({});
        id = ChainSetId{key.index, key.generation};
        set = &m.chains.At(key.index);
        set->body = bodyId;
        set->material = mat;
        m.Body(bodyId)->chains.push_back(id);
    }
    b2Body* body = m.Body(bodyId)->body;
    if (!SameBits(set->material, mat)) {
        set->material = mat;
        ApplyMaterial(*set, body, mat);
    }
    UpdatePaths(m, *set, id.index, body, paths);
    set->user = user;
    return id;
}

bool PhysicsWorld::DestroyChainSet(ChainSetId id) {
    if (impl_->Locked("DestroyChainSet")) return false;
    if (!impl_->Chain(id)) return false;
    impl_->EraseChainSet(id, true);
    return true;
}

bool PhysicsWorld::IsValid(ChainSetId id) const {
    return impl_->chains.Find(id.index, id.generation) != nullptr;
}

BodyId PhysicsWorld::GetBody(ChainSetId id) const {
    const ChainSetRecord* set = impl_->chains.Find(id.index, id.generation);
    return set ? set->body : BodyId{};
}

ChainSetInfo PhysicsWorld::GetChainSetInfo(ChainSetId id) const {
    const ChainSetRecord* set = impl_->chains.Find(id.index, id.generation);
    ChainSetInfo info;
    if (!set) return info;
    for (const ChainPathRecord& path : set->paths) {
        info.loops += !path.loop.empty();
        info.pieces += int(path.edges.size());
        info.edges += int(path.loop.size());
    }
    return info;
}

Paths PhysicsWorld::GetChainLoops(ChainSetId id) const {
    const ChainSetRecord* set = impl_->chains.Find(id.index, id.generation);
    Paths loops;
    if (!set) return loops;
    for (const ChainPathRecord& path : set->paths) {
        if (!path.loop.empty()) loops.push_back(path.loop);
    }
    return loops;
}

}  // namespace dd

namespace dd {

std::vector<ChainEdge> PhysicsWorld::GetChainEdges(ChainSetId id) const {
    const ChainSetRecord* set = impl_->chains.Find(id.index, id.generation);
    std::vector<ChainEdge> edges;
    if (!set) return edges;
    for (const ChainPathRecord& path : set->paths) {
        for (b2Fixture* f : path.edges) {
            const auto* e = static_cast<const b2EdgeShape*>(f->GetShape());
            b2AABB box;
            e->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
            edges.push_back({ToGlm(e->m_vertex0), ToGlm(e->m_vertex1), ToGlm(e->m_vertex2),
                             ToGlm(e->m_vertex3), e->m_oneSided,
                             BroadphaseBox(*impl_->world, f).Contains(box)});
        }
    }
    return edges;
}

}  // namespace dd
