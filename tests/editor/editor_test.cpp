#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../cli/run_fixture.h"
#include "cli/game_setup.h"
#include "editor/editor.h"
#include "platform/core/read_file.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/scene_file.h"
#include "processes.h"

namespace {
using dd::editor::Editor;
using dd::editor::LevelDoc;

std::string Slurp(const fs::path& file) {
    std::string text, error;
    dd::ReadRegularFile(file, 64u << 20, text, error);
    return text;
}

fs::path Shipped() {
    return dd::Assets::ContentRoot();
}

std::vector<fs::path> ShippedLevels() {
    std::vector<fs::path> out;
    for (int n = 1; fs::exists(Shipped() / "scenes" / ("lvl " + std::to_string(n) + ".json")); ++n)
        out.push_back(Shipped() / "scenes" / ("lvl " + std::to_string(n) + ".json"));
    return out;
}

// A copy of the shipped content the test may write into.
struct ContentCopy {
    fs::path dir;
    explicit ContentCopy(const std::string& name) {
        dir = run_test::FreshDir("editor-" + name) / "content";
        fs::create_directories(dir.parent_path());
        fs::copy(Shipped(), dir, fs::copy_options::recursive);
    }
    ~ContentCopy() { fs::remove_all(dir.parent_path()); }
    fs::path Scene(const std::string& name) const { return dir / "scenes" / (name + ".json"); }
};

// An editor on a new level 12 of `content`, started from the first level's frame.
Editor NewLevel(const ContentCopy& content, dd::editor::EditorHooks hooks = {}) {
    std::string error;
    auto frame = LevelDoc::Open(content.Scene("lvl 1"), error);
    EXPECT_TRUE(frame) << error;
    LevelDoc doc = LevelDoc::Empty(*frame, 12);
    EXPECT_TRUE(doc.TakeObstacleSets(content.dir / "prefabs" / "Prebuilds", error)) << error;
    return Editor(std::move(doc), content.Scene("lvl 12"), content.dir / "scenes" / "build.json",
                  "lvl 12", std::move(hooks));
}

// Canvas points over world points, as the view shows them.
void Tap(Editor& e, glm::vec2 world) {
    glm::vec2 c = e.ToCanvas(world);
    e.PointerDown(c);
    e.PointerUp(c);
}
void Drag(Editor& e, glm::vec2 from, glm::vec2 to) {
    e.PointerDown(e.ToCanvas(from));
    e.PointerMove(e.ToCanvas(to));
    e.PointerUp(e.ToCanvas(to));
}

void BuildSmallLevel(Editor& e) {
    e.Press("REGION");
    Tap(e, {0, 0});
    e.Press("REGION");
    Tap(e, {0, -4.25f});
    e.Press("POCKET");
    Tap(e, {0, 0.6f});
    e.Press("GOAL");
    Tap(e, {0, -9});
}
}  // namespace

TEST(LevelEditor, EveryShippedLevelOpensAndSavesBackTheSameBytes) {
    auto levels = ShippedLevels();
    ASSERT_GE(levels.size(), 11u);
    ContentCopy content("roundtrip");
    for (const fs::path& shipped : levels) {
        std::string name = shipped.stem().string(), error;
        auto doc = LevelDoc::Open(content.Scene(name), error);
        ASSERT_TRUE(doc) << error;
        EXPECT_TRUE(doc->Problems().empty()) << name << ": " << doc->Problems().front();
        Editor e(std::move(*doc), content.Scene(name), content.dir / "scenes" / "build.json", name,
                 {});
        ASSERT_TRUE(e.Save()) << e.status();
        EXPECT_EQ(Slurp(content.Scene(name)), Slurp(shipped)) << name;
    }
    EXPECT_EQ(Slurp(content.dir / "scenes" / "build.json"),
              Slurp(Shipped() / "scenes" / "build.json"));
}

