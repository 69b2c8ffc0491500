// Scripted sessions: what a script file may say, which button a press finds, and how the steps
// reach the engine through the input path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli/script.h"
#include "cli/script_runner.h"
#include "platform/core/wall_clock.h"
#include "platform/render/canvas_fit.h"
#include "platform/services/ad_overrides.h"
#include "platform/services/app.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"

using namespace dd;
using namespace dd::cli;
namespace fs = std::filesystem;

namespace {
// A line that must parse to exactly one step, of this kind.
struct Good {
    const char* line;
    ScriptStep::Kind kind;
};

struct Bad {
    const char* line;
    const char* says;  // part of the message after "FILE:LINE: "
};
}  // namespace

TEST(ScriptParse, GoodLinesGiveTheirSteps) {
    using K = ScriptStep::Kind;
    // Several cases sit right on a limit that still counts as valid: a drag to the canvas corner
    // 1080,1920, a drag or wait of 0 seconds, a wait of 86400 seconds, and a clock step of 87660
    // hours, which is ten years of 365.25 days. The press lines show that a name may hold spaces
    // while those around it are dropped.
    const Good cases[] = {
        {"press Skip", K::Press},
        {"  press SKIP LEVEL ▶  ", K::Press},
        {"drag 540,900 540,1400 1.5", K::Drag},
        {"drag 0,0 1080,1920 0", K::Drag},
        {"wait 2.5", K::Wait},
        {"wait 0", K::Wait},
        {"back", K::Back},
        {"ads close-early", K::Ads},
        {"network off", K::Network},
        {"clock +25", K::Clock},
        {"clock +0.5  # half an hour", K::Clock},
        {"clock +87660", K::Clock},
        {"wait 86400", K::Wait},
        {"wait .5", K::Wait},
    };
    for (const Good& c : cases) {
        std::string error;
        auto s = ParseScript(c.line, "s.txt", error);
        // Stops the test here on a refusal, since the checks below look inside the script.
        ASSERT_TRUE(s) << c.line << ": " << error;
        ASSERT_EQ(s->steps.size(), 1u) << c.line;
        EXPECT_EQ(s->steps[0].kind, c.kind) << c.line;
    }
}

TEST(ScriptParse, StepsKeepTheirValuesAndLinesAroundCommentsAndBlanks) {
    std::string error;
    auto s = ParseScript(
        "# a session\n\n  press SKIP LEVEL ▶ # the fail page\r\ndrag 10,20 30.5,40 2\n"
        "clock +1.5\nnetwork on\nads nofill\n",
        "s.txt", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->steps.size(), 5u);
    // The name keeps its inner spaces but loses the comment and the space before it.
    EXPECT_EQ(s->steps[0].name, "SKIP LEVEL ▶");
    EXPECT_EQ(s->steps[0].line, 3);
    EXPECT_EQ(s->steps[1].from, glm::vec2(10, 20));
    EXPECT_EQ(s->steps[1].to, glm::vec2(30.5f, 40));
    EXPECT_DOUBLE_EQ(s->steps[1].seconds, 2);
    EXPECT_DOUBLE_EQ(s->steps[2].hours, 1.5);
    EXPECT_TRUE(s->steps[3].networkOn);
    EXPECT_EQ(s->steps[4].ads, ScriptStep::Ads::NoFill);
    EXPECT_EQ(s->steps[4].line, 7);
}

