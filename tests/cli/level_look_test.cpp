// A shipped level on real phone shapes: the top bar on the screen's top edge with everything on it
// inside the screen, the sand filling the width below the bar, the restart button reloading the
// level, every label readable on every colour theme, as drawn, and no button of the menu's or a
// level's pages under the banner.
#include <gtest/gtest.h>

#include <cctype>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/vec2.hpp>
#include <set>
#include <string>
#include <utility>

#include "cli/game_setup.h"
#include "gameplay/finish.h"
#include "gameplay/level_theme.h"
#include "platform/core/color.h"
#include "platform/present/scene_renderer.h"
#include "platform/render/offscreen_gl.h"
#include "platform/render/scene_camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"
#include "terrain/region_generator.h"

using namespace dd;

namespace {

// Stands in for the touch screen: a test fills the list, and the next poll applies the events in
// order and empties it, so each is delivered once.
struct Finger : InputSource {
    std::vector<PointerEvent> next;
    void Poll(InputState& s) override {
        for (auto& e : next) s.Apply(e);
        next.clear();
    }
};

// The object at a path of names from a root ("Canvas/Top Bar/Coins").
GameObject* FindPath(const Engine& engine, const std::string& path) {
    // Holds the objects the next name is searched among: the roots at first, then the children of
    // the last match.
    std::vector<Transform*> level;
    for (GameObject* root : engine.roots()) level.push_back(&root->transform());
    GameObject* found = nullptr;
    size_t from = 0;
    while (from <= path.size()) {
        // Without a further slash, find gives npos and min turns it into the path's length, so the
        // last name is handled like the others. For "Canvas/Top Bar" the names are cut at 0 to 6
        // and 7 to 14; the next start, 15, ends the loop.
        const size_t slash = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, slash - from);
        found = nullptr;
        // The search does not stop at a match, so among siblings of the same name the last one is
        // taken.
        for (Transform* t : level)
            if (t->gameObject().name() == name) found = &t->gameObject();
        // A name missing at any step gives null for the whole path.
        if (!found) return nullptr;
        level = found->transform().children();
        from = slash + 1;
    }
    return found;
}

// One level of the shipped content, played in this process on a screen of the given size.
struct LevelRun {
    // Declared first and so destroyed last: the report and the session are built on this engine
    // and must go before it.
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
        // The screen size is in place before the session starts, so whatever the level lays out
        // while loading already finds it.
        engine.input().screenSize = screen;
        engine.Service<UiEvents>();
        report = std::make_unique<cli::Report>(engine, false);
        session = std::make_unique<cli::GameSession>(engine, options, *report);
        std::string error;
        started = session->Start(error);
        // A constructor cannot use ASSERT, which returns from the function. A failed start is
        // recorded here, and each test checks the started flag before it touches the level.
        EXPECT_TRUE(started) << error;
        engine.SetInputSource(&finger);
        // Two frames pass before a test measures anything.
        Frames(2);
    }
    bool started = false;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60);
    }
    glm::vec2 screen() { return glm::vec2(engine.input().screenSize); }
    // Screen pixels (top-left origin) of a rect's corners: {left, top}, {right, bottom}.
    std::pair<glm::vec2, glm::vec2> OnScreen(const Rect& r) {
        // Canvas rects count y upwards from their lower edge, so the top is y + height. A rect at
        // (0, 0) of 100 x 50 has its left top corner at (0, 50) and its right bottom one at (100,
        // 0), before the conversion to pixels counted from the top.
        const CanvasFit fit = FitCanvas(screen());
        return {fit.ToScreen(CanvasToTopDown({r.x, r.y + r.height})),
                fit.ToScreen(CanvasToTopDown({r.x + r.width, r.y}))};
    }
    Rect RectOf(const std::string& path) {
        GameObject* o = FindPath(engine, path);
        EXPECT_NE(o, nullptr) << path;
        // A missing object is recorded as a failure and gives an empty rect, so the test goes on
        // instead of following a null pointer.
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
        // Half a pixel is allowed for rounding in the fit from canvas to screen.
        EXPECT_NEAR(barMin.y, 0, 0.5f);
        EXPECT_NEAR(barMin.x, 0, 0.5f);
        EXPECT_NEAR(barMax.x, size.x, 0.5f);
        // At most 15% of the height: under 288 pixels on a 1920 high screen, 108 on the 720 high
        // one.
        EXPECT_LT(barMax.y, size.y * 0.15f);
        for (const char* part : {"Home Button", "Restart Button", "Level Label", "Coins"}) {
            const auto [min, max] = run.OnScreen(run.RectOf(std::string("Canvas/Top Bar/") + part));
            // The lower limit is the bar's own edge and not the screen's, so a part hanging out of
            // the bar fails too.
            EXPECT_TRUE(min.x >= 0 && min.y >= 0 && max.x <= size.x && max.y <= barMax.y) << part;
        }

        SceneCamera* cam = SceneCamera::main();
        ASSERT_NE(cam, nullptr);
        // The sand's top shows just below the bar: not under it, not floating mid-screen.
        float sandTop = -1e9f;
        // Takes the highest region, whatever order the engine lists them in, and measures 2.1
        // units up from its centre.
        for (RegionGenerator* r : engine.FindObjectsOfType<RegionGenerator>())
            sandTop = std::max(sandTop, r->transform().position().y + 2.1f);
        const float top = cam->WorldToScreenPoint({0, sandTop, 0}).y;
        // Screen y grows downwards, so a larger value is lower on the screen. On a 1920 high
        // screen the sand must start within 384 pixels below the bar.
        EXPECT_GT(top, barMax.y);
        EXPECT_LT(top, barMax.y + size.y * 0.2f);
        // Both sides of the sand are on screen; on portrait screens the frame's outside is not.
        for (float side : {-1.0f, 1.0f}) {
            // Measured one unit below the top of the sand. 4.9 units from the middle must be
            // visible on either side, while 5.6 must be cut off on portrait screens. A landscape
            // screen is wider than the level, so it is not held to the second rule.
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
        // The angle between the view axis and the sand's side. With the eye at x 0 and 20 units
        // away, the tangent is 4.9 / 20 = 0.245 and the stretch 1.0296, just under the limit; at
        // 19 units it would be 1.033 and fail. The camera therefore cannot come much closer to fit
        // a screen.
        const float offAxis = std::atan(std::abs(4.9f - std::abs(eye.x)) / std::abs(eye.z));
        EXPECT_LT(1 / std::cos(offAxis), 1.03f);
    }
}