// The view the editor shows of every shipped level loads: nothing it keeps refers to a part it
// leaves out (the parts that only play).
TEST(LevelEditor, TheViewOfEveryShippedLevelLoads) {
    dd::cli::RegisterAllComponents();
    for (const fs::path& shipped : ShippedLevels()) {
        std::string name = shipped.stem().string(), error;
        auto doc = LevelDoc::Open(shipped, error);
        ASSERT_TRUE(doc) << error;
        const Editor e(std::move(*doc), shipped, Shipped() / "scenes" / "build.json", name, {});
        const auto view = nlohmann::json::parse(e.ViewScene().dump());
        EXPECT_TRUE(dd::PrepareSceneJson(view, name + " (the editor's view)", error)) << error;
    }
}

TEST(LevelEditor, BuildsALevelFromNothingAndUndoesAndRedoesEveryEdit) {
    ContentCopy content("build");
    Editor e = NewLevel(content);
    std::string empty = e.doc().Text();
    EXPECT_EQ(e.doc().Regions().size(), 0u);
    EXPECT_EQ(e.doc().BallCount(), 0);
    BuildSmallLevel(e);
    ASSERT_EQ(e.doc().Regions().size(), 2u);
    ASSERT_EQ(e.doc().Pockets().size(), 1u);
    EXPECT_EQ(e.doc().Pockets()[0].balls, 8);
    EXPECT_TRUE(e.doc().Pockets()[0].active);
    ASSERT_TRUE(e.doc().Goal());
    EXPECT_TRUE(e.doc().Problems().empty()) << e.doc().Problems().front();
    std::string built = e.doc().Text();

    // Moves snap to the grid; the pocket's balls and its stamp go with it.
    Drag(e, {0, 0.5f}, {-1.08f, 0.62f});
    EXPECT_FLOAT_EQ(e.doc().Pockets()[0].centre.x, -1.0f);
    EXPECT_FLOAT_EQ(e.doc().Pockets()[0].centre.y, 0.5f);
    EXPECT_EQ(e.doc().Pockets()[0].balls, 8);
    e.Press("BALLS+");
    EXPECT_EQ(e.doc().Pockets()[0].balls, 9);
    e.Press("GOAL%+");
    EXPECT_EQ(e.doc().GoalPercent(), 85);
    Drag(e, {0, -4.25f}, {0, -4.5f});  // the lower region
    EXPECT_FLOAT_EQ(e.doc().Regions()[1].y, -4.5f);

    for (int i = 0; i < 4; ++i) EXPECT_TRUE(e.Undo());
    EXPECT_EQ(e.doc().Text(), built);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(e.Undo());
    EXPECT_EQ(e.doc().Text(), empty);
    EXPECT_FALSE(e.Undo());
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(e.Redo());
    EXPECT_EQ(e.doc().Pockets()[0].balls, 9);
    EXPECT_FALSE(e.Redo());
    e.Press("UNDO");
    e.Press("DELETE");  // the selection went with the undo: nothing to delete
    EXPECT_EQ(e.doc().Pockets()[0].balls, 9);
}

TEST(LevelEditor, CopiesPocketsAndRegionsAndMovesTheFailureZone) {
    ContentCopy content("copy");
    Editor e = NewLevel(content);
    BuildSmallLevel(e);
    Tap(e, {0, 0.5f});
    e.Press("DUP");
    ASSERT_EQ(e.doc().Pockets().size(), 2u);
    EXPECT_EQ(e.doc().Pockets()[1].balls, 8);
    EXPECT_TRUE(e.doc().Pockets()[1].active);  // a copy of an awake pocket is awake
    EXPECT_FLOAT_EQ(e.doc().Pockets()[1].centre.x, 2.0f);
    EXPECT_EQ(e.doc().BallCount(), 16);
    Tap(e, {0, -4.25f});
    e.Press("DUP");
    ASSERT_EQ(e.doc().Regions().size(), 3u);
    EXPECT_FLOAT_EQ(e.doc().Regions()[2].y, -8.5f);  // 4.25 apart, as shipped
    // The copy reaches over the container: the level says so until the container moves down.
    EXPECT_FALSE(e.Save());
    EXPECT_NE(e.status().find("Goal: the container is outside the level"), std::string::npos);
    Drag(e, {0, -9}, {0, -13});
    Drag(e, {0, -18}, {0, -17.5f});  // the failure zone followed the container; now a little up
    ASSERT_TRUE(e.doc().FailZoneY());
    EXPECT_FLOAT_EQ(*e.doc().FailZoneY(), -17.5f);
    EXPECT_TRUE(e.doc().Problems().empty()) << e.doc().Problems().front();
    // The container's width: its walls go with it, within the level.
    for (int i = 0; i < 3; ++i) e.Press("WIDTH+");
    EXPECT_NEAR(e.doc().Goal()->width, 4.2f, 1e-4);
    for (int i = 0; i < 20; ++i) e.Press("WIDTH-");
    EXPECT_NEAR(e.doc().Goal()->width, 2.0f, 1e-4);
    EXPECT_NE(e.status().find("cannot"), std::string::npos) << e.status();
    e.Press("CAM+");
    EXPECT_FLOAT_EQ(e.doc().CameraOffset(), -2.0f);
}

