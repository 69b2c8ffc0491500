// The engine's tutorial: objects, components and the frame.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/singleton.h"

using namespace dd;

namespace {
// This log outlives every fixture, so SetUp empties it before each test. Tests also clear it
// midway to compare just the calls of the next step.
std::vector<std::string> g_calls;

// Writes "tag.Phase" for each call it gets, so one comparison of g_calls checks both which phases
// ran and how several probes interleave.
struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

// Creates its child from inside Update, in the middle of a frame. The handle tests false while
// empty, so the child is made once and not again as long as it lives.
struct Spawner : Component {
    Ref<Probe> spawned;
    void Update() override {
        if (!spawned) spawned = engine().CreateObject("child")->AddComponent<Probe>("c");
    }
    Engine& engine() { return gameObject().engine(); }
};

// Gives each test a fresh engine. Frame advances 1/60 s, a little less than the 0.02 s fixed step,
// so a frame does not always contain a FixedUpdate.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Engine engine;
    void Frame() { engine.Tick(1.0f / 60); }
};
}  // namespace

TEST_F(EngineTest, LifecycleOrderAndStartBeforeFirstUpdate) {
    GameObject* o = engine.CreateObject("o");
    o->AddComponent<Probe>("a");
    // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the next Tick.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    // Both switches act at once, with no frame between, and coming back repeats OnEnable but not
    // Awake.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(EngineTest, StartRunsBeforeTheFixedStepsOfItsFrame) {
    // A new scene's colliders are built in Start: physics must not step before them.
    struct Stepper : Probe {
        using Probe::Probe;
        void FixedUpdate() override { g_calls.push_back(tag + ".FixedUpdate"); }
    };
    engine.CreateObject("o")->AddComponent<Stepper>("a");
    g_calls.clear();
    // 0.05 s holds two steps of 0.02 s, with 0.01 s left over.
    engine.Tick(0.05f);  // a long first frame: two fixed steps
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.FixedUpdate",
                                                 "a.Update", "a.LateUpdate"}));
}

TEST_F(EngineTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    engine.CreateObject("s")->AddComponent<Spawner>();
    Frame();  // Spawner starts, then creates the probe in its Update
    // The child is awake and enabled as soon as it is added, yet gets neither Update nor
    // LateUpdate in the frame that made it, because its Start has not run.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Start", "c.Update", "c.LateUpdate"}));
}

// Each phase calls only enabled components whose type has that phase, in creation order: one
// switched off and on again comes back in its place, and one switched on by an earlier
// component's Update is called in the same phase when its place comes, but not when it was passed.
TEST_F(EngineTest, UpdatesRunInCreationOrderAcrossDisablingAndReenabling) {
    struct Switcher : Component {
        // Handles rather than pointers, so a probe destroyed in the meantime is skipped. The list
        // is emptied after use, which limits the switching to one Update.
        std::vector<Ref<Probe>> enable;
        void Update() override {
            g_calls.push_back("s.Update");
            for (auto& p : enable)
                if (p) p->SetEnabled(true);
            enable.clear();
        }
    };
    struct Quiet : Component {};  // no phase of its own
    GameObject* o = engine.CreateObject("o");
    auto* a = o->AddComponent<Probe>("a");
    o->AddComponent<Quiet>();
    auto* s = o->AddComponent<Switcher>();
    auto* b = o->AddComponent<Probe>("b");
    Frame();
    g_calls.clear();
    a->SetEnabled(false);
    b->SetEnabled(false);
    Frame();
    // The OnDisable calls come straight from SetEnabled, before the frame. In the frame itself
    // only the Switcher is left with an Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "s.Update"}));
    g_calls.clear();
    s->enable = {a, b};
    Frame();
    // The creation order is a, s, b. When s enables both, the place of a has already passed, so a
    // misses this Update but joins LateUpdate, while b is still ahead and gets both.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"s.Update", "a.OnEnable", "b.OnEnable", "b.Update",
                                                 "a.LateUpdate", "b.LateUpdate"}));
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "s.Update", "b.Update", "a.LateUpdate",
                                                 "b.LateUpdate"}));
}