TEST(LevelLook, RestartInTheTopBarReloadsTheLevel) {
    LevelRun run("lvl 2", {540, 960});
    ASSERT_TRUE(run.started);
    Engine& engine = run.engine;
    // The reference follows this one object, not its name. That tells the old manager from the one
    // of the same name which the reloaded level brings.
    ObjectRef manager(engine.Find("Game Manager"));
    ASSERT_TRUE(manager);
    const auto [min, max] = run.OnScreen(run.RectOf("Canvas/Top Bar/Restart Button"));
    const glm::vec2 at = (min + max) * 0.5f;
    // Press and release go into separate frames at the same point, the button's centre, as a real
    // tap would. The frames after the release leave time for the reload.
    run.finger.next = {{PointerEvent::Kind::Down, at}};
    run.Frames(1);
    run.finger.next = {{PointerEvent::Kind::Up, at}};
    run.Frames(3);
    EXPECT_FALSE(manager) << "the level's objects are replaced";
    EXPECT_EQ(engine.scenes().GetActiveScene().name, "lvl 2");
    // The old manager is gone, and a new one must have taken its place.
    EXPECT_NE(engine.Find("Game Manager"), nullptr);
}

// ---- colours, as the frame shows them ----

// Every label on screen, sampled from the drawn frame (the offscreen GL path the pixel tests use),
// for every colour theme, with the camera at the level's top, halfway down and at the goal: the
// frame with the label and the frame without it differ exactly where its letters are; there the
// first gives the ink and the second what lies under the letters: the bar's backing or whatever
// shows through it, the sand with its grain, walls, the background, a plate.
class LevelColours : public testing_support::OffscreenGlOfSize<540, 960> {
public:
    Image DrawFrame(Engine& engine) { return Draw(engine); }

protected:
    Image Draw(Engine& engine) { return DrawAndRead(BuildRenderFrame(engine, kSize)); }
};

// A screen box, top-left origin: [min, max).
struct Box {
    glm::ivec2 min, max;
    bool Empty() const { return min.x >= max.x || min.y >= max.y; }
};

struct Label {
    std::string name;
    std::string* text;
    std::function<Box()> box;  // where its letters can be, clipped to the screen
};

