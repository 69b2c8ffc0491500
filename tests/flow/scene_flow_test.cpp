// The order of scenes: play and next load the highest unlocked level, restarts keep the level,
// and a level's logo shows only in the first level of a run and after a restart.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "flow/level_display.h"
#include "flow/level_scenes.h"
#include "flow/loader.h"
#include "flow/logo.h"
#include "flow/main_menu.h"
#include "flow/pref_handler.h"
#include "gameplay/level_fixture.h"
#include "platform/ui/widgets.h"

using namespace level_test;

namespace {
// The menu and eleven level scenes, each level with its logo, label and game manager.
class SceneFlowTest : public LevelTest {
protected:
    CodeScenes source;
    FakeAds* ads = nullptr;

    void SetUp() override {
        LevelTest::SetUp();
        std::vector<std::string> build{"Launch", "Loader"};
        source.scenes["Loader"] = [](dd::Engine& e) {
            e.CreateObject("Menu")->AddComponent<MainMenu>();
        };
        for (int n = 1; n <= 11; ++n) {
            build.push_back("lvl " + std::to_string(n));
            source.scenes[build.back()] = [](dd::Engine& e) {
                std::vector<dd::GameObject*> roots{e.CreateObjectForBuilding("GameManager")};
                roots.back()->AddComponent<GameManager>();
                roots.push_back(e.CreateObjectForBuilding("Label"));
                roots.back()->AddComponent<dd::Text>();
                roots.back()->AddComponent<LevelDisplay>();
                roots.push_back(e.CreateObjectForBuilding("Logo"));  // after the manager
                roots.back()->SetTag("Logo");
                e.FinishBuilding(roots);
            };
        }
        // A level past the build list, as the generator's scene source offers it.
        source.scenes["lvl 12"] = source.scenes["lvl 11"];
        engine.scenes().SetSource(&source);
        engine.scenes().SetBuildList(build);
        // The advertising manager of the first scene, persistent.
        ads = MakeAds();
        engine.DontDestroyOnLoad(&ads->gameObject());
    }

    void Load(const std::string& name) {
        std::string error;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(name, error)) << error;
    }
    std::string Scene() { return engine.scenes().GetActiveScene().name; }
    std::string Label() { return engine.Find("Label")->GetComponent<dd::Text>()->text; }
    // Each level scene builds a tagged logo, so a null lookup means that it was hidden or removed,
    // not that the scene lacks one.
    bool LogoShown() { return engine.FindWithTag("Logo") != nullptr; }
    void Play() {
        engine.FindObjectOfType<MainMenu>()->StartBtnClick();
        // The click only asks for the level; the scene changes during the next frame, so it is run
        // before anything is checked.
        Frame();
    }
};
}  // namespace

TEST_F(SceneFlowTest, PlayLoadsTheHighestUnlockedLevelAndLevelsPastElevenAreTheirOwn) {
    struct Case {
        int unlocked;
        const char* scene;
        const char* label;
    };
    const Case cases[] = {{0, "lvl 1", "Level 1"},  // fresh install (no key stored)
                          {10, "lvl 10", "Level 10"},
                          {11, "lvl 11", "Level 11"},
                          {12, "lvl 12", "Level 12"}};
    for (const Case& c : cases) {
        if (c.unlocked > 0) PrefHandler::SetTotalUnlockedLevels(c.unlocked);
        Load("Loader");
        ads->calls.clear();
        Play();
        EXPECT_EQ(Scene(), c.scene);
        EXPECT_EQ(Label(), c.label);
        EXPECT_EQ(ads->calls.front(), Action(Actiontype::Menu_Play));
    }
    // The last level of the build list is the last shipped one; past it each level has its own
    // scene, made by the generator (the scene source decides what it holds).
    EXPECT_EQ(LastShippedLevel(), 11);
    EXPECT_EQ(LevelSceneName(40), "lvl 40");
}

