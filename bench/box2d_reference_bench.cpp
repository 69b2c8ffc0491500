// The yardstick of frame_bench's busy frame: a bare Box2D world of the same bodies stepped the
// same way. The busy level (busy_level.h) is played once untimed while every step of its world is
// watched; what changed between steps (bodies made and gone, edge fixtures made and gone, ghost
// vertices rewritten, velocities, poses and sleep set from outside) is kept as plain Box2D calls,
// and the benchmark makes those calls on a world of its own and steps it with the same time step
// and iterations, frame by frame, nothing of the game in between (no contact listener either).
//
//   BM_Box2DBare       Box2D as it ships (box2d_stand_ins.cpp hands everything to the library)
//   BM_Box2DStandIns   Box2D with the stand-ins the game runs with
//
// This program also holds BM_BusyFrame (frame_bench.cpp), so that one run with
// --benchmark_enable_random_interleaving=true measures the frame and its yardsticks in turn.
// Counters: median_us and p99_us of the frames as frame_bench has them, contacts the mean
// contact count over the steps (the game's, and the replay's own), edges_made per frame.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <dlfcn.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

#include "bench_check.h"
#include "busy_level.h"
#include "frame_timing.h"
#include "platform/physics/physics_world_impl.h"

namespace {

b2World* steppedWorld = nullptr;  // the last world that stepped
class Recorder;
Recorder* recorder = nullptr;

using ShapeCopy = std::variant<b2CircleShape, b2EdgeShape, b2PolygonShape>;

struct FixtureCopy {
    ShapeCopy shape;
    float friction = 0, restitution = 0, restitutionThreshold = 0, density = 0;
    bool sensor = false;
    b2Filter filter;

    static bool Of(const b2Fixture& f, FixtureCopy& out) {
        switch (f.GetType()) {
            case b2Shape::e_circle:
                out.shape = *static_cast<const b2CircleShape*>(f.GetShape());
                break;
            case b2Shape::e_edge:
                out.shape = *static_cast<const b2EdgeShape*>(f.GetShape());
                break;
            case b2Shape::e_polygon:
                out.shape = *static_cast<const b2PolygonShape*>(f.GetShape());
                break;
            default:
                return false;  // chains: the game makes none
        }
        out.friction = f.GetFriction();
        out.restitution = f.GetRestitution();
        out.restitutionThreshold = f.GetRestitutionThreshold();
        out.density = f.GetDensity();
        out.sensor = f.IsSensor();
        out.filter = f.GetFilterData();
        return true;
    }

    b2Fixture* Make(b2Body* body) const {
        b2FixtureDef def;
        def.shape = std::visit([](const auto& s) -> const b2Shape* { return &s; }, shape);
        def.friction = friction;
        def.restitution = restitution;
        def.restitutionThreshold = restitutionThreshold;
        def.density = density;
        def.isSensor = sensor;
        def.filter = filter;
        return body->CreateFixture(&def);
    }
};

struct BodyCopy {
    int index = 0;
    b2BodyDef def;
    std::vector<FixtureCopy> fixtures;  // all but its edges, which come as edge changes
};

// What the game did to a body between two steps, from outside the step.
struct BodySet {
    int body = 0;
    b2Vec2 position;
    float angle = 0;
    b2Vec2 velocity;
    float spin = 0;
    bool awake = false;
    bool pose = false;  // set position and angle too
};

struct NewEdge {
    int body = 0, fixture = 0;
    FixtureCopy copy;
};

struct Ghosts {
    int fixture = 0;
    b2Vec2 v0, v3;
};

struct Reshape {
    int fixture = 0;
    b2EdgeShape shape;
};

// Box2D keeps a fixture's proxies to itself; a member pointer formed in a class derived from it
// reads them.
struct Proxies : b2Fixture {
    static b2FixtureProxy& First(b2Fixture* fixture) {
        return (fixture->*(&Proxies::m_proxies))[0];
    }
};

// The calls before one step, and the step.
struct StepRecord {
    int frame = 0;  // the benchmark iteration (game frame) it belongs to
    float dt = 0;
    int velocityIterations = 0, positionIterations = 0;
    std::vector<int> bodiesGone, edgesGone;
    std::vector<BodyCopy> bodiesNew;
    std::vector<NewEdge> edgesNew;
    std::vector<Ghosts> ghosts;
    std::vector<Reshape> reshapes;
    std::vector<BodySet> sets;
    int contacts = 0;  // the game world's count at the step
};

// Follows one world from step to step, as Box2D calls.
class Recorder {
public:
    std::vector<StepRecord> steps;  // steps[0] holds the world as found, with no step
    int frame = -1;