std::string PathOf(const GameObject& o) {
    const Transform* parent = o.transform().parent();
    return (parent ? PathOf(parent->gameObject()) + "/" : "") + o.name();
}

std::vector<Label> Labels(LevelRun& run) {
    std::vector<Label> labels;
    const glm::ivec2 screen(run.screen());
    const auto clip = [screen](glm::vec2 a, glm::vec2 b) {
        return Box{glm::clamp(glm::ivec2(glm::floor(a)), glm::ivec2(0), screen),
                   glm::clamp(glm::ivec2(glm::ceil(b)), glm::ivec2(0), screen)};
    };
    for (Text* t : run.engine.FindObjectsOfType<Text>()) {
        if (!t->enabled() || t->text.empty()) continue;
        auto* rect = t->GetComponent<RectTransform>();
        labels.push_back({PathOf(t->gameObject()), &t->text, [&run, rect, clip] {
                              const auto [a, b] = run.OnScreen(rect->CanvasRect());
                              return clip(a - 8.0f, b + 8.0f);  // letters may reach a little out
                          }});
    }
    for (TextMesh* t : run.engine.FindObjectsOfType<TextMesh>()) {
        if (t->text.empty()) continue;
        labels.push_back({PathOf(t->gameObject()), &t->text, [t, clip] {
                              const glm::vec2 p = SceneCamera::main()->WorldToScreenPoint(
                                  t->transform().position());
                              return clip(p - 150.0f, p + 150.0f);
                          }});
    }
    return labels;
}

Color ColourOf(Rgba8 p) {
    return {float(p.r) / 255, float(p.g) / 255, float(p.b) / 255, 1};
}

