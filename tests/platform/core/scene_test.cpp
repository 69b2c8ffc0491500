/*
 * Runs an engine frame by frame and checks how its scene manager replaces one scene with another:
 * at once, at the end of a frame, or in the background. Scenes come from a map of builder
 * functions, so asking for a name that isn't in the map is how a failed load is provoked. The
 * fixture registers two scenes that each create one object with its own name, and tests look those
 * names up to see which scene is present.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/singleton.h"

using namespace dd;

namespace {
// Scenes written in code: each builds its objects.
class CodeScenes : public SceneSource {
public:
    std::map<std::string, std::function<void(Engine&)>> scenes;
    int prepared = 0;
    std::unique_ptr<PreparedScene> Prepare(const std::string& name, std::string& error) override {
        auto it = scenes.find(name);
        if (it == scenes.end()) {
            error = "no such scene";
            return nullptr;
        }
        ++prepared;
        struct P : PreparedScene {
            std::function<void(Engine&)> build;
            void Instantiate(Engine& e) override { build(e); }
        };
        auto p = std::make_unique<P>();
        // Copies the builder, so the prepared scene doesn't depend on the map entry staying
        // unchanged until it is instantiated.
        p->build = it->second;
        return p;
    }
};

struct Marker : Component {
    // Static, so the count outlives the components it counts; SetUp zeroes it because tests in one
    // process share it.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};
}  // namespace

class SceneTest : public ::testing::Test {
protected:
    Engine engine;
    CodeScenes source;
    void SetUp() override {
        Marker::destroyed = 0;
        source.scenes["A"] = [](Engine& e) { e.CreateObject("a")->AddComponent<Marker>(); };
        source.scenes["B"] = [](Engine& e) { e.CreateObject("b")->AddComponent<Marker>(); };
        engine.scenes().SetSource(&source);
        // Position gives the build index: A is 0 and B is 1, so LoadScene(1) means B.
        engine.scenes().SetBuildList({"A", "B"});
    }
    void Frame() { engine.Tick(1.0f / 60); }
};

TEST_F(SceneTest, SwitchAtEndOfFrameKeepsSurvivorsAndRaisesLoaded) {
    std::string error;
    ASSERT_TRUE(engine.scenes().LoadSceneNow("A", error));
    GameObject* keeper = engine.CreateObject("keeper");
    keeper->AddComponent<DontDestroyOnLoad>();
    // Has no DontDestroyOnLoad of its own; it must survive through its parent.
    GameObject* keptChild = engine.CreateObject("kept child", &keeper->transform());
    std::vector<std::pair<std::string, int>> loaded;
    // Added after A has loaded, so only B's load is recorded.
    engine.scenes().sceneLoaded.Add([&](Scene s) { loaded.emplace_back(s.name, s.buildIndex); });

    engine.scenes().LoadScene(1);
    EXPECT_NE(engine.Find("a"), nullptr);  // still there until the frame ends
    Frame();
    EXPECT_EQ(engine.Find("a"), nullptr);
    EXPECT_NE(engine.Find("b"), nullptr);
    EXPECT_EQ(engine.Find("keeper"), keeper);
    EXPECT_EQ(engine.Find("kept child"), keptChild);
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_EQ(loaded, (std::vector<std::pair<std::string, int>>{{"B", 1}}));
    EXPECT_EQ(engine.scenes().GetActiveScene().name, "B");
}

TEST_F(SceneTest, AsyncLoadReportsProgressOverSeveralFrames) {
    auto op = engine.scenes().LoadSceneAsync("B");
    std::vector<float> progress;
    // The cap of 20 frames turns a load that never finishes into a failed assertion instead of a
    // hang.
    while (!op->isDone && progress.size() < 20) {
        Frame();
        progress.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_NE(engine.Find("b"), nullptr);
}

TEST_F(SceneTest, ABackgroundLoadThatAnotherLoadReplacesEnds) {
    using Replace = std::function<void(SceneManager&)>;
    const std::pair<const char*, Replace> cases[] = {
        {"async", [](SceneManager& s) { s.LoadSceneAsync("A"); }},
        {"direct", [](SceneManager& s) { s.LoadScene("A"); }},
        {"now",
         [](SceneManager& s) {
             std::string error;
             s.LoadSceneNow("A", error);
         }},
    };
    // The cases share one engine, so the second and third begin with A already active.
    for (const auto& [how, replace] : cases) {
        auto op = engine.scenes().LoadSceneAsync("B");
        Frame();
        ASSERT_FALSE(op->isDone) << how;
        replace(engine.scenes());
        for (int i = 0; i < 10; ++i) Frame();
        // A replaced load must end as both done and failed, so code polling isDone doesn't wait
        // forever.
        EXPECT_TRUE(op->isDone) << how;
        EXPECT_TRUE(op->failed) << how;
        EXPECT_EQ(engine.scenes().GetActiveScene().name, "A") << how;
        EXPECT_EQ(engine.Find("b"), nullptr) << how;
    }
}

TEST_F(SceneTest, ABrokenSceneKeepsTheCurrentOneAndSaysWhy) {
    std::string error;
    ASSERT_TRUE(engine.scenes().LoadSceneNow("A", error));
    std::vector<std::string> failed;
    engine.scenes().sceneLoadFailed.Add([&](const std::string& name, const std::string& why) {
        failed.push_back(name + ": " + why);
    });
    engine.scenes().LoadScene("missing");
    Frame();
    EXPECT_NE(engine.Find("a"), nullptr);
    // A deferred load reports its error through the event, while LoadSceneNow below returns false
    // and fills in the string.
    EXPECT_EQ(failed, std::vector<std::string>{"missing: no such scene"});
    EXPECT_FALSE(engine.scenes().LoadSceneNow("missing", error));
    EXPECT_EQ(error, "no such scene");
    // The build list holds two scenes, so index 7 is refused by the call itself.
    EXPECT_FALSE(engine.scenes().LoadScene(7));
}