    explicit Recorder(b2World& world) : world_(world) { Sync(-1, 0, 0, 0); }

    void BeforeStep(b2World& world, float dt, int vi, int pi) {
        if (&world == &world_) Sync(frame, dt, vi, pi);
    }

    // The calls of a frame's end, made before the next frame (a frame with no step cuts too).
    void EndFrame() { Sync(frame, 0, 0, 0); }

    void AfterStep(b2World& world) {
        if (&world != &world_) return;
        for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) Remember(*b, bodies_[b]);
    }

    bool unsupported = false;  // a shape this replay cannot copy

private:
    struct Edge {
        int fixture;
        b2EdgeShape shape;
        bool seen;
    };
    struct Tracked {
        int index = -1;
        bool seen = false;
        b2Vec2 position{0, 0}, velocity{0, 0};
        float angle = 0, spin = 0;
        bool awake = false;
        std::unordered_map<const b2Fixture*, Edge> edges;
    };

    static void Remember(const b2Body& b, Tracked& t) {
        t.position = b.GetPosition();
        t.angle = b.GetAngle();
        t.velocity = b.GetLinearVelocity();
        t.spin = b.GetAngularVelocity();
        t.awake = b.IsAwake();
    }

    void Sync(int frame, float dt, int vi, int pi) {
        StepRecord r;
        r.frame = frame;
        r.dt = dt;
        r.velocityIterations = vi;
        r.positionIterations = pi;
        r.contacts = world_.GetContactCount();
        for (auto& [body, t] : bodies_) t.seen = false;
        for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) {
            Tracked& t = bodies_[b];
            t.seen = true;
            if (t.index < 0) {
                t.index = nextBody_++;
                BodyCopy copy;
                copy.index = t.index;
                b2BodyDef& d = copy.def;
                d.type = b->GetType();
                d.position = b->GetPosition();
                d.angle = b->GetAngle();
                d.linearVelocity = b->GetLinearVelocity();
                d.angularVelocity = b->GetAngularVelocity();
                d.linearDamping = b->GetLinearDamping();
                d.angularDamping = b->GetAngularDamping();
                d.allowSleep = b->IsSleepingAllowed();
                d.awake = b->IsAwake();
                d.fixedRotation = b->IsFixedRotation();
                d.bullet = b->IsBullet();
                d.enabled = b->IsEnabled();
                d.gravityScale = b->GetGravityScale();
                for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                    if (f->GetType() == b2Shape::e_edge) continue;
                    FixtureCopy c;
                    if (FixtureCopy::Of(*f, c)) {
                        copy.fixtures.push_back(c);
                    } else {
                        unsupported = true;
                    }
                }
                r.bodiesNew.push_back(std::move(copy));
            } else if (b->GetType() != b2_staticBody) {
                const bool pose = b->GetPosition() != t.position || b->GetAngle() != t.angle;
                if (pose || b->GetLinearVelocity() != t.velocity ||
                    b->GetAngularVelocity() != t.spin || b->IsAwake() != t.awake) {
                    r.sets.push_back({t.index, b->GetPosition(), b->GetAngle(),
                                      b->GetLinearVelocity(), b->GetAngularVelocity(), b->IsAwake(),
                                      pose});
                }
            }
            Remember(*b, t);
            SyncEdges(*b, t, r);
        }
        for (auto it = bodies_.begin(); it != bodies_.end();) {
            if (it->second.seen) {
                ++it;
                continue;
            }
            r.bodiesGone.push_back(it->second.index);  // its edges go with it
            it = bodies_.erase(it);
        }
        steps.push_back(std::move(r));
    }

    // An edge fixture is followed by its address: one whose end points changed while its
    // broadphase box stayed as it was got new points in place (the game's spare edges); one
    // with a box fresh around it was destroyed and made again there (Box2D reuses the memory).
    void SyncEdges(const b2Body& b, Tracked& t, StepRecord& r) {
        for (auto& [fixture, e] : t.edges) e.seen = false;
        for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
            if (f->GetType() != b2Shape::e_edge) continue;
            const auto& s = *static_cast<const b2EdgeShape*>(f->GetShape());
            auto known = t.edges.find(f);
            if (known != t.edges.end()) {
                Edge& e = known->second;
                e.seen = true;
                const bool ends =
                    e.shape.m_vertex1 != s.m_vertex1 || e.shape.m_vertex2 != s.m_vertex2;
                if (!ends) {
                    if (e.shape.m_vertex0 != s.m_vertex0 || e.shape.m_vertex3 != s.m_vertex3) {
                        r.ghosts.push_back({e.fixture, s.m_vertex0, s.m_vertex3});
                    }
                    e.shape = s;
                    continue;
                }
                if (!FreshBox(*f)) {
                    r.reshapes.push_back({e.fixture, s});
                    e.shape = s;
                    continue;
                }
                r.edgesGone.push_back(e.fixture);
                t.edges.erase(known);
            }
            NewEdge n{t.index, nextFixture_++, {}};
            FixtureCopy::Of(*f, n.copy);
            t.edges.insert({f, {n.fixture, s, true}});
            r.edgesNew.push_back(std::move(n));
        }
        for (auto it = t.edges.begin(); it != t.edges.end();) {
            if (it->second.seen) {
                ++it;
                continue;
            }
            r.edgesGone.push_back(it->second.fixture);
            it = t.edges.erase(it);
        }
    }

    // Whether the fixture's broadphase box is the one a new proxy of it gets.
    bool FreshBox(const b2Fixture& f) const {
        b2AABB box;
        f.GetShape()->ComputeAABB(&box, f.GetBody()->GetTransform(), 0);
        const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
        const b2AABB& fat = world_.GetContactManager().m_broadPhase.GetFatAABB(
            Proxies::First(const_cast<b2Fixture*>(&f)).proxyId);
        return fat.lowerBound == box.lowerBound - r && fat.upperBound == box.upperBound + r;
    }

    b2World& world_;
    std::unordered_map<const b2Body*, Tracked> bodies_;
    int nextBody_ = 0, nextFixture_ = 0;
};

