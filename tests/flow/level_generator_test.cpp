// The level generator: layouts drawn from the level number alone, along the curve and inside the
// sand, and scenes dressed from the parts of a small fixture frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "flow/level_generator.h"

using nlohmann::json;

namespace {
// Lists as vectors: a braced list of one json reads as an array with one compiler and as the
// element itself with another (the web build's), so `{Comp(...)}` must not pass as a json.
json Obj(const std::string& name, std::vector<json> components = {},
         std::vector<json> children = {}) {
    // An empty list leaves its key out entirely, so a reader of these objects has to allow for a
    // missing "components" or "children", as CountComponents does.
    json o = json::object();
    o["name"] = name;
    if (!components.empty()) o["components"] = json(components);
    if (!children.empty()) o["children"] = json(children);
    return o;
}
// The fields come in by value, so the caller's json stays as it was, and "type" is written last,
// so it wins over any "type" among the fields.
json Comp(const std::string& type, json fields = json::object()) {
    fields["type"] = type;
    return fields;
}

// A level scene with one of each part, the way the shipped levels are laid out.
json FrameScene() {
    // One collider json, copied into both Left and Right of the goal's box.
    json side = Comp("BoxCollider2D", {{"size", {1, 1}}});
    // Positions in these lists matter as well as names. The scene test reads the goal's right wall
    // as child 1 of child 0, takes component 0 of the manager and the theme, and expects Canvas
    // and UI Manager as the last two objects. The values are chosen to differ from what a layout
    // gives: level 3 where the test builds level 40, and three colours in a list where one must
    // remain.
    return {{"objects",
             {Obj("Game Manager", {Comp("GameManager", {{"level", 3}})}),
              Obj("Region 1", {Comp("RegionGenerator", {{"randomObstacle", true}})},
                  {Obj("Walls", {Comp("MeshFilter")}),
                   Obj("Pocket 1", {Comp("Stamp", {{"radius", 1.2}})})}),
              Obj("Trap 1", {},
                  {Obj("Peg 1", {Comp("CircleCollider2D")}),
                   Obj("Slider", {Comp("Shuttle", {{"range", 1.4}, {"period", 2.4}})})}),
              Obj("Environment", {},
                  {json{{"name", "Backdrop"}, {"scale", {40, 3, 1}}},
                   json{{"name", "Frame Left"}, {"scale", {0.8, 3, 1}}}}),
              Obj("Level Manager", {Comp("LevelManager")}),
              Obj("Theme", {Comp("LevelTheme", {{"sandColors", {"#111111", "#222222", "#333333"}},
                                                {"wallColors", {"#444444", "#555555", "#666666"}},
                                                {"sandWallColors", {"#7", "#8", "#9"}},
                                                {"bgColors", {"#A", "#B", "#C"}}})}),
              Obj("Goal",
                  {Comp("BoxCollider2D", {{"isTrigger", true}, {"size", {3.2, 1.9}}}),
                   Comp("Animator", {{"rules", {{{"value", {3.1, 1.8, 0.05}}}}}})},
                  {Obj("Box", {},
                       {Obj("Left", {side}), Obj("Right", {side}),
                        json{{"name", "Bottom"}, {"scale", {3.85, 0.25, 0.8}}},
                        json{{"name", "Lid"}, {"scale", {3.85, 0.2, 0.8}}}}),
                   Obj("Destroyer", {Comp("BoxCollider2D", {{"size", {3.0, 0.5}}})})}),
              Obj("Fail Zone", {Comp("FailCollider")}),
              json{{"prefab", "Ball"}, {"name", "Ball 1.1"}, {"position", {0, 0, 0}}},
              Obj("Canvas", {Comp("Canvas")}), Obj("UI Manager", {Comp("UIManager")})}}};
}

// The two sets cover both shapes of cavity, a radius and a size, and both spinning components.
// Each set holds exactly one Stamp, which the Stamp count in the scene test relies on.
std::vector<json> Sets() {
    json spin = Obj("Spinner", {Comp("Rotating", {{"speed", 90}})});
    json turn = Obj("Spinner", {Comp("Rotateobject", {{"speed", 70}})});
    return {Obj("Set A", {}, {Obj("Round Cavity", {Comp("Stamp", {{"radius", 1.8}})}), spin}),
            Obj("Set B", {},
                {Obj("Cavity", {Comp("Stamp", {{"size", {6, 3}}})}),
                 Obj("Peg 0", {Comp("CircleCollider2D")}), turn})};
}

// Walks the whole tree: each matching component adds 1 through the bool comparison, and children
// are counted by recursion. Objects without components, such as a prefab reference, add nothing.
// Every component must have a "type", since it is read without a default.
int CountComponents(const json& objects, const std::string& type) {
    int n = 0;
    for (const json& o : objects) {
        for (const json& c : o.value("components", json::array())) n += c["type"] == type;
        if (o.contains("children")) n += CountComponents(o["children"], type);
    }
    return n;
}
}  // namespace