bool HasProblem(const Editor& e, const std::string& what) {
    for (auto& p : e.doc().Problems())
        if (p.find(what) != std::string::npos) return true;
    return false;
}

// The scene as the game would prepare it: every field, prefab and reference checked.
bool Loads(const LevelDoc& doc, std::string& error) {
    dd::cli::RegisterAllComponents();
    return dd::PrepareSceneJson(nlohmann::json::parse(doc.Text()), "edited", error) != nullptr;
}

TEST(LevelEditor, PlacesTunesMovesAndCopiesObstaclesFromTheShippedSets) {
    using dd::editor::TrapKind;
    ContentCopy content("obstacles");
    Editor e = NewLevel(content);
    BuildSmallLevel(e);
    const std::string built = e.doc().Text();
    ASSERT_EQ(e.doc().SetNames().size(), 5u);

    // SET twice offers the second set; KIND turns a placed set into the next.
    e.Press("SET");
    e.Press("SET");
    Tap(e, {0, -4.25f});
    ASSERT_EQ(e.doc().Sets().size(), 1u);
    EXPECT_EQ(e.doc().Sets()[0].prefab, "Prebuilds/Set 2 Spinner Left");
    EXPECT_EQ(e.doc().Sets()[0].region, 1);
    e.Press("KIND");
    EXPECT_EQ(e.doc().Sets()[0].prefab, "Prebuilds/Set 3 Twin Spinners");
    ASSERT_EQ(e.doc().Sets()[0].caves.size(), 2u);
    Drag(e, {-3, -4.25f}, {-4, -4.25f});  // its left chamber into the wall
    EXPECT_TRUE(HasProblem(e, "Obstacles 1 (Set 3 Twin Spinners): inside a wall")) << e.status();
    e.Undo();

    // A spinner, faster and turning the other way, then into the region below: its cave follows.
    e.Press("SPIN");
    Tap(e, {2.5f, -0.75f});
    e.Press("SPEED+");
    e.Press("FLIP");
    e.Press("LONG-");
    auto traps = e.doc().Traps();
    ASSERT_EQ(traps.size(), 1u);
    EXPECT_EQ(traps[0].kind, TrapKind::Spinner);
    EXPECT_FLOAT_EQ(traps[0].speed, -110);
    EXPECT_NEAR(traps[0].length, 2.0f, 1e-4);
    EXPECT_NEAR(traps[0].box.max.x - traps[0].box.min.x, 2.4f, 1e-4);  // the cave shrank too
    EXPECT_EQ(traps[0].region, 0);
    Drag(e, {2.5f, -0.75f}, {2.4f, -5.2f});
    traps = e.doc().Traps();
    EXPECT_EQ(traps[0].region, 1);
    EXPECT_FLOAT_EQ(traps[0].centre.y, -5.25f);
    EXPECT_FLOAT_EQ(traps[0].box.Centre().y, -5.25f);
    // SPIN again: one turned by its transform, its speed a direction and a size.
    e.Press("SPIN");
    e.Press("SPIN");
    Tap(e, {-2.75f, 0.75f});
    e.Press("SPEED-");
    EXPECT_EQ(e.doc().Traps()[1].kind, TrapKind::TurnSpinner);
    EXPECT_FLOAT_EQ(e.doc().Traps()[1].speed, -60);  // the shipped one's -80, 20 slower

    // A slider, slower and reaching further; pegs; a wall, longer and turned.
    e.Press("SLIDE");
    Tap(e, {0, -1.75f});
    e.Press("SPEED-");
    e.Press("RANGE+");
    e.Press("PEGS");
    Tap(e, {0, -5.5f});
    e.Press("WALL");
    Tap(e, {2.5f, 1.5f});
    for (int i = 0; i < 5; ++i) e.Press("LONG+");
    e.Press("TURN");
    traps = e.doc().Traps();
    ASSERT_EQ(traps.size(), 5u);
    EXPECT_EQ(traps[2].kind, TrapKind::Slider);
    EXPECT_FLOAT_EQ(traps[2].period, 3.5f);
    EXPECT_FLOAT_EQ(traps[2].range, 1.85f);
    EXPECT_NEAR(traps[2].box.max.x - traps[2].box.min.x, 1.4f + 2 * 1.85f + 0.4f, 1e-3);
    EXPECT_EQ(traps[3].kind, TrapKind::Pegs);
    EXPECT_EQ(traps[4].kind, TrapKind::Wall);
    EXPECT_EQ(traps[4].region, 0);
    EXPECT_NEAR(traps[4].length, 3.0f, 1e-4);
    EXPECT_FLOAT_EQ(traps[4].angle, 15);
    EXPECT_TRUE(e.doc().Problems().empty()) << e.doc().Problems().front();
    std::string error;
    EXPECT_TRUE(Loads(e.doc(), error)) << error;

    // Out of bounds, each says so by name.
    Drag(e, {2.5f, 1.5f}, {3.5f, 1.5f});
    EXPECT_TRUE(HasProblem(e, "Trap 5 (wall): outside the level"));
    e.Undo();
    Drag(e, {0, -1.75f}, {0, 2});
    EXPECT_TRUE(HasProblem(e, "Trap 3 (slider): outside its region Region 1"));
    e.Undo();

    // DUP copies the selected obstacle beside it; a region's copy takes its set and obstacles.
    Tap(e, {0, -5.5f});
    e.Press("DUP");
    EXPECT_EQ(e.doc().Traps().size(), 6u);
    EXPECT_EQ(e.doc().Traps()[5].kind, TrapKind::Pegs);
    EXPECT_FLOAT_EQ(e.doc().Traps()[5].centre.x, 2.0f);
    e.Press("DELETE");
    EXPECT_EQ(e.doc().Traps().size(), 5u);
    Tap(e, {-4, -3});  // the lower region
    e.Press("DUP");
    EXPECT_EQ(e.doc().Sets().size(), 2u);
    EXPECT_EQ(e.doc().Traps().size(), 7u);  // its spinner and pegs
    EXPECT_EQ(e.doc().Sets()[1].region, 2);
    // Deleting that region takes its set, its obstacles and nothing else.
    e.Press("DELETE");
    EXPECT_EQ(e.doc().Sets().size(), 1u);
    EXPECT_EQ(e.doc().Traps().size(), 5u);

    int steps = 0;
    while (e.doc().Text() != built && e.Undo()) ++steps;
    EXPECT_EQ(e.doc().Text(), built) << steps << " undone";
}