// The recorded calls made on a world of its own.
class Replay {
public:
    explicit Replay(b2Vec2 gravity) : world_(gravity) {}

    void Apply(const StepRecord& r) {
        for (int f : r.edgesGone) {
            fixtures_[size_t(f)]->GetBody()->DestroyFixture(fixtures_[size_t(f)]);
            fixtures_[size_t(f)] = nullptr;
        }
        for (int b : r.bodiesGone) {
            world_.DestroyBody(bodies_[size_t(b)]);
            bodies_[size_t(b)] = nullptr;
        }
        for (const BodyCopy& c : r.bodiesNew) {
            if (bodies_.size() <= size_t(c.index)) bodies_.resize(size_t(c.index) + 1);
            b2Body* body = world_.CreateBody(&c.def);
            for (const FixtureCopy& f : c.fixtures) f.Make(body);
            bodies_[size_t(c.index)] = body;
        }
        for (const NewEdge& e : r.edgesNew) {
            if (fixtures_.size() <= size_t(e.fixture)) fixtures_.resize(size_t(e.fixture) + 1);
            fixtures_[size_t(e.fixture)] = e.copy.Make(bodies_[size_t(e.body)]);
        }
        for (const Ghosts& g : r.ghosts) {
            auto* edge = static_cast<b2EdgeShape*>(fixtures_[size_t(g.fixture)]->GetShape());
            edge->m_vertex0 = g.v0;
            edge->m_vertex3 = g.v3;
        }
        for (const Reshape& e : r.reshapes) {
            b2Fixture*& f = fixtures_[size_t(e.fixture)];
            b2AABB box;
            e.shape.ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
            if (world_.GetContactManager()
                    .m_broadPhase.GetFatAABB(Proxies::First(f).proxyId)
                    .Contains(box)) {
                *static_cast<b2EdgeShape*>(f->GetShape()) = e.shape;
                Proxies::First(f).aabb = box;
            } else {  // its box here is not the game's (made from the shape it had at the start)
                b2Body* body = f->GetBody();
                FixtureCopy copy;
                FixtureCopy::Of(*f, copy);
                copy.shape = e.shape;
                body->DestroyFixture(f);
                f = copy.Make(body);
                ++remade_;
            }
        }
        for (const BodySet& s : r.sets) {
            b2Body* b = bodies_[size_t(s.body)];
            if (s.pose) b->SetTransform(s.position, s.angle);
            b->SetLinearVelocity(s.velocity);
            b->SetAngularVelocity(s.spin);
            b->SetAwake(s.awake);
        }
        if (r.dt > 0) {
            world_.Step(r.dt, r.velocityIterations, r.positionIterations);
            contacts_ += world_.GetContactCount();
            ++steps_;
        }
    }