TEST_F(SceneFlowTest, TheLogoShowsInTheFirstLevelAndAfterARestartOnly) {
    PrefHandler::SetTotalUnlockedLevels(7);
    Load("Loader");
    Play();
    EXPECT_TRUE(LogoShown());  // the first level of the run

    // Next loads the highest unlocked level, not the current one plus one. Without a win that is
    // level 7 again, and since this is no restart the logo stays away.
    GameManager::Instance()->NextLevel();  // the frontier has not moved: lvl 7 again
    Frame();
    EXPECT_EQ(Scene(), "lvl 7");
    EXPECT_FALSE(LogoShown());

    // The scene is the same as before; only the way it was reached differs, and that alone brings
    // the logo back.
    GameManager::Instance()->Reload();
    Frame();
    EXPECT_EQ(Scene(), "lvl 7");
    EXPECT_EQ(Label(), "Level 7");
    EXPECT_TRUE(LogoShown());

    GameManager::Instance()->Home();
    Frame();
    EXPECT_EQ(Scene(), "Loader");
    // Going through the menu does not start a new run: the first level has been played, so the
    // logo stays hidden.
    Play();
    EXPECT_FALSE(LogoShown());
    // One controller and one loader survive all of it.
    EXPECT_EQ(engine.FindObjectsOfType<Logo>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<Loader>().size(), 1u);
}

TEST_F(SceneFlowTest, AWinUnlocksTheNextLevelForPlayAndNext) {
    PrefHandler::SetTotalUnlockedLevels(3);
    Load("Loader");
    Play();
    // Level 3 is the frontier, so the win unlocks 4. Going home first shows that the unlock is
    // kept outside the level scene.
    GameManager::Instance()->PlayerWon(5);
    GameManager::Instance()->Home();
    Frame();
    Play();
    EXPECT_EQ(Scene(), "lvl 4");
    // Play must also move the current level to 4. Had it stayed at 3, the next win would count as
    // a replay and unlock nothing.
    EXPECT_EQ(GameManager::Currentlevel, 4);

    GameManager::Instance()->PlayerWon(5);
    GameManager::Instance()->NextLevel();
    Frame();
    EXPECT_EQ(Scene(), "lvl 5");
    EXPECT_EQ(Label(), "Level 5");
}

TEST_F(SceneFlowTest, ASecondLoaderDestroysItselfAndTheFirstKeepsServing) {
    // The level's manager creates the first loader; the test does not add it by hand.
    Load("lvl 2");
    dd::Ref<Loader> first = Loader::instance;
    ASSERT_TRUE(first);
    // Held as a reference that turns false once its object is destroyed; a plain pointer could not
    // be checked after the frame.
    dd::ObjectRef second = engine.CreateObject("Loader");
    second->AddComponent<Loader>();
    Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(Loader::instance, first);
}

// A lock string of the wrong length or with odd marks keeps every mark it holds: the next unlock
// writes back what was read, not the default. A huge value is logged as its first characters.
TEST_F(SceneFlowTest, ADamagedLockStringKeepsTheMarksThatCanBeRead) {
    const std::pair<std::string, const char*> cases[] = {
        {"111111", "11111"}, {"11", "11000"},    {"", "10000"},
        {"0x1y1", "00101"},  {"10110", "10110"}, {std::string(1 << 20, '1'), "11111"},
    };
    for (const auto& [stored, read] : cases) {
        dd::PlayerPrefs::SetString("object_lock_status", stored);
        logLines.clear();
        EXPECT_EQ(PrefHandler::ObjectLockStatus(), read) << stored.substr(0, 8);
        for (const std::string& l : logLines) EXPECT_LT(l.size(), 200u);
    }
    dd::PlayerPrefs::SetString("object_lock_status", "0101");
    std::string locks = PrefHandler::ObjectLockStatus();
    locks[4] = '1';  // the way the store page unlocks
    PrefHandler::SetObjectLockStatus(locks);
    EXPECT_EQ(dd::PlayerPrefs::GetString("object_lock_status", ""), "01011");
}

// Each value is damaged in its own way: a negative count, a wrong character in a text that is also
// too short, and an index out of range. Each reads as its default.
TEST_F(SceneFlowTest, DamagedStoredLevelsReadAsTheDefault) {
    dd::PlayerPrefs::SetInt("TotalUnlockedLevels", -3);
    EXPECT_EQ(PrefHandler::TotalUnlockedLevels(), 1);
    dd::PlayerPrefs::SetString("object_lock_status", "1x00");
    EXPECT_EQ(PrefHandler::ObjectLockStatus(), "10000");
    dd::PlayerPrefs::SetInt("selected_object", 9);
    EXPECT_EQ(PrefHandler::SelectedObject(), 0);
    // One log line for each damaged value, recognised by its prefix at position 0.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.find("prefs: \"") == 0; }),
              3);
}