// The lowest contrast between the label's ink and what lies under any of its letters in `box`, or
// 0 when the label inks nothing in this frame. `where` receives that letter pixel's position.
float WorstContrast(const Image& with, const Image& without, Box box, glm::ivec2& where) {
    int strongest = 0;
    Rgba8 ink{};
    std::vector<glm::ivec2> letters;
    for (int y = box.min.y; y < box.max.y; ++y) {
        for (int x = box.min.x; x < box.max.x; ++x) {
            const Rgba8 a = with.At(x, y), b = without.At(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (d < 24) continue;  // edge smoothing and untouched pixels
            letters.push_back({x, y});
            if (d > strongest) strongest = d, ink = a;
        }
    }
    float worst = 0;
    for (glm::ivec2 p : letters) {
        const float c = ContrastRatio(ColourOf(ink), ColourOf(without.At(p.x, p.y)));
        if (worst == 0 || c < worst) worst = c, where = p;
    }
    return worst;
}

// Paints the level with theme `index` through the theme's own enabling, which picks at random.
bool UseTheme(LevelTheme& theme, int index) {
    for (int tries = 0; tries < 500; ++tries) {
        theme.gameObject().SetActive(false);
        theme.gameObject().SetActive(true);
        if (theme.RandColor == index) return true;
    }
    return false;
}

TEST_F(LevelColours, EveryLabelKeepsAContrastOfFourAndAHalfOnEveryTheme) {
    std::set<std::string> seen;
    for (int n = 1; n <= 11; ++n) {
        const std::string scene = "lvl " + std::to_string(n);
        SCOPED_TRACE(scene);
        LevelRun run(scene, kSize);
        ASSERT_TRUE(run.started);
        run.Frames(65);  // the goal shows its count after a second
        Engine& engine = run.engine;
        std::vector<LevelTheme*> themes = engine.FindObjectsOfType<LevelTheme>();
        ASSERT_EQ(themes.size(), 1u);
        GameObject* goal = engine.Find("Goal");
        ASSERT_NE(goal, nullptr);
        SceneCamera* cam = SceneCamera::main();
        ASSERT_NE(cam, nullptr);
        Transform& eye = cam->transform();
        const glm::vec3 top = eye.position();
        // How far down the camera goes for the goal to show in the screen's middle (the picture
        // moves by the same number of pixels for each unit the camera moves).
        const float goalY = cam->WorldToScreenPoint(goal->transform().position()).y;
        eye.SetPosition(top - glm::vec3(0, 1, 0));
        const float perUnit = goalY - cam->WorldToScreenPoint(goal->transform().position()).y;
        const float down = std::max(0.0f, (goalY - 0.5f * float(kSize.y)) / perUnit);
        const std::vector<Label> labels = Labels(run);
        for (int theme = 0; theme < int(themes[0]->wallColors.size()); ++theme) {
            ASSERT_TRUE(UseTheme(*themes[0], theme));
            for (float part : {0.0f, 0.5f, 1.0f}) {
                eye.SetPosition(top - glm::vec3(0, part * down, 0));
                const Image with = Draw(engine);
                for (const Label& label : labels) {
                    const Box box = label.box();
                    if (box.Empty()) continue;
                    const std::string text = std::exchange(*label.text, std::string());
                    const Image without = Draw(engine);
                    *label.text = text;
                    glm::ivec2 at{};
                    const float contrast = WorstContrast(with, without, box, at);
                    if (contrast == 0) continue;  // covered, or off screen
                    seen.insert(label.name);
                    EXPECT_GE(contrast, 4.5f)
                        << label.name << " \"" << text << "\" on theme " << theme
                        << " with the camera " << part << " of the way to the goal, at pixel "
                        << at.x << ", " << at.y;
                    // The counter once the goal is met reads in its own colour too.
                    if (label.name != "Goal/Count") continue;
                    TextMesh* count =
                        goal->transform().Find("Count")->gameObject().GetComponent<TextMesh>();
                    const Color plain =
                        std::exchange(count->color, goal->GetComponent<Finish>()->metColor);
                    const Image met = Draw(engine);
                    const float metContrast = WorstContrast(met, without, box, at);
                    count->color = plain;
                    EXPECT_GE(metContrast, 4.5f) << "the met counter on theme " << theme
                                                 << ", at pixel " << at.x << ", " << at.y;
                }
            }
        }
        eye.SetPosition(top);
    }
    for (const char* label :
         {"Canvas/Top Bar/Level Label", "Canvas/Top Bar/Coins", "Goal/Count", "Logo"})
        EXPECT_TRUE(seen.count(label)) << label << " was never seen on screen";
}

// A scene's screen with none of `pages` shown, then each page alone: every label of what is shown
// keeps 4.5:1 against what lies under its letters (drawn as the level labels are). Glyphs that are
// pictures rather than words (stars, sparkles) are left out. Returns the labels measured.
int CheckPageContrast(LevelColours& fixture, LevelRun& run, const std::vector<std::string>& pages) {
    Engine& engine = run.engine;
    // Each page alone: the menu's reward queue opens the welcome gift over whatever shows, so the
    // pages are set again after the frames that play the entrance tweens.
    auto showOnly = [&](const std::string& shown) {
        auto set = [&] {
            for (const std::string& page : pages)
                if (GameObject* o = FindPath(engine, page)) o->SetActive(page == shown);
            if (GameObject* menuAd = FindPath(engine, "Retention Canvas/Menu Ad Page"))
                menuAd->SetActive(false);
        };
        set();
        run.Frames(90);
        set();
    };
    auto words = [](const std::string& text) {
        return std::any_of(text.begin(), text.end(),
                           [](unsigned char c) { return std::isalnum(c) != 0; });
    };
    int measured = 0;
    std::vector<std::string> views = {""};  // no page shown, then each page
    views.insert(views.end(), pages.begin(), pages.end());
    for (const std::string& shown : views) {
        SCOPED_TRACE(shown.empty() ? "no page" : shown);
        if (!shown.empty()) {
            EXPECT_NE(FindPath(engine, shown), nullptr);
        }
        showOnly(shown);
        const Image with = fixture.DrawFrame(engine);
        for (const Label& label : Labels(run)) {
            if (!words(*label.text)) continue;
            const bool onPage =
                shown.empty()
                    ? std::none_of(pages.begin(), pages.end(),
                                   [&](const std::string& p) { return label.name.starts_with(p); })
                    : label.name.starts_with(shown + "/");
            if (!onPage) continue;
            const Box box = label.box();
            if (box.Empty()) continue;
            const std::string text = std::exchange(*label.text, std::string());
            const Image without = fixture.DrawFrame(engine);
            *label.text = text;
            glm::ivec2 at{};
            const float contrast = WorstContrast(with, without, box, at);
            if (contrast == 0) continue;
            ++measured;
            EXPECT_GE(contrast, 4.5f)
                << label.name << " \"" << text << "\" at pixel " << at.x << ", " << at.y;
        }
    }
    return measured;
}

// The menu, each of its pages and each pop-up it may show.
TEST_F(LevelColours, EveryMenuPageAndPopUpLabelKeepsAContrastOfFourAndAHalf) {
    LevelRun run("Loader", kSize);
    ASSERT_TRUE(run.started);
    EXPECT_GT(
        CheckPageContrast(*this, run,
                          {"Canvas/Skins Page", "Canvas/Store Page", "Canvas/Settings Page",
                           "Canvas/Welcome Gift", "Canvas/Daily Gift", "Canvas/Offline Earnings",
                           "Retention Canvas/Rate Page", "Retention Canvas/Share Page",
                           "Retention Canvas/Exit/PopUp_NoAd"}),
        40);
}

// A level's result cards and the pop-ups that follow a level, over the level's first screen.
TEST_F(LevelColours, EveryLevelCardAndPopUpLabelKeepsAContrastOfFourAndAHalf) {
    LevelRun run("lvl 2", kSize);
    ASSERT_TRUE(run.started);
    EXPECT_GT(
        CheckPageContrast(*this, run,
                          {"Canvas/Result Panel/Won", "Canvas/Level Failed", "Canvas/Coins Added",
                           "Canvas/Gift Box", "Canvas/Watch To Unlock"}),
        15);
}

}  // namespace