TEST(ScriptParse, ABadLineNamesFileLineAndWhatIsWrong) {
    // Each limit is tried just past its edge, such as 86401 seconds or 87661 hours, and number
    // forms a general parser might take, such as 1e2, 0x10, inf and nan, are refused as well. A
    // press followed only by a comment has no name left.
    const Bad cases[] = {
        {"press", "press wants the name"},
        {"press   # nothing but a comment", "press wants the name"},
        {"drag 1,2 3", "drag wants X1,Y1 X2,Y2 SECONDS"},
        {"drag 1;2 3,4 1", "not '1;2 3,4'"},
        {"drag 1,2 3,4 -1", "from 0 to 86400 seconds (a day), not '-1'"},
        {"drag 1,2 3,4 1e300", "not '1e300'"},
        {"drag 1,2 3,4 86400.5", "not '86400.5'"},
        {"drag 1e2,2 3,4 1", "drag wants"},
        {"drag +1,2 3,4 1", "drag wants"},
        {"drag 1,2 3,4000 1", "outside the canvas"},
        {"drag 1,2 3,nan 1", "drag wants"},
        {"wait", "wait wants SECONDS"},
        {"wait soon", "not 'soon'"},
        {"wait -2", "not '-2'"},
        {"wait 1e7", "wait wants 0 to 86400 seconds (a day), not '1e7'"},
        {"wait 0x10", "not '0x10'"},
        {"wait 86401", "not '86401'"},
        {"wait inf", "not 'inf'"},
        {"wait 1.2.3", "not '1.2.3'"},
        {"wait .", "not '.'"},
        {"back twice", "back wants nothing after it"},
        {"ads maybe", "ads wants fill, nofill, watch or close-early, not 'maybe'"},
        {"ads", "ads wants fill"},
        {"network up", "network wants on or off, not 'up'"},
        {"clock 25", "clock wants +HOURS"},
        {"clock +", "clock wants +HOURS"},
        {"clock +-3", "clock wants +HOURS"},
        {"clock ++5", "clock wants +HOURS (for example +25), not '++5'"},
        {"clock +1e3", "clock wants +HOURS"},
        {"clock +3000000", "more than 10 years"},
        {"clock +87661", "more than 10 years"},
        {"Press Skip", "unknown step 'Press'"},
        {"jump", "unknown step 'jump' (press, drag, wait, back, ads, network, clock)"},
    };
    for (const Bad& c : cases) {
        std::string error;
        // The bad line stands third, after a good line and a blank one, with another good line
        // behind it. One bad line must refuse the whole script, and the message must give its true
        // line number.
        auto s = ParseScript(std::string("wait 1\n\n") + c.line + "\nwait 1\n", "dir/s.txt", error);
        EXPECT_FALSE(s) << c.line;
        // rfind with position 0 tests only the start of the message, which has to repeat the path
        // as it was passed, folder included.
        EXPECT_EQ(error.rfind("dir/s.txt:3: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
}

TEST(ScriptParse, TheClockMovesAtMostTenYearsOverTheWholeScript) {
    std::string error;
    // The limit applies to the sum: 80000 + 7660 is exactly 87660 hours and passes, while 7661
    // makes 87661 and fails, although each step alone would be allowed. The error names the line
    // that goes over, here the third.
    EXPECT_TRUE(ParseScript("clock +80000\nclock +7660\n", "s.txt", error)) << error;
    EXPECT_FALSE(ParseScript("clock +80000\nwait 1\nclock +7661\n", "s.txt", error));
    EXPECT_EQ(error.rfind("s.txt:3: clock moves the wall clock more than 10 years", 0), 0u)
        << error;
}

// Only a regular file of at most 4 MB is read, and nothing blocks: a FIFO without a writer, a
// device that never ends and a folder are refused before a byte is read.
TEST(ScriptParse, AnythingButASmallRegularFileIsRefusedNamingIt) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the page's file system has no FIFOs or devices";
#endif
    const fs::path dir = fs::temp_directory_path() / ("digdrop-script-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    {
        // The inner block closes the stream, so the file has its full size on disk before
        // LoadScript looks at it.
        std::ofstream big(dir / "big.txt");
        // With its newline a line is 1024 bytes, and 4097 of them make 4,195,328 bytes, 1 KB more
        // than 4 MB.
        const std::string line(1023, ' ');
        for (int i = 0; i < 4 * 1024 + 1; ++i) big << line << '\n';
    }
    std::ofstream(dir / "ok.txt") << "wait 1\n";
    // The target is relative to the link's own folder, so it finds ok.txt beside it.
    fs::create_symlink("ok.txt", dir / "link.txt");
    const std::pair<fs::path, const char*> cases[] = {
        {"/nonexistent/session.txt", "No such file or directory"},
        {"/dev/zero", "not a regular file"},
        {dir / "fifo", "a pipe, not a regular file"},
        {dir / "folder", "a folder, not a file"},
        {dir / "big.txt", "larger than 4 MB"},
    };
    for (const auto& [file, says] : cases) {
        std::string error;
        EXPECT_FALSE(LoadScript(file.string(), error)) << file;
        EXPECT_EQ(error, "cannot read the script " + file.string() + ": " + says);
    }
    std::string error;
    EXPECT_TRUE(LoadScript((dir / "link.txt").string(), error)) << error;  // a link to a file
    fs::remove_all(dir);
}

namespace {
// A canvas of buttons on a 540 x 960 screen (half the canvas), driven by a ScriptRunner.
class ScriptRunnerTest : public ::testing::Test {
protected:
    Engine e;
    GameObject* canvas = nullptr;
    // Kept after Run returns so that a test can ask it for Done, Failed and the error.
    std::unique_ptr<ScriptRunner> runner;
    std::vector<PointerEvent> seen;  // pointer events the engine received, in order

    // The ad, network and clock overrides live outside the engine, so a new Engine does not reset
    // them. They are put back both before and after a test, or one script's "clock +2" would still
    // hold in the next.
    void SetUp() override {
        e.Service<UiEvents>();
        // Half of the 1080 x 1920 canvas in each direction: canvas point 540,1000 is screen point
        // 270,500.
        e.input().screenSize = {540, 960};
        canvas = e.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        services::AdOverride() = {};
        services::ForceNetwork(std::nullopt);
        wall_clock::Reset();
    }
    void TearDown() override {
        services::AdOverride() = {};
        services::ForceNetwork(std::nullopt);
        wall_clock::Reset();
    }
    // A button centred on canvas point `at` (y down, like the script), 200 x 100.
    GameObject* AddButton(const char* name, glm::vec2 at, const char* label = nullptr,
                          int* clicks = nullptr) {
        GameObject* o = e.CreateObject(name, &canvas->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = {200, 100};
        // Script points count y downwards and local positions upwards, so y 1000 becomes 1920 -
        // 1000 = 920.
        o->transform().SetLocalPosition({at.x, kCanvasHeight - at.y, 0});
        auto* b = o->AddComponent<Button>();
        // The counter is held by pointer and must outlive the frames that can click the button.
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        // The text sits on a child object of its own, which lets a test tell a button's name from
        // what it shows.
        if (label) {
            GameObject* l = e.CreateObject("Label", &o->transform());
            l->AddComponent<RectTransform>();
            l->AddComponent<Text>()->text = label;
        }
        return o;
    }
    // Returns the reason for a refusal, empty when a button was found; `out` is set to null on a
    // refusal, so no earlier result lingers. The size passed must agree with the screen size in
    // SetUp.
    std::string Find(const std::string& name, GameObject** out) {
        std::string why;
        Button* b = FindButtonToPress(e, name, {540, 960}, why);
        *out = b ? &b->gameObject() : nullptr;
        return why;
    }
    // Plays `text` until the script is done or `frames` ticks have passed. Running out of frames
    // is not reported here, so callers check Done themselves.
    void Run(const std::string& text, int frames) {
        std::string error;
        auto script = ParseScript(text, "t.txt", error);
        ASSERT_TRUE(script) << error;
        runner = std::make_unique<ScriptRunner>(e, std::move(*script));
        // Stands between the engine and the runner: the runner fills the input state first, then
        // the events it put there are copied to the test's `seen`.
        struct Recorder : InputSource {
            ScriptRunner* inner;
            std::vector<PointerEvent>* seen;
            void Poll(InputState& s) override {
                inner->Poll(s);
                seen->insert(seen->end(), s.events.begin(), s.events.end());
            }
        };
        Recorder rec;
        rec.inner = runner.get();
        rec.seen = &seen;
        e.SetInputSource(&rec);
        for (int i = 0; i < frames && !runner->Done(); ++i) e.Tick(1.0f / 60);
        // `rec` ends with this function, so the engine must not keep pointing at it.
        e.SetInputSource(nullptr);
    }
};
}  // namespace

TEST_F(ScriptRunnerTest, PressFindsTheTopmostActiveButtonByNameOrShownText) {
    GameObject* skip = AddButton("Skip", {540, 1000}, "SKIP LEVEL");
    GameObject* retry = AddButton("Restart", {540, 1300}, "RETRY");
    GameObject* hidden = AddButton("Hidden", {540, 400}, "RETRY");
    // Shows the same text as Restart, so only its being inactive keeps it out of the search.
    hidden->SetActive(false);
    GameObject* found = nullptr;
    EXPECT_EQ(Find("Skip", &found), "");
    EXPECT_EQ(found, skip);
    Find("SKIP LEVEL", &found);
    EXPECT_EQ(found, skip);
    Find("RETRY", &found);  // the inactive one does not count
    EXPECT_EQ(found, retry);

    // Two active buttons showing "RETRY": the one drawn last is on top.
    GameObject* later = AddButton("Again", {540, 1600}, "RETRY");
    Find("RETRY", &found);
    EXPECT_EQ(found, later);

    EXPECT_NE(Find("Label", &found).find("no active button named or showing 'Label'"),
              std::string::npos);  // a text's object is not a button
    EXPECT_EQ(found, nullptr);
}

TEST_F(ScriptRunnerTest, PressRefusesAGreyedOrCoveredButton) {
    GameObject* next = AddButton("Next", {540, 1000});
    next->GetComponent<Button>()->interactable = false;
    GameObject* found = nullptr;
    EXPECT_NE(Find("Next", &found).find("'Next' is not interactable"), std::string::npos);
    // Made pressable again, so that the refusal below can come only from the cover.
    next->GetComponent<Button>()->interactable = true;

    // Created after the button under the same canvas, and stretched by its anchors from corner to
    // corner, so it lies over the button.
    GameObject* cover = e.CreateObject("AdCreative", &canvas->transform());
    auto* rt = cover->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    cover->AddComponent<UIImage>();
    EXPECT_NE(Find("Next", &found).find("'Next' is covered by 'AdCreative'"), std::string::npos);
    EXPECT_EQ(found, nullptr);
}

TEST_F(ScriptRunnerTest, StepsClickDragWaitAndSetTheServicesInOrder) {
    int clicks = 0;
    AddButton("OK", {540, 1000}, nullptr, &clicks);
    // The two ads steps set different fields, and the checks below expect both to hold at the end.
    // The 200 frames leave ample room for the 62 or so the script needs; the ads, network and
    // clock steps are not expected to take a frame each.
    Run("ads nofill\nads close-early\nnetwork off\nclock +2\npress OK\nwait 0.5\n"
        "drag 0,0 1080,1920 0.5\n",
        200);
    ASSERT_TRUE(runner->Done());
    EXPECT_FALSE(runner->Failed()) << runner->error();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(services::AdOverride().fillRate, 0.0f);
    EXPECT_EQ(services::AdOverride().viewing, services::AdViewing::CloseEarly);
    EXPECT_EQ(services::ForcedNetwork(), false);
    auto ahead = wall_clock::Now() - std::chrono::system_clock::now();
    // Two hours are 7200 seconds; the 5 seconds of slack cover the time between reading the two
    // clocks and any drift in the run.
    EXPECT_NEAR(std::chrono::duration<double>(ahead).count(), 7200, 5);

    // Press: down and up on the button's centre (canvas 540,1000 on a half-size screen).
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(seen[0].position, glm::vec2(270, 500));
    EXPECT_EQ(seen[1].kind, PointerEvent::Kind::Up);
    // Drag: down at the first corner, moves across, up at the other corner.
    EXPECT_EQ(seen[2].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(seen[2].position, glm::vec2(0, 0));
    EXPECT_EQ(seen.back().kind, PointerEvent::Kind::Up);
    // The canvas corner 1080,1920 halves to 540,960, and the last event must land there exactly,
    // not one step short.
    EXPECT_EQ(seen.back().position, glm::vec2(540, 960));
    size_t moves = std::count_if(seen.begin(), seen.end(),
                                 [](auto& p) { return p.kind == PointerEvent::Kind::Move; });
    EXPECT_GE(moves, 25u);  // about 30 frames of half a second
    // Press (2 frames) + wait 0.5 s + drag 0.5 s: about 62 frames in all.
    EXPECT_NEAR(e.time().frameCount, 62, 3);
}

TEST_F(ScriptRunnerTest, BackPressesTheBackKeyForOneFrame) {
    int backs = 0;
    struct Watch : Component {
        int* backs = nullptr;
        void Update() override {
            // Counts the frames in which the key reads as going down. Each back may add one, and
            // the 12 frames or so of each wait must add none.
            if (Input::GetBackKeyDown()) ++*backs;
        }
    };
    e.CreateObject("Watcher")->AddComponent<Watch>()->backs = &backs;
    Run("back\nwait 0.2\nback\nwait 0.2\n", 100);
    EXPECT_EQ(backs, 2);
}

TEST_F(ScriptRunnerTest, AMissingButtonStopsTheScriptAtItsLine) {
    int clicks = 0;
    AddButton("OK", {540, 1000}, nullptr, &clicks);
    Run("wait 0.1\npress Cancel\npress OK\n", 100);
    // A failed script counts as done too, which is why Done alone does not mean success.
    ASSERT_TRUE(runner->Done());
    ASSERT_TRUE(runner->Failed());
    EXPECT_EQ(runner->error(), "t.txt:2: press Cancel: no active button named or showing 'Cancel'");
    EXPECT_EQ(clicks, 0);  // nothing after the failed step runs
}