TEST(LevelEditor, ReadsTheShippedLevelsObstaclesAndTheirRandomSets) {
    using dd::editor::TrapKind;
    struct Case {
        const char* level;
        int trap;
        TrapKind kind;
        float speed, range, period;
        int region;
    };
    const Case cases[] = {
        {"lvl 6", 1, TrapKind::Spinner, 120, 0, 0, 1},
        {"lvl 6", 2, TrapKind::Pegs, 0, 0, 0, 3},
        {"lvl 8", 1, TrapKind::Slider, 0, 1.6f, 3, 1},
        {"lvl 8", 2, TrapKind::TurnSpinner, -100, 0, 0, 3},
    };
    for (const Case& c : cases) {
        std::string error;
        auto doc = LevelDoc::Open(Shipped() / "scenes" / (std::string(c.level) + ".json"), error);
        ASSERT_TRUE(doc) << error;
        auto traps = doc->Traps();
        ASSERT_GE(int(traps.size()), c.trap) << c.level;
        const auto& t = traps[size_t(c.trap - 1)];
        EXPECT_EQ(t.kind, c.kind) << c.level << " trap " << c.trap;
        EXPECT_FLOAT_EQ(t.speed, c.speed) << c.level << " trap " << c.trap;
        EXPECT_FLOAT_EQ(t.range, c.range) << c.level << " trap " << c.trap;
        EXPECT_FLOAT_EQ(t.period, c.period) << c.level << " trap " << c.trap;
        EXPECT_EQ(t.region, c.region) << c.level << " trap " << c.trap;
        // The trap stands in its cave.
        EXPECT_NEAR(glm::length(t.box.Centre() - t.centre), 0, 1e-4) << c.level;
    }
    std::string error;
    auto eleven = LevelDoc::Open(Shipped() / "scenes" / "lvl 11.json", error);
    ASSERT_TRUE(eleven) << error;
    int random = 0;
    for (auto& r : eleven->Regions()) random += r.randomSet;
    EXPECT_GT(random, 0);
    // RANDOM on a selected region: it takes a set of its own at the start, or stops.
    ContentCopy content("random");
    Editor e = NewLevel(content);
    BuildSmallLevel(e);
    Tap(e, {-4, -4.25f});
    e.Press("RANDOM");
    EXPECT_TRUE(e.doc().Regions()[1].randomSet);
    EXPECT_NE(e.status().find("Region 2 takes a random obstacle set"), std::string::npos);
    e.Undo();
    EXPECT_FALSE(e.doc().Regions()[1].randomSet);
}

