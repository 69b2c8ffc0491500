// Generated levels through the command line: made as files the same way twice, proven by the bot
// for seeds 1..5 over a sample of levels 12 to 61, chosen at launch and kept as an index, and the
// replay of the last shipped level when the setting or the proof says so.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/popup_slots.h"
#include "cli/game_setup.h"
#include "cli/generated_levels.h"
#include "flow/game_manager.h"
#include "flow/ui_manager.h"
#include "platform/app/screenshot.h"
#include "platform/app/sdl_window.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/present/scene_renderer.h"
#include "platform/render/gl_renderer.h"
#include "platform/scene_io/build_list.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"
#include "processes.h"
#include "run_fixture.h"
#include "terrain/digging.h"

using run_test::RunGame;

namespace {
fs::path ContentCopy(const std::string& name) {
    fs::path d = run_test::FreshDir(name);
    fs::create_directories(d);
    fs::copy(DD_CONTENT_DIR, d / "content", fs::copy_options::recursive);
    return d / "content";
}
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}
// A data directory whose player has reached `level`.
fs::path PlayerAt(const std::string& name, int level) {
    fs::path d = run_test::FreshDir(name);
    fs::create_directories(d);
    sqlite3* db = nullptr;
    sqlite3_open((d / "prefs.sqlite").c_str(), &db);
    const std::string sql =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
        "('int','float','string')), value NOT NULL);"
        "INSERT INTO prefs VALUES('TotalUnlockedLevels','int'," +
        std::to_string(level) + ");";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return d;
}
std::string Args(const fs::path& content, const fs::path& data) {
    return "--headless --autoplay --frames 900 --log --seed 3 --content '" + content.string() +
           "' --data-dir '" + data.string() + "'";
}
}  // namespace

TEST(GeneratedLevels, MadeTwiceTheFilesAreTheSameBytesAndOpenWithScene) {
    DD_NEEDS_PROCESSES();
    const fs::path a = ContentCopy("make-a"), b = ContentCopy("make-b");
    for (const fs::path& c : {a, b}) {
        auto r = RunGame("levels make 12..14 --content '" + c.string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find("level 14 candidate="), std::string::npos) << r.out;
    }
    for (int n = 12; n <= 14; ++n) {
        const std::string name = "scenes/lvl " + std::to_string(n) + ".json";
        const std::string bytes = Read(a / name);
        EXPECT_GT(bytes.size(), 1000u) << name;
        EXPECT_EQ(bytes, Read(b / name)) << name;
    }
    auto r =
        RunGame("--headless --frames 10 --report --scene 'lvl 13' --content '" + a.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("scene lvl 13"), std::string::npos) << r.out;
    fs::remove_all(a.parent_path());
    fs::remove_all(b.parent_path());
}

TEST(GeneratedLevels, ASampleOfLevelsTwelveToSixtyOneIsProvenForSeedsOneToFive) {
    DD_NEEDS_PROCESSES();
    const fs::path data = run_test::FreshDir("prove");
    for (auto [from, count] : {std::pair{12, 2}, std::pair{37, 1}, std::pair{61, 1}}) {
        auto r =
            RunGame("--headless --validate-levels --levels-from " + std::to_string(from) +
                    " --count " + std::to_string(count) + " --data-dir '" + data.string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find(std::to_string(count) + " proven, 0 unproven"), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("level " + std::to_string(from) + " proven candidate="),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("seeds=5"), std::string::npos) << r.out;
        // Only the index is kept.
        EXPECT_NE(run_test::Pref(data, "GeneratedLevel " + std::to_string(from)), "<none>");
    }
    auto shipped = RunGame("--headless --validate-levels --levels-from 11");
    EXPECT_EQ(shipped.exitCode, 2);
    fs::remove_all(data);
}

TEST(GeneratedLevels, TheFrontierLevelIsProvenAtLaunchAndPlayedAsItsCandidate) {
    DD_NEEDS_PROCESSES();
    const fs::path content = ContentCopy("launch");
    WriteText(content / "settings/levels.json", R"({"proveAhead": 2})");
    const fs::path data = PlayerAt("launch-data", 12);
    auto r = RunGame(Args(content, data), true);
    EXPECT_NE(run_test::Pref(data, "GeneratedLevel 12"), "<none>");
    EXPECT_NE(run_test::Pref(data, "GeneratedLevel 13"), "<none>");
    EXPECT_EQ(run_test::Pref(data, "GeneratedLevel 14"), "<none>");
    EXPECT_NE(
        r.out.find("LEVELS: level 12 is candidate " + run_test::Pref(data, "GeneratedLevel 12")),
        std::string::npos)
        << r.out;
    fs::remove_all(content.parent_path());
    fs::remove_all(data);
}