// Each of the 15 pairs of level and candidate is laid out and built twice from scratch. Comparing
// the scene text covers everything that reaches the scene, not just chosen layout fields. The 2
// and 3 match the two sets of Sets() and the three colours in each of the fixture's theme lists.
TEST(LevelGenerator, TheSameNumberAndCandidateMakeTheSameLayoutAndOthersDiffer) {
    levelgen::Parts parts;
    std::string error;
    ASSERT_TRUE(levelgen::ReadParts(FrameScene(), Sets(), parts, error)) << error;
    std::set<std::string> seen;
    for (int n : {12, 13, 40, 61, 500}) {
        for (int c : {0, 1, 2}) {
            const std::string a =
                levelgen::SceneText(levelgen::BuildScene(levelgen::MakeLayout(n, c, 2, 3), parts));
            const std::string b =
                levelgen::SceneText(levelgen::BuildScene(levelgen::MakeLayout(n, c, 2, 3), parts));
            EXPECT_EQ(a, b) << n << "/" << c;
            // The insert fails when an earlier pair gave the same text, so one set compares every
            // pair with all those before it.
            EXPECT_TRUE(seen.insert(a).second)
                << "level " << n << " candidate " << c << " repeats another";
        }
    }
    // The stream is its own: fixed numbers, whatever else has drawn.
    levelgen::Stream s(12, 0), t(12, 0);
    EXPECT_EQ(s.Next(), t.Next());
    // The candidate is part of the seed too: with the same level, another candidate must already
    // differ in its first draw.
    EXPECT_NE(levelgen::Stream(12, 0).Next(), levelgen::Stream(12, 1).Next());
}

