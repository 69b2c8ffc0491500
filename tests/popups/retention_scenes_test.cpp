// The shipped scenes: the retention pop-ups are wired to their buttons, and the autoplay bot gets
// past them.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "bot/autoplay.h"
#include "cli/game_setup.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/build_list.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"
#include "popups/exit_popup.h"
#include "popups/rate_page.h"
#include "retention_fixture.h"

using namespace retention_test;

namespace {

// Loads the shipped scene files and works their pop-ups through the real object paths, so a
// renamed object or an unwired button fails here. Load brings up a scene and runs one frame, At
// finds an object by its path, and Click presses the button found there after checking that a
// player could press it. The results are read from the scene objects, the stored preferences and
// the lists the base fixture records. One test hands the input to the autoplay bot instead and
// waits for it to reach a level.
class ShippedScenesTest : public RetentionTest {
protected:
    dd::SceneFileSource files;

    void SetUp() override {
        RetentionTest::SetUp();
        dd::cli::RegisterAllComponents();
        engine.Service<dd::UiEvents>();
        engine.scenes().SetSource(&files);
        std::string error;
        ASSERT_TRUE(dd::LoadBuildList(dd::BuildListFile(), engine.scenes(), error)) << error;
    }
    void Load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(scene, error)) << error;
        Frame();
    }
    // The object at `path`, from a root: "Canvas/Rate Button", "Retention Canvas/Exit".
    dd::GameObject* At(const std::string& path) {
        // A null object means the search is still at the roots; after the first name it goes down
        // through the children. A name that isn't found ends the loop with null, which keeps the
        // next name from being looked up among the roots again. Inactive objects are found too,
        // and of several with the same name the last one wins.
        dd::GameObject* o = nullptr;
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            std::string name =
                path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            dd::GameObject* next = nullptr;
            if (!o) {
                for (dd::GameObject* r : engine.roots())
                    if (r->name() == name) next = r;
            } else {
                for (dd::Transform* c : o->transform().children())
                    if (c->gameObject().name() == name) next = &c->gameObject();
            }
            if (!(o = next) || end == std::string::npos) break;
            start = end + 1;
        }
        return o;
    }
    // A failed check here ends just this helper, not the test that called it.
    void Click(const std::string& path) {
        dd::GameObject* o = At(path);
        ASSERT_TRUE(o) << path;
        auto* b = o->GetComponent<dd::Button>();
        ASSERT_TRUE(b && b->interactable && b->isActiveAndEnabled()) << path;
        b->Click();
    }
};

}  // namespace

TEST_F(ShippedScenesTest, MenuRateButtonStarsAndRateThenTheButtonIsOff) {
    Load("Loader");
    Click("Canvas/Rate Button");
    ASSERT_TRUE(At("Retention Canvas/Rate Page")->activeSelf());
    Click("Retention Canvas/Rate Page/PopUp/Stars/Star 4");
    EXPECT_TRUE(At("Retention Canvas/Rate Page/PopUp/Stars/Star 4/Fill")->activeSelf());
    EXPECT_FALSE(At("Retention Canvas/Rate Page/PopUp/Stars/Star 5/Fill")->activeSelf());
    Click("Retention Canvas/Rate Page/PopUp/Rate");
    EXPECT_EQ(app.back(), "open market://details?id=com.example.dig");
    EXPECT_EQ(dd::PlayerPrefs::GetString("IsRated"), "true");
    EXPECT_FALSE(At("Retention Canvas/Rate Page")->activeSelf());
    EXPECT_FALSE(At("Canvas/Rate Button")->GetComponent<dd::Button>()->interactable);
}

TEST_F(ShippedScenesTest, MenuSocialPanelShowsOneNetworkAndCreditsFifty) {
    // With 1 stored and YouTube marked as used, the panel passes over YouTube, shows Twitter and
    // stores 3, the position for the next turn.
    dd::PlayerPrefs::SetInt("ScocialBtnType", 1);
    dd::PlayerPrefs::SetString("YoutubeUsed", "true");
    auto* ads = MakeAds();
    // The manager is created before the scene is loaded and has to survive that load.
    engine.DontDestroyOnLoad(&ads->gameObject());
    Load("Loader");
    std::vector<std::string> shown;
    for (const char* n : {"Facebook", "YouTube", "Twitter", "Instagram"})
        if (At(std::string("Canvas/Social Panel/") + n)->activeSelf()) shown.push_back(n);
    EXPECT_EQ(shown, std::vector<std::string>{"Twitter"});
    EXPECT_EQ(dd::PlayerPrefs::GetInt("ScocialBtnType"), 3);
    Click("Canvas/Social Panel/Twitter");
    RunFor(2.1f);
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Money"), credits[0].balance);
    EXPECT_EQ(credits[0].balance, 50000 + 50);  // a fresh install's balance and the reward
    EXPECT_TRUE(At("Canvas/Social Panel/Instagram")->activeSelf());
}

TEST_F(ShippedScenesTest, EveryScenesExitDialogAnswersTheBackKey) {
    // Scenes that are listed but have no file are passed over, not failed.
    for (const std::string& scene : engine.scenes().buildList()) {
        if (!std::filesystem::exists(dd::Assets::ContentRoot() / "scenes" / (scene + ".json")))
            continue;
        Load(scene);
        ASSERT_TRUE(ExitPopUp::instance) << scene;
        dd::GameObject* dialog = At("Retention Canvas/Exit/PopUp_NoAd");
        ASSERT_TRUE(dialog) << scene;
        EXPECT_FALSE(dialog->activeSelf()) << scene;
        // Set by hand and followed by a direct Update, so the dialog reacts without a whole frame
        // and without an input source.
        engine.input().backPressedThisFrame = true;  // read by this frame's updates
        ExitPopUp::instance->Update();
        EXPECT_TRUE(dialog->activeSelf()) << scene;
        Click("Retention Canvas/Exit/PopUp_NoAd/PopUp/No");
        EXPECT_FALSE(dialog->activeSelf()) << scene;
    }
}

TEST_F(ShippedScenesTest, TheBotClosesAPopUpInItsWayAndPlays) {
    Load("Loader");
    dd::bot::AutoplayBot bot(engine);
    engine.SetInputSource(&bot);
    Load("Loader");  // the bot starts from the menu's scene-loaded event
    ASSERT_TRUE(OpenPopUp(AdPopUp::Rate));
    // Gives the bot at most 900 frames and stops as soon as the menu is left, so a stuck bot fails
    // the check below instead of hanging.
    for (int i = 0; i < 900 && engine.scenes().GetActiveScene().name == "Loader"; ++i) Frame();
    EXPECT_EQ(engine.scenes().GetActiveScene().name.rfind("lvl ", 0), 0u);
    EXPECT_FALSE(IsRated());  // closed, not rated
    // The bot is a local object, so the engine has to let go of it before the test returns.
    engine.SetInputSource(nullptr);
}