namespace {

// Every button of a scene, on every page whether shown or not.
std::vector<Button*> AllButtons(Engine& engine) {
    return engine.FindObjectsOfType<Button>(true);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

}  // namespace

// The banner shows on the menu and on the result, failed, pause and settings pages: no button of
// any page may sit under it, nor under the toast line, on any phone shape.
TEST(PageLayout, NoButtonOfAnyPageSitsUnderTheBannerOrTheToast) {
    LevelRun run("Launch", {1080, 1920});
    ASSERT_TRUE(run.started);
    Engine& engine = run.engine;
    GameObject* banner = FindPath(engine, "AdManager/Canvas/AdBanner");
    GameObject* toastLine = FindPath(engine, "AdManager/Canvas/Toast");
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(toastLine, nullptr);
    for (const char* scene : {"Loader", "lvl 1"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.scenes().LoadScene(scene));
        run.Frames(3);
        ASSERT_EQ(engine.scenes().GetActiveScene().name, scene);
        const std::vector<Button*> buttons = AllButtons(engine);
        ASSERT_GT(buttons.size(), 5u);
        for (glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(1080, 2340),
                                glm::ivec2(1440, 3200), glm::ivec2(768, 1024)}) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
            engine.input().screenSize = size;
            const Rect strip = banner->GetComponent<RectTransform>()->CanvasRect();
            EXPECT_NEAR(strip.y, RootRect(glm::vec2(size)).y, 0.5f) << "on the bottom edge";
            const Rect toast = toastLine->GetComponent<RectTransform>()->CanvasRect();
            for (Button* b : buttons) {
                if (b->gameObject().transform().IsChildOf(*banner->transform().parent())) continue;
                auto* rt = b->GetComponent<RectTransform>();
                if (!rt) continue;
                const std::string what = b->gameObject().name() + " of " +
                                         b->gameObject().transform().parent()->gameObject().name();
                EXPECT_FALSE(Overlap(rt->CanvasRect(), strip)) << "under the banner: " << what;
                EXPECT_FALSE(Overlap(rt->CanvasRect(), toast)) << "under the toast: " << what;
            }
            // Nor the won card's coin line, which a "coins added" toast once hid.
            if (GameObject* line = FindPath(engine, "Canvas/Result Panel/Won/Card/Coins")) {
                EXPECT_FALSE(Overlap(line->GetComponent<RectTransform>()->CanvasRect(), toast));
            }
        }
    }
}

// The menu's title goes with its centred buttons: on a tall phone no gap opens between them.
TEST(PageLayout, TheMenusTitleKeepsItsPlaceAboveThePlayButtonOnEveryShape) {
    LevelRun run("Loader", {1080, 1920});
    ASSERT_TRUE(run.started);
    auto gap = [&] {
        return run.RectOf("Canvas/Title").y -
               (run.RectOf("Canvas/Play").y + run.RectOf("Canvas/Play").height);
    };
    const float reference = gap();
    EXPECT_GT(reference, 0);
    for (glm::ivec2 size :
         {glm::ivec2(1080, 2340), glm::ivec2(1440, 3200), glm::ivec2(768, 1024)}) {
        run.engine.input().screenSize = size;
        EXPECT_NEAR(gap(), reference, 1) << size.x << "x" << size.y;
    }
}