// A stored choice stands for the parts it was proven with: with other obstacle pieces its
// candidate may be a level the bot never won, so it is proven again.
TEST(GeneratedLevels, AChoiceProvenWithOtherPartsIsProvenAgain) {
    DD_NEEDS_PROCESSES();
    const fs::path content = ContentCopy("restamp");
    WriteText(content / "settings/levels.json", R"({"proveAhead": 1})");
    const fs::path data = PlayerAt("restamp-data", 12);
    RunGame(Args(content, data), true);
    const std::string stamp = run_test::Pref(data, "GeneratedLevel 12 Parts");
    EXPECT_EQ(stamp.size(), 16u) << stamp;

    auto r = RunGame(Args(content, data), true);  // the same parts: the choice stands
    EXPECT_EQ(r.out.find("LEVELS: level 12 proven as candidate"), std::string::npos) << r.out;

    const fs::path set = content / "prefabs/Prebuilds/Set 1 Pegs.json";
    std::string text = Read(set);
    const std::size_t at = text.find("\"Peg 0\"");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + 6, " of steel");  // a renamed piece: other parts
    WriteText(set, text);
    r = RunGame(Args(content, data), true);
    EXPECT_NE(r.out.find("LEVELS: level 12 proven as candidate"), std::string::npos) << r.out;
    EXPECT_NE(run_test::Pref(data, "GeneratedLevel 12 Parts"), stamp);
    fs::remove_all(content.parent_path());
    fs::remove_all(data);
}

TEST(GeneratedLevels, TheReplayPlaysWhenTheSettingSaysSoOrNoCandidateProves) {
    DD_NEEDS_PROCESSES();
    const fs::path content = ContentCopy("replay");
    // Off: the last shipped level again, as before generated levels.
    WriteText(content / "settings/levels.json", R"({"generated": false})");
    fs::path data = PlayerAt("replay-off", 12);
    auto off = RunGame(Args(content, data) + " --report");
    EXPECT_NE(off.out.find("scene lvl 11"), std::string::npos) << off.out;
    EXPECT_EQ(run_test::Pref(data, "GeneratedLevel 12"), "<none>");
    fs::remove_all(data);

    // A fail zone over the whole level: every candidate is lost at once, the range is refused
    // with a line each, and the player's level replays the last shipped one.
    WriteText(content / "settings/levels.json",
              R"({"candidates": 2, "proofSeeds": 1, "proveAhead": 1})");
    nlohmann::json last = nlohmann::json::parse(Read(content / "scenes/lvl 11.json"));
    bool widened = false;
    for (auto& o : last["objects"])
        if (o.value("name", "") == "Fail Zone")
            for (auto& c : o["components"])
                if (c["type"] == "BoxCollider2D") {
                    c["size"] = {60, 400};
                    widened = true;
                }
    ASSERT_TRUE(widened);
    WriteText(content / "scenes/lvl 11.json", last.dump(1));
    auto proof = RunGame("--headless --validate-levels --levels-from 12 --content '" +
                         content.string() + "'");
    EXPECT_EQ(proof.exitCode, 1);
    EXPECT_NE(proof.out.find("level 12 unproven tries=2 (replays lvl 11)"), std::string::npos)
        << proof.out;
    data = PlayerAt("replay-none", 12);
    auto play = RunGame(Args(content, data), true);
    EXPECT_EQ(run_test::Pref(data, "GeneratedLevel 12"), "-1");
    EXPECT_NE(play.out.find("LEVELS: level 12 has no proven candidate; replaying lvl 11"),
              std::string::npos)
        << play.out;
    fs::remove_all(content.parent_path());
    fs::remove_all(data);
}

