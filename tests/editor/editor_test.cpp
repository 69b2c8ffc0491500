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
Editor NewLevel(const ContentCopy& content) {
    std::string error;
    auto frame = LevelDoc::Open(content.Scene("lvl 1"), error);
    EXPECT_TRUE(frame) << error;
    return Editor(LevelDoc::Empty(*frame, 12), content.Scene("lvl 12"),
                  content.dir / "scenes" / "build.json", "lvl 12", {});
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
    for (int seed = 1; seed <= 5; ++seed)
        EXPECT_NE(r.out.find("prove seed " + std::to_string(seed) + ": won"), std::string::npos)
            << r.out;
    EXPECT_NE(r.out.find("proved: won 5 of 5 seeds"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the route of seed 1 (won, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("added lvl 12 to the build list"), std::string::npos) << r.out;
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
