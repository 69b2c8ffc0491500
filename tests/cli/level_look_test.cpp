// A shipped level on real phone shapes: the top bar on the screen's top edge with everything on it
// inside the screen, the sand filling the width below the bar, the restart button reloading the
// level, and the level's text readable on every colour theme.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/game_setup.h"
#include "platform/core/color.h"
#include "platform/render/scene_camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"
#include "terrain/region_generator.h"

namespace fs = std::filesystem;
using namespace dd;

namespace {

struct Finger : InputSource {
    std::vector<PointerEvent> next;
    void Poll(InputState& s) override {
        for (auto& e : next) s.Apply(e);
        next.clear();
    }
};

// The object at a path of names from a root ("Canvas/Top Bar/Coins").
GameObject* FindPath(const Engine& engine, const std::string& path) {
    std::vector<Transform*> level;
    for (GameObject* root : engine.roots()) level.push_back(&root->transform());
    GameObject* found = nullptr;
    size_t from = 0;
    while (from <= path.size()) {
        const size_t slash = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, slash - from);
        found = nullptr;
        for (Transform* t : level)
            if (t->gameObject().name() == name) found = &t->gameObject();
        if (!found) return nullptr;
        level = found->transform().children();
        from = slash + 1;
    }
    return found;
}

// One level of the shipped content, played in this process on a screen of the given size.
struct LevelRun {
    Engine engine;
    cli::Options options;
    std::unique_ptr<cli::Report> report;
    std::unique_ptr<cli::GameSession> session;
    Finger finger;

    LevelRun(const std::string& scene, glm::ivec2 screen) {
        options.headless = true;
        options.scene = scene;
        options.width = screen.x;
        options.height = screen.y;
        engine.input().screenSize = screen;
        engine.Service<UiEvents>();
        report = std::make_unique<cli::Report>(engine, false);
        session = std::make_unique<cli::GameSession>(engine, options, *report);
        std::string error;
        started = session->Start(error);
        EXPECT_TRUE(started) << error;
        engine.SetInputSource(&finger);
        Frames(2);
    }
    bool started = false;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60);
    }
    glm::vec2 screen() { return glm::vec2(engine.input().screenSize); }
    // Screen pixels (top-left origin) of a rect's corners: {left, top}, {right, bottom}.
    std::pair<glm::vec2, glm::vec2> OnScreen(const Rect& r) {
        const CanvasFit fit = FitCanvas(screen());
        return {fit.ToScreen(CanvasToTopDown({r.x, r.y + r.height})),
                fit.ToScreen(CanvasToTopDown({r.x + r.width, r.y}))};
    }
    Rect RectOf(const std::string& path) {
        GameObject* o = FindPath(engine, path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<RectTransform>()->CanvasRect() : Rect{};
    }
};