// A window proves a few frames after each of the game's: the play comes out as played alone, and
// between its slices the game, a shipped level under way, finds its engine, level number, random
// stream, managers and pop-up slots as it left them, though the proof's level has its own.
TEST(GeneratedLevels, AProofSlicedBesideTheGameEndsAsAloneAndLeavesTheGameAsItWas) {
    const dd::cli::Trial alone = dd::cli::PlayCandidate(12, 0, 1);
    ASSERT_TRUE(alone.won);

    dd::cli::RegisterAllComponents();
    dd::Engine game;
    game.Service<dd::UiEvents>();
    dd::SceneFileSource source;
    game.scenes().SetSource(&source);
    std::string error;
    ASSERT_TRUE(dd::LoadBuildList(dd::BuildListFile(), game.scenes(), error)) << error;
    GameManager::Currentlevel = 11;
    ASSERT_TRUE(game.scenes().LoadSceneNow("lvl 11", error)) << error;
    for (int i = 0; i < 5; ++i) game.Tick(dd::cli::kHeadlessStep);
    static const int filled = 0;
    auto look = [] {
        std::vector<const void*> seen = {GameManager::Instance(), LevelManager::Instance(),
                                         UIManager::instance.get()};
        for (int p = 0; p < int(AdPopUp::Count); ++p)
            seen.push_back(HasPopUp(AdPopUp(p)) ? &filled : nullptr);
        return seen;
    };
    const std::vector<const void*> before = look();
    ASSERT_NE(before[0], nullptr);
    ASSERT_NE(before[3 + int(AdPopUp::WatchToUnlock)], nullptr);
    dd::Random::InitState(77);
    std::vector<uint32_t> stream;
    for (int i = 0; i < 64; ++i) stream.push_back(dd::Random::NextUInt());
    dd::Random::InitState(77);

    auto play = std::make_unique<dd::cli::CandidatePlay>(12, 0, 1);
    std::vector<uint32_t> drawn;
    int slices = 0;
    while (!play->done()) {
        play->Advance(7);
        ++slices;
        ASSERT_EQ(dd::Engine::CurrentOrNull(), &game);
        ASSERT_EQ(GameManager::Currentlevel, 11);
        ASSERT_EQ(look(), before) << "slice " << slices;
        if (drawn.size() < stream.size()) drawn.push_back(dd::Random::NextUInt());
    }
    EXPECT_GT(slices, 64);
    EXPECT_EQ(drawn, stream);
    const dd::cli::Trial sliced = play->trial();
    play.reset();  // its level ends in its own state too
    EXPECT_EQ(look(), before);
    game.Tick(dd::cli::kHeadlessStep);
    EXPECT_EQ(look(), before);
    EXPECT_EQ(sliced.won, alone.won);
    EXPECT_EQ(sliced.seconds, alone.seconds);
    EXPECT_EQ(sliced.dugLength, alone.dugLength);
}

// A player who goes past the levels proven at launch finds the next ones proven as the frontier
// moves, beside the game, and the game plays exactly as it does when they were proven before.
TEST(GeneratedLevels, LevelsAheadAreProvenAsThePlayerWinsAndThePlayIsUnchanged) {
    DD_NEEDS_PROCESSES();
    const fs::path content = ContentCopy("ahead");
    WriteText(content / "settings/levels.json", R"({"proveAhead": 2})");
    const std::string args =
        "--headless --scene Loader --autoplay --levels 3 --report --seed 3 "
        "--content '" +
        content.string() + "' --data-dir '";
    const fs::path data = PlayerAt("ahead-data", 11);
    auto during = RunGame(args + data.string() + "'");
    EXPECT_EQ(during.exitCode, 0) << during.out;
    // 12 at launch, then one more after each win; 13 played as made, not as the replay.
    for (int n : {12, 13, 14})
        EXPECT_NE(run_test::Pref(data, "GeneratedLevel " + std::to_string(n)), "<none>") << n;
    EXPECT_NE(during.out.find("scene lvl 13\n"), std::string::npos) << during.out;
    EXPECT_NE(during.out.find("level 13 won"), std::string::npos) << during.out;

    const fs::path before = PlayerAt("ahead-before", 11);
    // Proven beforehand, so that nothing is due during the session.
    auto proven = RunGame("--headless --validate-levels --levels-from 12 --count 4 --content '" +
                          content.string() + "' --data-dir '" + before.string() + "'");
    ASSERT_EQ(proven.exitCode, 0) << proven.out;
    EXPECT_EQ(during.out, RunGame(args + before.string() + "'").out);
    fs::remove_all(content.parent_path());
    fs::remove_all(data);
    fs::remove_all(before);
}

// The card a window shows while levels are proven, drawn as the window would draw it.
TEST(GeneratedLevels, TheProofCardCountsTheLevelsAndFillsItsBar) {
    dd::WindowDef def;
    def.offscreen = true;
    auto window = dd::SdlWindow::Create(def);
    if (!window) GTEST_SKIP() << "no offscreen GL here";
    auto renderer = dd::GlRenderer::Create(dd::SdlWindow::GlLoader());
    ASSERT_TRUE(renderer);
    dd::cli::ProofCard card;
    card.Show(3, 10);
    EXPECT_EQ(card.engine().Find("Count")->GetComponent<dd::Text>()->text, "3 of 10");
    EXPECT_FLOAT_EQ(card.engine().Find("Bar")->GetComponent<dd::UIImage>()->fillAmount, 0.3f);
    renderer->Draw(dd::BuildRenderFrame(card.engine(), {540, 960}), window->DrawableSize());
    const fs::path shot = run_test::FreshDir("card.png");
    ASSERT_TRUE(dd::SaveScreenshot(*renderer, window->DrawableSize(), shot.string()));
    if (const char* keep = std::getenv("DD_KEEP_CARD")) fs::copy_file(shot, keep);
    fs::remove(shot);
}