TEST(LevelEditor, ResizesRegionsSizesBallsAndChoosesThemes) {
    ContentCopy content("resize");
    Editor e = NewLevel(content);
    BuildSmallLevel(e);
    auto before = e.doc().Regions()[1];
    auto pocket = e.doc().Pockets()[0];
    // A selected region shows handles on its edges, near the right wall; one drags its bottom.
    Tap(e, {-4, -4.25f});
    Drag(e, {4.3f, before.y - before.halfHeight}, {4.3f, before.y - before.halfHeight - 1.1f});
    auto after = e.doc().Regions()[1];
    EXPECT_FLOAT_EQ(after.halfHeight, before.halfHeight + 0.5f);  // four rows more: 1 unit
    EXPECT_FLOAT_EQ(after.y + after.halfHeight, before.y + before.halfHeight);
    EXPECT_FLOAT_EQ(after.y, before.y - 0.5f);
    // Its top, dragged down into itself; the pocket above stays where it was.
    Drag(e, {4.3f, after.y + after.halfHeight}, {4.3f, after.y + after.halfHeight - 2});
    EXPECT_FLOAT_EQ(e.doc().Regions()[1].halfHeight, after.halfHeight - 1);
    EXPECT_EQ(e.doc().Pockets()[0].centre, pocket.centre);
    auto shorter = e.doc().Regions()[1];
    Drag(e, {4.3f, shorter.y + shorter.halfHeight}, {4.3f, shorter.y + shorter.halfHeight - 3});
    EXPECT_FLOAT_EQ(e.doc().Regions()[1].halfHeight, shorter.halfHeight);  // too short: refused
    EXPECT_NE(e.status().find("rows of sand tall"), std::string::npos) << e.status();

    // The pocket's ball sizes: each ball carries the range; a move keeps it.
    Tap(e, pocket.centre);
    e.Press("MAX+");
    e.Press("MIN-");
    for (int i = 0; i < 10; ++i) e.Press("MIN+");  // up to its largest, then refused
    auto sized = e.doc().Pockets()[0];
    EXPECT_NEAR(sized.sizeMin, 0.22f, 1e-4);
    EXPECT_NEAR(sized.sizeMax, 0.22f, 1e-4);
    EXPECT_GT(sized.holeRadius, pocket.holeRadius);  // larger balls, a larger pocket
    Drag(e, sized.centre, sized.centre + glm::vec2(1, 0));
    EXPECT_NEAR(e.doc().Pockets()[0].sizeMax, 0.22f, 1e-4);
    EXPECT_NE(e.doc().Text().find("\"Ball.sizeMin\": 0.22"), std::string::npos);

    // Themes: THEME shows the next, USE takes it out of the level's candidates or back in.
    Tap(e, {0, -20});  // nothing: the level's own row
    ASSERT_EQ(e.doc().ThemeCount(), 5);
    e.Press("THEME");
    e.Press("THEME");
    e.Press("USE");
    EXPECT_FALSE(e.doc().ThemeUsed(1));
    EXPECT_TRUE(e.doc().ThemeUsed(0));
    EXPECT_TRUE(e.doc().ThemeUsed(2));
    for (int t = 0; t < 4; ++t) {  // 3, 4, 5 go; 1, the last, stays
        e.Press("THEME");
        if (e.doc().ThemeUsed((t + 2) % 5)) e.Press("USE");
    }
    EXPECT_NE(e.status().find("a level keeps at least one theme"), std::string::npos) << e.status();
    std::string error;
    EXPECT_TRUE(Loads(e.doc(), error)) << error;
}