TEST(LevelLook, TopBarOnTheScreensTopEdgeAndTheSandFillsTheWidthBelowIt) {
    struct Case {
        glm::ivec2 size;
        bool portrait;
    };
    const Case cases[] = {{{1080, 1920}, true},
                          {{1080, 2340}, true},
                          {{1440, 3200}, true},
                          {{768, 1024}, true},
                          {{1280, 720}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
        LevelRun run("lvl 1", c.size);
        ASSERT_TRUE(run.started);
        Engine& engine = run.engine;
        const glm::vec2 size = run.screen();
        const auto [barMin, barMax] = run.OnScreen(run.RectOf("Canvas/Top Bar"));
        EXPECT_NEAR(barMin.y, 0, 0.5f);
        EXPECT_NEAR(barMin.x, 0, 0.5f);
        EXPECT_NEAR(barMax.x, size.x, 0.5f);
        EXPECT_LT(barMax.y, size.y * 0.15f);
        for (const char* part : {"Home Button", "Restart Button", "Level Label", "Coins"}) {
            const auto [min, max] = run.OnScreen(run.RectOf(std::string("Canvas/Top Bar/") + part));
            EXPECT_TRUE(min.x >= 0 && min.y >= 0 && max.x <= size.x && max.y <= barMax.y) << part;
        }

        SceneCamera* cam = SceneCamera::main();
        ASSERT_NE(cam, nullptr);
        // The sand's top shows just below the bar: not under it, not floating mid-screen.
        float sandTop = -1e9f;
        for (RegionGenerator* r : engine.FindObjectsOfType<RegionGenerator>())
            sandTop = std::max(sandTop, r->transform().position().y + 2.1f);
        const float top = cam->WorldToScreenPoint({0, sandTop, 0}).y;
        EXPECT_GT(top, barMax.y);
        EXPECT_LT(top, barMax.y + size.y * 0.2f);
        // Both sides of the sand are on screen; on portrait screens the frame's outside is not.
        for (float side : {-1.0f, 1.0f}) {
            const float edge = cam->WorldToScreenPoint({side * 4.9f, sandTop - 1, 0}).x;
            EXPECT_TRUE(edge > 0 && edge < size.x) << side;
            const float outside = cam->WorldToScreenPoint({side * 5.6f, sandTop - 1, 0}).x;
            if (c.portrait) {
                EXPECT_TRUE(outside < 0 || outside > size.x) << side;
            }
        }
        // Balls stay round at the sides: a sphere seen at angle a off the axis is drawn 1 / cos(a)
        // longer across than along.
        const glm::vec3 eye = EyePosition(cam->view());
        const float offAxis = std::atan(std::abs(4.9f - std::abs(eye.x)) / std::abs(eye.z));
        EXPECT_LT(1 / std::cos(offAxis), 1.03f);
    }
}

TEST(LevelLook, RestartInTheTopBarReloadsTheLevel) {
    LevelRun run("lvl 2", {540, 960});
    ASSERT_TRUE(run.started);
    Engine& engine = run.engine;
    ObjectRef manager(engine.Find("Game Manager"));
    ASSERT_TRUE(manager);
    const auto [min, max] = run.OnScreen(run.RectOf("Canvas/Top Bar/Restart Button"));
    const glm::vec2 at = (min + max) * 0.5f;
    run.finger.next = {{PointerEvent::Kind::Down, at}};
    run.Frames(1);
    run.finger.next = {{PointerEvent::Kind::Up, at}};
    run.Frames(3);
    EXPECT_FALSE(manager) << "the level's objects are replaced";
    EXPECT_EQ(engine.scenes().GetActiveScene().name, "lvl 2");
    EXPECT_NE(engine.Find("Game Manager"), nullptr);
}

// ---- colours, read from the scene files ----

Color ParseHex(const std::string& s) {
    const unsigned long v = std::stoul(s.substr(1), nullptr, 16);
    return s.size() == 9 ? Color::Hex(unsigned(v >> 8), float(v & 255) / 255.0f)
                         : Color::Hex(unsigned(v));
}

nlohmann::json Load(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

const nlohmann::json* Child(const nlohmann::json& objects, const std::string& name) {
    for (const auto& o : objects)
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

const nlohmann::json& ComponentOf(const nlohmann::json& object, const std::string& type) {
    for (const auto& c : object["components"])
        if (c.value("type", "") == type) return c;
    ADD_FAILURE() << object.value("name", "") << " has no " << type;
    static const nlohmann::json none = nlohmann::json::object();
    return none;
}

TEST(LevelColours, TextKeepsAContrastOfFourAndAHalfOnEveryTheme) {
    const fs::path content(DD_CONTENT_DIR);
    const Color plate =
        ParseHex(Load(content / "materials" / "CountPlate.json").value("color", "#000000"));
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE("lvl " + std::to_string(n));
        const nlohmann::json scene =
            Load(content / "scenes" / ("lvl " + std::to_string(n) + ".json"));
        const nlohmann::json& objects = scene["objects"];
        const auto& theme = ComponentOf(*Child(objects, "Theme"), "LevelTheme");
        const auto* bar = Child((*Child(objects, "Canvas"))["children"], "Top Bar");
        ASSERT_NE(bar, nullptr);
        const Color backing = ParseHex(ComponentOf(*bar, "UIImage")["color"]);
        const auto* goal = Child(objects, "Goal");
        const Color count =
            ParseHex(ComponentOf(*Child((*goal)["children"], "Count"), "TextMesh")["color"]);
        EXPECT_GE(ContrastRatio(count, plate), 4.5f) << "goal counter on its plate";
        EXPECT_EQ(plate.a, 1.0f) << "the plate hides the theme behind the counter";

        // What may pass under the top bar: the theme's sand and background, or a white container.
        std::vector<Color> under{Color::White()};
        for (const auto& c : theme["sandColors"]) under.push_back(ParseHex(c));
        for (const auto& c : theme["bgColors"]) under.push_back(ParseHex(c));
        for (const char* label : {"Level Label", "Coins"}) {
            const Color text =
                ParseHex(ComponentOf(*Child((*bar)["children"], label), "Text")["color"]);
            for (const Color& u : under)
                EXPECT_GE(ContrastRatio(text, Over(backing, u)), 4.5f)
                    << label << " over " << u.r << "," << u.g << "," << u.b;
        }
    }
}

// The result page shows a banner along the screen's bottom edge; the won card stands clear of it,
// or the banner takes the taps on the lower half of NEXT and nothing happens.
TEST(LevelLook, TheWonCardStandsClearOfTheBottomBanner) {
    const nlohmann::json launch = Load(fs::path(DD_CONTENT_DIR) / "scenes" / "Launch.json");
    const auto* manager = Child(launch["objects"], "AdManager");
    ASSERT_NE(manager, nullptr);
    const auto* banner = Child((*Child((*manager)["children"], "Canvas"))["children"], "AdBanner");
    ASSERT_NE(banner, nullptr);
    const auto& rect = ComponentOf(*banner, "RectTransform");
    ASSERT_EQ(rect["anchorMin"][1], 0);  // on the bottom edge
    const float bannerTop = rect["sizeDelta"][1];
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(450, 1000), glm::ivec2(1080, 2340)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        LevelRun run("lvl 1", size);
        ASSERT_TRUE(run.started);
        GameObject* won = FindPath(run.engine, "Canvas/Result Panel/Won");
        ASSERT_NE(won, nullptr);
        won->SetActive(true);
        run.Frames(60);                                 // the card has grown to its size
        const float bottom = RootRect(run.screen()).y;  // the screen's bottom edge
        EXPECT_GE(run.RectOf("Canvas/Result Panel/Won/Card").y - bottom, bannerTop);
        EXPECT_GE(run.RectOf("Canvas/Result Panel/Won/Card/Next").y - bottom, bannerTop);
    }
}

}  // namespace