// Checks 389 levels with three candidates each, 1167 layouts. The curve is compared with the level
// before, so a single step back anywhere fails, while equal neighbours are allowed.
TEST(LevelGenerator, TheCurveGrowsWithinTheShippedDemandsAndEveryPartFitsItsSand) {
    // Level 12 is first compared with itself, which holds trivially; the real comparisons start at
    // 13.
    levelgen::Targets prev = levelgen::CurveFor(12);
    for (int n = 12; n <= 400; ++n) {
        const levelgen::Targets t = levelgen::CurveFor(n);
        EXPECT_GE(t.regions, prev.regions);
        EXPECT_GE(t.pockets, prev.pockets);
        EXPECT_GE(t.obstacles, prev.obstacles);
        EXPECT_LE(t.goalW, prev.goalW);
        EXPECT_GE(t.goalW, 2.8);
        EXPECT_GE(t.ballsPerPocket, 6);
        prev = t;
        for (int c = 0; c < 3; ++c) {
            const levelgen::Layout l = levelgen::MakeLayout(n, c, 5, 5);
            ASSERT_FALSE(l.pockets.empty());
            EXPECT_EQ(l.pockets[0].region, 0);
            EXPECT_GE(l.pockets[0].active, 1);
            EXPECT_LE(l.regions, 14) << n;
            // Shared by the pockets, obstacles and traps of one layout, so a region taken by one
            // kind is refused to the others as well. It starts empty for each candidate.
            std::set<int> used;
            for (const auto& p : l.pockets) {
                EXPECT_TRUE(used.insert(p.region).second) << n << ": two parts in a region";
                // The pocket's hole (under 1 unit) inside the sand's 4.9 and its 2.1 of height.
                EXPECT_LE(std::fabs(p.x) + 1.0, 4.9) << n;
                EXPECT_LE(std::fabs(p.y), 1.0) << n;
                // Regions count from 0, so with 14 of them the lowest is 13 and a pocket may be in
                // 12 at most.
                EXPECT_LT(p.region, l.regions - 1) << n << ": the lowest region stays clear";
            }
            for (const auto& o : l.obstacles) EXPECT_TRUE(used.insert(o.region).second) << n;
            for (const auto& t : l.traps) {
                EXPECT_TRUE(used.insert(t.region).second) << n;
                // A trap's half width is its radius or half its w, whichever is larger. With r 0
                // and w 3 that is 1.5, so x may reach 2.6 to either side.
                EXPECT_LE(std::fabs(t.x) + std::max(t.r, t.w / 2), 4.1) << n;
                // Only a trap with a radius is held to this; with r at 0 the bound would be 0 and
                // no bar could pass. A radius of 1.8 allows a length of up to 3.6.
                if (t.r > 0) {
                    EXPECT_LE(t.length, 2 * t.r) << "the spinner turns inside its cave";
                }
            }
            // The narrowest goal, 2.8, may stand up to 3.2 from the middle. The tiny slack allows
            // for rounding when a goal touches the limit exactly.
            EXPECT_LE(std::fabs(l.goalX) + l.goalW / 2, 4.6 + 1e-9) << n;
            EXPECT_LT(l.theme, 5);
        }
    }
}

TEST(LevelGenerator, TheSceneIsTheFrameWithTheLayoutsRegionsTrapsGoalAndBalls) {
    levelgen::Parts parts;
    std::string error;
    ASSERT_TRUE(levelgen::ReadParts(FrameScene(), Sets(), parts, error)) << error;
    const levelgen::Layout l = levelgen::MakeLayout(40, 0, 2, 3);
    const json scene = levelgen::BuildScene(l, parts);
    const json& objects = scene["objects"];
    int regions = 0, balls = 0;
    for (const json& o : objects) {
        // rfind from position 0 is a prefix test, and the default makes an object without a name
        // count as no region instead of throwing.
        regions += o.value("name", "").rfind("Region ", 0) == 0;
        balls += o.value("prefab", "") == "Ball";
    }
    EXPECT_EQ(regions, l.regions);
    EXPECT_EQ(balls, l.Balls());
    EXPECT_EQ(CountComponents(objects, "RegionGenerator"), l.regions);
    // The fixture's own pocket, trap and ball are layout, not frame: none of them is copied.
    EXPECT_EQ(CountComponents(objects, "Stamp"),
              int(l.pockets.size() + l.traps.size() + l.obstacles.size()));
    for (const json& o : objects) {
        if (o["name"] == "Game Manager") {
            EXPECT_EQ(o["components"][0]["level"], 40);
        }
        if (o["name"] == "Theme") {
            EXPECT_EQ(o["components"][0]["wallColors"].size(), 1u);
        }
        if (o["name"] == "Goal") {
            // The path leads to Goal, Box, Right: the wall stands half the goal's width from its
            // centre, so a width of 3 puts it at 1.5.
            EXPECT_NEAR(o["children"][0]["children"][1]["position"][0].get<double>(), l.goalW / 2,
                        1e-4);
            EXPECT_NEAR(o["position"][0].get<double>(), l.goalX, 1e-4);
        }
    }
    // The frame keeps its order: the canvas after the goal and balls, the UI manager last.
    EXPECT_EQ(objects.back()["name"], "UI Manager");
    EXPECT_EQ(objects[objects.size() - 2]["name"], "Canvas");
}