TEST(LevelEditor, ProvesInTheBackgroundAndAnEditStopsTheProof) {
    ContentCopy content("background");
    int started = 0;
    dd::editor::EditorHooks hooks;
    hooks.prove = [&](const std::string&, int level, const std::vector<int>& seeds) {
        ++started;
        EXPECT_EQ(level, 12);
        return dd::editor::ProveSeedAtATime(
            [](int seed) {
                dd::editor::ProofRun run;
                run.seed = seed;
                run.won = seed != 7;
                run.route = {{0, 0}, {0, -1}};
                return run;
            },
            seeds);
    };
    Editor e = NewLevel(content, hooks);
    BuildSmallLevel(e);
    e.Press("PROVE");
    EXPECT_TRUE(e.proving());
    EXPECT_TRUE(e.proof().empty());  // PROVE returned at once
    e.Press("GOAL%-");               // the editor takes edits meanwhile; the proof is outdated
    EXPECT_FALSE(e.proving());
    EXPECT_FALSE(e.Poll());
    e.Press("PROVE");
    EXPECT_TRUE(e.Poll());
    EXPECT_EQ(e.proof().size(), 1u);
    EXPECT_TRUE(e.ViewScene().dump().find("\"Progress\"") != std::string::npos);
    while (e.Poll()) {
    }
    ASSERT_EQ(e.proof().size(), size_t(Editor::kProofSeeds));
    EXPECT_EQ(started, 2);
    EXPECT_EQ(e.status(), "proved: won 9 of 10 seeds");
    EXPECT_FALSE(e.proof()[6].won);
    e.Press("ROUTE");
    EXPECT_NE(e.status().find("the route of seed 1 (won, 2 points)"), std::string::npos);
}

TEST(LevelEditor, RefusesToSaveALevelThatCannotBePlayedNamingTheObject) {
    struct Case {
        const char* what;
        std::function<void(Editor&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"container outside the level",
         [](Editor& e) {
             Drag(e, {0, -9}, {4.5f, -9});
         },
         "Goal: the container is outside the level"},
        {"pocket inside a wall",
         [](Editor& e) {
             Drag(e, {0, 0.6f}, {4.5f, 0.6f});
         },
         "Pocket 1: inside a wall"},
        {"no balls",
         [](Editor& e) {
             Tap(e, {0, 0.6f});
             e.Press("DELETE");
         },
         "Level: no balls"},
    };
    for (const Case& c : cases) {
        ContentCopy content("refuse");
        Editor e = NewLevel(content);
        BuildSmallLevel(e);
        c.spoil(e);
        EXPECT_FALSE(e.Save()) << c.what;
        EXPECT_NE(e.status().find(c.reason), std::string::npos) << c.what << ": " << e.status();
        EXPECT_FALSE(fs::exists(content.Scene("lvl 12"))) << c.what;
        EXPECT_EQ(Slurp(content.dir / "scenes" / "build.json"),
                  Slurp(Shipped() / "scenes" / "build.json"));
    }
}

