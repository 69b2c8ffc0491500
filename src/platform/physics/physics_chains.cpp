// PhysicsWorld: chain sets, the polygon collider made of outline paths.
//
// Recreating chain fixtures is the dearest thing a digging frame does (each edge is a
// broadphase proxy, and the step after pays for the new pairs), so an update costs what changed:
// a path equal to one of last time (bit for bit, wherever it sits in the list) keeps its cleaned
// loop and its fixtures; only new paths are cleaned and split, and their pieces are matched
// against the pieces of the paths that went away, so a bite out of a long outline recreates
// only the pieces near it. Nesting (which winding each loop needs) is decided afresh for new
// paths only; a kept path's is updated by the changed pieces its sample rays cross.
#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "platform/core/log.h"
#include "platform/physics/chain_paths.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"

namespace dd {

using physics_detail::Finite;
using physics_detail::ToB2;
using physics_detail::ToGlm;
namespace {

using physics_detail::BodyRecord;
using physics_detail::ChainPathRecord;
using physics_detail::ChainPieceRecord;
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

// Tells paths apart cheaply (length and end points); SameBits decides.
uint64_t QuickKey(const Path& path) {
    uint64_t h = 0xcbf29ce484222325ull ^ path.size();
    if (path.empty()) return h;
    for (glm::vec2 p : {path.front(), path.back()}) {
        uint64_t bits;
        std::memcpy(&bits, &p, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    return h;
}

// Hash to slot, sorted once filled: cheaper than a node-based map for the few hundred entries
// an update looks up.
class HashIndex {
public:
    void Add(uint64_t hash, size_t slot) {
        entries_.emplace_back(hash, slot);
        sorted_ = false;
    }
    // The first slot of this hash that `accept` takes, or none.
    template <class Accept>
    std::optional<size_t> Find(uint64_t hash, Accept&& accept) {
        if (!sorted_) std::sort(entries_.begin(), entries_.end());
        sorted_ = true;
        auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair{hash, size_t(0)});
        for (; it != entries_.end() && it->first == hash; ++it) {
            if (accept(it->second)) return it->second;
        }
        return std::nullopt;
    }

private:
    std::vector<std::pair<uint64_t, size_t>> entries_;
    bool sorted_ = true;
};

b2Fixture* CreatePiece(PhysicsWorld::Impl& m, b2Body* body, uint32_t setIndex,
                       const chain::Piece& piece, const PhysicsMaterial& mat) {
    std::vector<b2Vec2> verts;
    verts.reserve(piece.points.size());
    for (glm::vec2 p : piece.points) verts.push_back(ToB2(p));
    b2ChainShape shape;
    if (piece.closed) {
        shape.CreateLoop(verts.data(), int32(verts.size()));
    } else {
        shape.CreateChain(verts.data(), int32(verts.size()), ToB2(piece.prev), ToB2(piece.next));
    }
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.friction = mat.friction;
    fd.restitution = mat.restitution;
    fd.density = 0.0f;  // chains have no mass; 0 also spares a mass update per piece
    fd.userData.pointer = EncodeFixture(FixtureKind::ChainPiece, setIndex);
    return m.CreateFixture(body, fd);
}

// Carries over the records of paths given again; the rest start fresh, cleaned but unsplit.
// Returns which records are fresh.
std::vector<bool> TakeOverPaths(std::vector<ChainPathRecord>& old,
                                std::vector<ChainPathRecord>& next, const Paths& paths,
                                float minDistance) {
    std::vector<bool> used(old.size(), false), fresh(paths.size(), true);
    for (size_t i = 0; i < paths.size() && i < old.size(); ++i) {  // the usual case: in place
        if (SameBits(old[i].input, paths[i])) {
            next[i] = std::move(old[i]);
            old[i].pieces.clear();  // moved out; make sure none is pooled twice
            used[i] = true;
            fresh[i] = false;
        }
    }
    HashIndex byKey;  // moved in the list: a path was added
    for (size_t i = 0; i < old.size(); ++i) {
        if (!used[i]) byKey.Add(QuickKey(old[i].input), i);
    }
    chain::CleanReport report;
    int skipped = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!fresh[i]) continue;
        const std::optional<size_t> same = byKey.Find(QuickKey(paths[i]), [&](size_t k) {
            return !used[k] && SameBits(old[k].input, paths[i]);
        });
        if (same) {
            next[i] = std::move(old[*same]);
            old[*same].pieces.clear();
            used[*same] = true;
            fresh[i] = false;
        }
        if (!fresh[i]) continue;
        ChainPathRecord& r = next[i];
        r.input = paths[i];
        r.loop = chain::CleanLoop(paths[i], minDistance, &report);
        r.area = chain::SignedArea(r.loop);
        skipped += r.loop.empty();
        if (!r.loop.empty()) {
            r.bounds = chain::BoundsOf(r.loop);
            r.samples = chain::NestingSamples(r.loop);
        }
    }
    if (report.nonFinite > 0) {
        log::Warn("PHYSICS: SetChainPaths: dropped ", report.nonFinite, " non-finite points");
    }
    if (skipped > 0) {
        log::Debug("PHYSICS: SetChainPaths: skipped ", skipped,
                   " paths left without area after cleaning");
    }
    return fresh;
}

// Winds the loop counter-clockwise exactly when it is not a hole; true when it was turned.
bool Orient(ChainPathRecord& r) {
    if ((r.area > 0.0) != chain::OddByVotes(r.sampleOdd)) return false;
    std::reverse(r.loop.begin(), r.loop.end());
    r.area = -r.area;
    return true;
}

void UpdatePaths(PhysicsWorld::Impl& m, ChainSetRecord& set, uint32_t setIndex, b2Body* body,
                 const Paths& paths) {
    bool same = set.paths.size() == paths.size();
    for (size_t i = 0; same && i < paths.size(); ++i) same = SameBits(set.paths[i].input, paths[i]);
    if (same) return;  // the common frame: nothing dug here

    std::vector<ChainPathRecord> old = std::move(set.paths);
    std::vector<ChainPathRecord> next(paths.size());
    const std::vector<bool> fresh =
        TakeOverPaths(old, next, paths, m.settings.pathMinPointDistance);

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

    // Pieces of paths gone or changed may still serve the new ones.
    std::vector<ChainPieceRecord> pool;
    HashIndex byHash;
    std::vector<bool> reused;
    auto toPool = [&](ChainPathRecord& r) {
        for (ChainPieceRecord& p : r.pieces) {
            byHash.Add(p.piece.hash, pool.size());
            pool.push_back(std::move(p));
            reused.push_back(false);
        }
        r.pieces.clear();
    };
    for (ChainPathRecord& r : old) toPool(r);  // those taken over were moved out, pieces and all

    struct ToMake {
        size_t path, slot;
    };
    std::vector<ToMake> toMake;
    auto splitAndMatch = [&](size_t i) {
        std::vector<chain::Piece> pieces = chain::SplitLoop(next[i].loop);
        next[i].pieces.reserve(pieces.size());
        for (chain::Piece& piece : pieces) {
            ChainPieceRecord record{std::move(piece), nullptr};
            const std::optional<size_t> same = byHash.Find(record.piece.hash, [&](size_t k) {
                return !reused[k] && pool[k].piece.SameAs(record.piece);
            });
            if (same) {
                reused[*same] = true;
                record.fixture = pool[*same].fixture;
            }
            if (!record.fixture) toMake.push_back({i, next[i].pieces.size()});
            next[i].pieces.push_back(std::move(record));
        }
    };
    for (size_t i = 0; i < next.size(); ++i) {
        if (fresh[i] && !next[i].loop.empty()) splitAndMatch(i);
    }

    // A kept loop's nesting changes only by the edges that went or came: pieces left in the pool
    // and pieces to make. Each flips the parity of the samples whose rays it crosses.
    std::vector<std::pair<const chain::Piece*, chain::Bounds>> changed;
    for (size_t k = 0; k < pool.size(); ++k) {
        if (!reused[k]) changed.emplace_back(&pool[k].piece, chain::BoundsOf(pool[k].piece.points));
    }
    for (const ToMake& t : toMake) {
        const chain::Piece& piece = next[t.path].pieces[t.slot].piece;
        changed.emplace_back(&piece, chain::BoundsOf(piece.points));
    }
    std::vector<size_t> turned;
    for (size_t i = 0; i < next.size(); ++i) {
        ChainPathRecord& r = next[i];
        if (fresh[i] || r.loop.empty()) continue;
        for (size_t s = 0; s < r.samples.size(); ++s) {
            const glm::vec2 p = r.samples[s];
            for (const auto& [piece, b] : changed) {
                if (p.y >= b.lo.y && p.y <= b.hi.y && p.x <= b.hi.x) {
                    r.sampleOdd[s] ^= chain::CrossingParity(p, piece->points, piece->closed);
                }
            }
        }
        if (Orient(r)) turned.push_back(i);
    }
    // Turned round (a loop around it came or went): same edges, other pieces.
    for (size_t i : turned) toPool(next[i]);
    for (size_t i : turned) splitAndMatch(i);

    // Destroy first: the contacts ended go to limbo and go on silently on the new pieces.
    for (size_t i = 0; i < pool.size(); ++i) {
        if (!reused[i]) m.DestroyFixture(pool[i].fixture);
    }
    for (const ToMake& t : toMake) {
        ChainPieceRecord& r = next[t.path].pieces[t.slot];
        r.fixture = CreatePiece(m, body, setIndex, r.piece, set.material);
    }
    set.paths = std::move(next);
}

void ApplyMaterial(ChainSetRecord& set, b2Body* body, const PhysicsMaterial& mat) {
    for (ChainPathRecord& path : set.paths) {
        for (ChainPieceRecord& p : path.pieces) {
            p.fixture->SetFriction(mat.friction);
            p.fixture->SetRestitution(mat.restitution);
        }
    }
    // Contacts mix their material when made; refresh those of chain pieces on this body.
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        for (b2Fixture* f : {e->contact->GetFixtureA(), e->contact->GetFixtureB()}) {
            if (f->GetBody() == body && physics_detail::FixtureKindOf(f->GetUserData().pointer) ==
                                            FixtureKind::ChainPiece) {
                e->contact->ResetFriction();
                e->contact->ResetRestitution();
            }
        }
    }
}

}  // namespace

void PhysicsWorld::Impl::DestroyChainFixtures(ChainSetRecord& set) {
    for (ChainPathRecord& path : set.paths) {
        for (ChainPieceRecord& p : path.pieces) DestroyFixture(p.fixture);
    }
    set.paths.clear();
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
        info.pieces += int(path.pieces.size());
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