TEST(LevelGenerator, AMissingPartIsNamed) {
    struct Case {
        const char* drop;
        const char* says;
    } cases[] = {{"Goal", "'Goal'"},
                 {"Fail Zone", "'Fail Zone'"},
                 {"Region 1", "sand region"},
                 {"Environment", "'Environment'"}};
    for (const Case& c : cases) {
        // A fresh frame for each case, so that just one part is missing at a time.
        json scene = FrameScene();
        auto& objects = scene["objects"];
        objects.erase(std::remove_if(objects.begin(), objects.end(),
                                     [&](const json& o) { return o.value("name", "") == c.drop; }),
                      objects.end());
        levelgen::Parts parts;
        std::string error;
        EXPECT_FALSE(levelgen::ReadParts(scene, Sets(), parts, error)) << c.drop;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    levelgen::Parts parts;
    std::string error;
    // No sets at all, and a scene that is an array instead of an object, must both give false
    // rather than throw.
    EXPECT_FALSE(levelgen::ReadParts(FrameScene(), {}, parts, error));
    EXPECT_FALSE(levelgen::ReadParts(json::array(), Sets(), parts, error));
}

TEST(LevelGenerator, SlidersTakeTheRegionsLeftFreeAndChangeNothingElse) {
    levelgen::Parts parts;
    std::string error;
    ASSERT_TRUE(levelgen::ReadParts(FrameScene(), Sets(), parts, error)) << error;
    ASSERT_FALSE(parts.slider.is_null());  // from the frame scene's own trap
    int withSliders = 0;
    for (int n = 12; n <= 80; ++n) {
        const levelgen::Layout plain = levelgen::MakeLayout(n, 0, 2, 3, false);
        const levelgen::Layout l = levelgen::MakeLayout(n, 0, 2, 3, true);
        // Taking the sliders out of the second layout must give the plain scene to the letter. So
        // adding them may not shift a random draw that any other part depends on.
        EXPECT_EQ(levelgen::SceneText(levelgen::BuildScene(plain, parts)),
                  levelgen::SceneText(levelgen::BuildScene(
                      [&] {
                          levelgen::Layout without = l;
                          std::erase_if(without.traps, [](const auto& t) { return t.slider; });
                          return without;
                      }(),
                      parts)))
            << n;
        int sliders = 0;
        std::set<int> regions;
        for (const auto& t : l.traps) {
            // Runs before the skip below, so sliders and other traps are checked against each
            // other.
            EXPECT_TRUE(regions.insert(t.region).second) << n;
            if (!t.slider) continue;
            ++sliders;
            EXPECT_LE(std::fabs(t.x) + t.w / 2, 4.0 + 1e-9) << n;
            // The bar moves by its range to both sides: length 1 with range 1.4 needs a cave 3.8
            // wide.
            EXPECT_GE(t.w, t.length + 2 * t.range) << "the bar slides inside its cave";
        }
        for (const auto& p : l.pockets) EXPECT_FALSE(regions.count(p.region)) << n;
        for (const auto& o : l.obstacles) EXPECT_FALSE(regions.count(o.region)) << n;
        if (n < 20) {
            EXPECT_EQ(sliders, 0);
        }
        withSliders += sliders > 0;
        EXPECT_EQ(CountComponents(levelgen::BuildScene(l, parts)["objects"], "Shuttle"), sliders);
    }
    // Guards against passing emptily: without this, a generator that never placed a slider would
    // satisfy every check above.
    EXPECT_GT(withSliders, 10);
}