TEST(LevelEditor, SavingKeepsOneBackupAndListsANewLevelOnce) {
    ContentCopy content("backup");
    Editor e = NewLevel(content);
    BuildSmallLevel(e);
    ASSERT_TRUE(e.Save()) << e.status();
    std::string first = Slurp(content.Scene("lvl 12"));
    EXPECT_NE(first.find(dd::editor::kEditorMark), std::string::npos);
    e.Press("GOAL%-");
    ASSERT_TRUE(e.Save()) << e.status();
    EXPECT_EQ(Slurp(content.dir / "scenes" / "lvl 12.json.bak"), first);
    EXPECT_NE(Slurp(content.Scene("lvl 12")), first);
    EXPECT_FALSE(fs::exists(content.dir / "scenes" / "lvl 12.json.tmp"));
    std::string list = Slurp(content.dir / "scenes" / "build.json");
    EXPECT_EQ(list.find("\"lvl 12\""), list.rfind("\"lvl 12\""));
    EXPECT_NE(list.find("\"lvl 12\""), std::string::npos);
    // A folder where the file should be: nothing is lost, the editor says why.
    fs::path blocked = content.dir / "scenes" / "blocked.json";
    fs::create_directories(blocked / "inside");
    Editor stuck(e.doc(), blocked, content.dir / "scenes" / "build.json", "blocked", {});
    stuck.Press("GOAL%-");
    EXPECT_FALSE(stuck.Save());
    EXPECT_NE(stuck.status().find("not saved"), std::string::npos) << stuck.status();
    EXPECT_TRUE(fs::exists(blocked / "inside"));
}

TEST(LevelEditor, AScriptedSessionBuildsProvesAndSavesALevelTheBotThenWins) {
    DD_NEEDS_PROCESSES();
    ContentCopy content("session");
    std::string script =
        (fs::path(__FILE__).parent_path().parent_path() / "fixtures" / "editor_new_level.txt")
            .string();
    auto r = run_test::RunGame("edit 'lvl 12' --headless --content '" + content.dir.string() +
                               "' --script '" + script + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    for (int seed = 1; seed <= 10; ++seed)
        EXPECT_NE(r.out.find("prove seed " + std::to_string(seed) + ": won"), std::string::npos)
            << r.out;
    EXPECT_NE(r.out.find("proved: won 10 of 10 seeds"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the route of seed 1 (won, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("added lvl 12 to the build list"), std::string::npos) << r.out;
    // The level holds the set, as an instance of the shipped prefab, and the spinner in its cave.
    std::string saved = Slurp(content.Scene("lvl 12"));
    EXPECT_NE(saved.find("\"prefab\": \"Prebuilds/Set 1 Pegs\""), std::string::npos);
    EXPECT_NE(saved.find("\"Trap 1 Cave\""), std::string::npos);
    EXPECT_NE(saved.find("\"speed\": 110"), std::string::npos);
    auto play = run_test::RunGame("--headless --content '" + content.dir.string() +
                                  "' --scene 'lvl 12' --autoplay --levels 1 --report --seed 2 "
                                  "--data-dir '" +
                                  (content.dir.parent_path() / "data").string() + "'");
    EXPECT_NE(play.out.find("level 12 won"), std::string::npos) << play.out;
}

TEST(LevelEditor, TheCommandLineRefusesWhatItCannotEdit) {
    DD_NEEDS_PROCESSES();
    auto r = run_test::RunGame("edit 'lvl 3' --headless --autoplay", true);
    EXPECT_EQ(r.exitCode, 2);
    auto script = run_test::FreshDir("editor-script");
    fs::create_directories(script);
    std::ofstream(script / "notalevel.json") << "[1]";
    auto notScene =
        run_test::RunGame("edit '" + (script / "notalevel.json").string() + "' --headless", true);
    EXPECT_EQ(notScene.exitCode, 1);
    EXPECT_NE(notScene.out.find("expected {\"objects\""), std::string::npos) << notScene.out;
    std::ofstream(script / "s.txt") << "press NOSUCH\n";
    auto bad = run_test::RunGame(
        "edit 'lvl 3' --headless --script '" + (script / "s.txt").string() + "'", true);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.out.find("no button 'NOSUCH'"), std::string::npos) << bad.out;
    fs::remove_all(script);
}