TEST_F(EngineTest, InactiveObjectAwakesOnFirstActivation) {
    GameObject* o = engine.CreateObject("o");
    o->SetActive(false);
    o->AddComponent<Probe>("a");
    // A component added to an inactive object gets no call at all, not even Awake, until the
    // object is first switched on.
    EXPECT_TRUE(g_calls.empty());
    o->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(EngineTest, DestroyIsDeferredAndHandlesTestFalseAfterwards) {
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child", &parent->transform());
    Ref<Probe> probe = child->AddComponent<Probe>("c");
    ObjectRef childRef = child;
    Frame();
    g_calls.clear();
    // Destroy only marks the object. Its child still gets Update and LateUpdate in the next frame,
    // and the handles stay true until OnDisable and OnDestroy have run at that frame's end.
    engine.Destroy(parent);
    EXPECT_TRUE(probe);
    EXPECT_TRUE(childRef);
    Frame();
    EXPECT_FALSE(probe);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
    // A new object in the freed slot does not revive the old handles.
    engine.CreateObject("again")->AddComponent<Probe>("n");
    EXPECT_FALSE(probe);
    EXPECT_FALSE(childRef);
}

// The tree is a with children b and d, and c under b. The search goes depth first, parent before
// children, giving a, b, c, d; with c inactive the default search gives "abd".
TEST_F(EngineTest, FindInHierarchyOrderSkippingInactive) {
    GameObject* a = engine.CreateObject("a");
    GameObject* b = engine.CreateObject("b", &a->transform());
    GameObject* c = engine.CreateObject("c", &b->transform());
    GameObject* d = engine.CreateObject("d", &a->transform());
    for (GameObject* o : {a, b, c, d}) o->AddComponent<Probe>(o->name());
    c->SetActive(false);
    d->SetTag("Ball");
    auto names = [](std::vector<Probe*> ps) {
        std::string s;
        for (Probe* p : ps) s += p->tag;
        return s;
    };
    EXPECT_EQ(names(a->GetComponentsInChildren<Probe>()), "abd");
    EXPECT_EQ(names(a->GetComponentsInChildren<Probe>(true)), "abcd");
    EXPECT_EQ(names(engine.FindObjectsOfType<Probe>()), "abd");
    EXPECT_EQ(engine.FindWithTag("Ball"), d);
    // The path is relative to the transform it is called on, and it reaches c although c is
    // inactive.
    EXPECT_EQ(a->transform().Find("b/c"), &c->transform());
}

// A find is kept while only other types come and go, and sees every change of its own type:
// added, disabled, its object or an ancestor deactivated, destroyed (a dying component's
// OnDisable already finds its whole object gone).
namespace {
// Starts at -1, a value no count can have, so a Watcher whose OnDisable never ran cannot pass for
// one that saw no probes.
int g_seenWhileDying = -1;
struct Other : Component {};
struct Watcher : Component {
    void OnDisable() override {
        g_seenWhileDying = int(gameObject().engine().FindObjectsOfType<Probe>().size());
    }
};
}  // namespace

TEST_F(EngineTest, KeptFindsSeeEveryChangeOfTheirType) {
    auto count = [&] { return engine.FindObjectsOfType<Probe>().size(); };
    GameObject* root = engine.CreateObject("root");
    GameObject* child = engine.CreateObject("child", &root->transform());
    Probe* p = child->AddComponent<Probe>("p");
    EXPECT_EQ(count(), 1u);
    GameObject* noise = engine.CreateObject("noise");
    noise->AddComponent<Other>();
    // Creating and destroying an object without a Probe must leave the count of probes as it was.
    engine.Destroy(noise);
    Frame();
    EXPECT_EQ(count(), 1u);
    root->AddComponent<Probe>("q");
    EXPECT_EQ(count(), 2u);
    p->SetEnabled(false);
    EXPECT_EQ(count(), 1u);
    // Passing true also counts the disabled probe, so p and q are both found.
    EXPECT_EQ(engine.FindObjectsOfType<Probe>(true).size(), 2u);
    p->SetEnabled(true);
    // The child is itself still active, but an inactive ancestor hides its probe as well, so both
    // drop out and both return.
    root->SetActive(false);
    EXPECT_EQ(count(), 0u);
    root->SetActive(true);
    EXPECT_EQ(count(), 2u);
    GameObject* grandchild = engine.CreateObject("grandchild", &child->transform());
    grandchild->AddComponent<Watcher>();
    grandchild->AddComponent<Probe>("g");
    EXPECT_EQ(count(), 3u);
    engine.Destroy(child);
    // Of p, q and g only q is left. Finds drop a doomed object and its descendants as soon as
    // Destroy is called, even though Update would still reach them in the coming frame.
    EXPECT_EQ(count(), 1u);
    Frame();
    EXPECT_EQ(g_seenWhileDying, 1);
    EXPECT_EQ(count(), 1u);
}

namespace {
// Has two separate counters so that cancelling one method can be told apart from cancelling every
// call of the component.
struct Timer : Component {
    int fired = 0, other = 0;
    void Fire() { ++fired; }
    void Other() { ++other; }
};
}  // namespace

TEST_F(EngineTest, TimedCallsDelayZeroCancelAndDeath) {
    GameObject* o = engine.CreateObject("o");
    Timer* t = o->AddComponent<Timer>();
    t->Invoke(&Timer::Fire, 0);
    EXPECT_EQ(t->fired, 0);  // never in the same frame it was asked for
    Frame();
    EXPECT_EQ(t->fired, 1);

    t->Invoke(&Timer::Fire, 0.1f);
    t->Invoke(&Timer::Fire, 0.2f);
    t->Invoke(&Timer::Other, 0.1f);
    EXPECT_TRUE(t->IsInvoking(&Timer::Fire));
    // Cancels both pending Fire calls, whatever their delay, and leaves Other alone. The 30 frames
    // after it cover 0.5 s, well past both delays, so fired stays at 1 and other reaches 1.
    t->CancelInvoke(&Timer::Fire);
    EXPECT_FALSE(t->IsInvoking(&Timer::Fire));
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(t->fired, 1);
    EXPECT_EQ(t->other, 1);

    t->Invoke(&Timer::Fire, 0.1f);
    engine.Destroy(o);
    Frame();
    // The pending call is dropped with its component and does not wait in the list for its 0.1 s
    // to pass.
    EXPECT_TRUE(engine.timedCalls().empty());
}

TEST_F(EngineTest, TimedCallsFollowScaledTime) {
    Timer* t = engine.CreateObject("o")->AddComponent<Timer>();
    t->Invoke(&Timer::Fire, 0.5f);
    engine.time().timeScale = 0;
    // A whole second of frames passes, but at scale 0 none of it counts towards the delay.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(t->fired, 0);
    engine.time().timeScale = 1;
    // 30 frames make just 0.5 s, where float rounding could fall either way; the 31st puts the
    // time clearly past it.
    for (int i = 0; i < 31; ++i) Frame();
    EXPECT_EQ(t->fired, 1);
}

namespace {
// The log pointer has no default and Run writes through it at once, so it must be set before Run
// is started.
struct Waiter : Component {
    std::vector<std::string>* log;
    Routine Run() {
        log->push_back("begin");
        co_await NextFrame();
        log->push_back("frame");
        co_await WaitForSeconds(0.5f);
        log->push_back("seconds");
        co_await WaitForSecondsRealtime(0.5f);
        log->push_back("realtime");
    }
};
}  // namespace

TEST_F(EngineTest, RoutinesWaitAndDieWithTheirComponentOrDeactivation) {
    std::vector<std::string> log;
    GameObject* o = engine.CreateObject("o");
    Waiter* w = o->AddComponent<Waiter>();
    w->log = &log;
    w->StartRoutine(w->Run());
    // StartRoutine runs the body up to its first co_await before it returns, so "begin" is there
    // without a frame.
    EXPECT_EQ(log, std::vector<std::string>{"begin"});
    Frame();
    EXPECT_EQ(log.size(), 2u);
    for (int i = 0; i < 31; ++i) Frame();
    EXPECT_EQ(log.size(), 3u);

    // Deactivation stops it.
    log.clear();
    // The first routine is still in its last wait here, so the deactivation has two routines to
    // stop. Switching the object on again does not revive them.
    w->StartRoutine(w->Run());
    o->SetActive(false);
    o->SetActive(true);
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(log, std::vector<std::string>{"begin"});

    // Destruction (at the end of the frame) stops it too; the sanitizer build checks nothing
    // dangles.
    log.clear();
    w->StartRoutine(w->Run());
    engine.Destroy(o);
    for (int i = 0; i < 100; ++i) Frame();
    // The object lives to the end of the next frame, so the routine is resumed once more and logs
    // "frame", then dies during its wait for seconds.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "frame"}));
}

TEST_F(EngineTest, FixedStepsFromAnAccumulatorWithACap) {
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    Counter* c = engine.CreateObject("o")->AddComponent<Counter>();
    Frame();  // starts
    c->steps = 0;
    for (int i = 0; i < 60; ++i) Frame();
    // The margin of one allows for time carried over in the accumulator and for rounding.
    EXPECT_NEAR(c->steps, 50, 1);  // 1 s at 0.02 s
    c->steps = 0;
    // Without a limit, 5 s would ask for 250 steps in a single frame.
    engine.Tick(5.0f);  // a stall: clamped, and at most 8 steps
    EXPECT_LE(c->steps, 8);
}

namespace {
// Counts the calls of OnSingletonAwake, which shows whether an instance was accepted: 1 for the
// holder, 0 for the refused one.
struct Keeper : Singleton<Keeper> {
    int work = 0;
    void OnSingletonAwake() override { ++work; }
};
}  // namespace

TEST_F(EngineTest, SingletonRefusesASecondInstance) {
    std::vector<std::string> lines;
    log::SetSink([&](log::Level, std::string_view t) { lines.emplace_back(t); });
    Keeper* first = engine.CreateObject("a")->AddComponent<Keeper>();
    Keeper* second = engine.CreateObject("b")->AddComponent<Keeper>();
    // The sink refers to the local lines, so it is taken out before the test can return.
    log::SetSink(nullptr);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(first->work, 1);
    EXPECT_EQ(second->work, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[Singleton] Trying to instantiate a second instance of a singleton class");
    // Once the holder is gone there is no instance, although the refused component still exists;
    // it does not move up.
    engine.Destroy(&first->gameObject());
    Frame();
    EXPECT_FALSE(Keeper::IsInitialized());
}

TEST_F(EngineTest, MainThreadQueueRunsPostsFromOtherThreadsInTheNextFrame) {
    int ran = 0;
    // Posting only queues the increment. Frame runs it on the test's own thread, so ran can be a
    // plain int, and the join below makes sure the post is in before the frame.
    auto post = [q = engine.sharedQueue(), &ran] { q->Post([&ran] { ++ran; }); };
#ifdef __EMSCRIPTEN__
    post();  // the web build has one thread; the queue still holds posts for the next frame
#else
    std::thread(post).join();
#endif
    EXPECT_EQ(ran, 0);
    Frame();
    EXPECT_EQ(ran, 1);
}