    double MeanContacts() const { return steps_ ? double(contacts_) / double(steps_) : 0.0; }
    int64_t Remade() const { return remade_; }

private:
    b2World world_;
    std::vector<b2Body*> bodies_;
    std::vector<b2Fixture*> fixtures_;
    int64_t contacts_ = 0, steps_ = 0;
    int64_t remade_ = 0;  // reshapes made as a new fixture
};

// The busy level's run, watched: the world as the timing starts, and each frame's steps.
struct Recording {
    b2Vec2 gravity;
    std::vector<StepRecord> steps;
    int cut = 0;
    bool unsupported = false;
};

Recording Record(int balls) {
    bench::BusyLevel level(balls);
    std::vector<Cutter*> cutters = level.engine.FindObjectsOfType<Cutter>();
    if (!steppedWorld || cutters.size() != 1) return {};
    Recorder watch(*steppedWorld);
    recorder = &watch;
    int cut = 0;
    for (watch.frame = 0; watch.frame < bench::kBusyFrames; ++watch.frame) {
        level.engine.Tick(1.0f / 60.0f);
        watch.EndFrame();
        cut += cutters.front()->cutSand;
    }
    recorder = nullptr;
    return {steppedWorld->GetGravity(), std::move(watch.steps), cut, watch.unsupported};
}

void BM_Box2D(benchmark::State& state, bool bare) {
    const Recording rec = Record(int(state.range(0)));
    if (!bench::Check(state, !rec.steps.empty(), "the busy level's world was not seen") ||
        !bench::Check(state, !rec.unsupported, "the level has a shape the replay cannot copy") ||
        !bench::Check(state, rec.cut > 0, "no recorded frame cut sand: the finger never dug")) {
        return;
    }
    dd::physics_detail::UseLibraryAlone(bare);
    Replay replay(rec.gravity);
    replay.Apply(rec.steps.front());  // the world as the timing starts
    size_t next = 1;
    std::vector<double> frames;
    frames.reserve(bench::kBusyFrames);
    int64_t edgesMade = 0, reshaped = 0, gameContacts = 0, gameSteps = 0;
    for (int frame = 0; auto _ : state) {
        const size_t first = next;
        const auto start = std::chrono::steady_clock::now();
        for (; next < rec.steps.size() && rec.steps[next].frame == frame; ++next) {
            replay.Apply(rec.steps[next]);
        }
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        for (size_t i = first; i < next; ++i) {
            edgesMade += int64_t(rec.steps[i].edgesNew.size());
            reshaped += int64_t(rec.steps[i].reshapes.size());
            if (rec.steps[i].dt > 0) {
                gameContacts += rec.steps[i].contacts;
                ++gameSteps;
            }
        }
        ++frame;
    }
    dd::physics_detail::UseLibraryAlone(false);
    state.counters["median_us"] = bench::Percentile(frames, 0.5);
    state.counters["p99_us"] = bench::Percentile(frames, 0.99);
    state.counters["contacts"] = replay.MeanContacts();
    state.counters["game_contacts"] = gameSteps ? double(gameContacts) / double(gameSteps) : 0.0;
    state.counters["edges_made"] = double(edgesMade) / double(frames.size());
    state.counters["reshaped"] = double(reshaped) / double(frames.size());
    state.counters["remade"] = double(replay.Remade()) / double(frames.size());
    state.counters["frames_cut"] = rec.cut;
}

void BM_Box2DBare(benchmark::State& state) {
    BM_Box2D(state, true);
}
void BM_Box2DStandIns(benchmark::State& state) {
    BM_Box2D(state, false);
}

BENCHMARK(BM_Box2DBare)->Apply(bench::BusyRuns);
BENCHMARK(BM_Box2DStandIns)->Apply(bench::BusyRuns);

}  // namespace

// Every step of every world in this program comes through here: the recorder sees the busy
// level's world before and after each of its steps.
void b2World::Step(float dt, int velocityIterations, int positionIterations) {
    using Fn = void (*)(b2World*, float, int, int);
    static const Fn library = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "_ZN7b2World4StepEfii"));
    steppedWorld = this;
    if (recorder) recorder->BeforeStep(*this, dt, velocityIterations, positionIterations);
    library(this, dt, velocityIterations, positionIterations);
    if (recorder) recorder->AfterStep(*this);
}
