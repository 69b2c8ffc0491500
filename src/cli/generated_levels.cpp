/*
 * Has the bot play generated level candidates in a headless engine until one wins for each proof
 * seed, then stores the choice or writes its scene. A CandidatePlay is a single play that can be
 * paused between slices. LevelProof chains plays across seeds and candidates, and the entry points
 * below differ in how they drive it: to the end in one go, or a time slice after each game frame.
 * The shipped level count comes from the build list, so code that asks for the last shipped level
 * first keeps a BuildListHolder alive. ProofCard is separate and shows progress in an engine of
 * its own.
 */
#include "cli/generated_levels.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "bot/autoplay.h"
#include "cli/game_setup.h"
#include "cli/report.h"
#include "cli/wiring.h"
#include "flow/game_manager.h"
#include "flow/level_generator.h"
#include "flow/level_scenes.h"
#include "flow/pref_handler.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/player_prefs.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/build_list.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"

namespace dd::cli {
namespace {
constexpr double kTrialTimeout = 120;  // game seconds, as level validation allows

// The same string serves as the name the scene source is asked for and as the stem of the file
// MakeLevels writes, so level 61 is "lvl 61" in both places.
std::string Name(int level) {
    return "lvl " + std::to_string(level);
}

// An engine holding the content's build list (so the last shipped level is known) while
// generated levels are proven or made.
struct BuildListHolder {
    Engine engine;
    std::string error;
    // Initialised last on purpose: members are built in declaration order, and the load needs both
    // the engine and the error string to exist already.
    bool loaded = LoadBuildList(BuildListFile(), engine.scenes(), error);
};

// What the layout holds, for the proof's line.
std::string Shape(int level, int candidate) {
    std::string error;
    auto l = GeneratedLevelLayout(level, candidate, error);
    if (!l) return "";
    int spinners = 0, sliders = 0;
    for (const auto& t : l->traps) {
        // A trap with a radius counts as a spinner and one with the slider flag as a slider. Pegs
        // are what is left in the line below: 7 traps with 2 spinners and 1 slider give 4 pegs.
        spinners += t.r > 0;
        sliders += t.slider;
    }
    char buf[200];
    std::snprintf(
        buf, sizeof buf,
        " regions=%d pockets=%zu balls=%d sets=%zu spinners=%d pegs=%d sliders=%d goal=%.1f",
        l->regions, l->pockets.size(), l->Balls(), l->obstacles.size(), spinners,
        int(l->traps.size()) - spinners - sliders, sliders, l->goalW);
    return buf;
}

// 0 when levels from..to are all past the shipped ones, else the exit code (and a line why).
int CheckRange(const BuildListHolder& holder, const std::string& what, int from, int to) {
    // The load is checked first because the shipped count is read from the build list. Testing
    // `from` alone is enough, as both callers pass a `to` that is not below it.
    if (!holder.loaded) {
        std::fprintf(stderr, "digdrop: %s\n", holder.error.c_str());
        return 1;
    }
    if (from <= LastShippedLevel()) {
        std::fprintf(stderr, "digdrop: %s %d..%d: levels up to %d are shipped, not made\n",
                     what.c_str(), from, to, LastShippedLevel());
        return 2;
    }
    return 0;
}
}  // namespace

// The play's engine has the game's state of its own (Engine::OwnState): whatever it wins or
// spends stays out of the player's store, it draws from its own random stream, and it steps
// aside between slices so it can run beside the game. Its info lines are held back.
struct CandidatePlay::Impl {
    Trial trial;
    std::shared_ptr<const nlohmann::json> scene;
    SceneFileSource source;
    // Declared after `source` so that it is destroyed before it: the engine is given a raw pointer
    // to that source.
    Engine engine{Engine::OwnState{}};
    std::unique_ptr<Report> report;
    std::unique_ptr<bot::AutoplayBot> bot;
    bool done = false;
    log::Level outerLogLevel = log::MinLevel();

    // Opens a slice. The outer log level is read again each time, since the game may have changed
    // it since the last slice, and the larger of the two levels is kept so a stricter outer
    // setting still holds.
    void Enter() {
        if (engine.suspended()) engine.Resume();
        outerLogLevel = log::MinLevel();
        log::SetMinLevel(std::max(outerLogLevel, log::Level::Warning));
    }
    // Closes a slice: the log level goes back to what Enter saw and the engine steps aside. Each
    // Enter in Advance is matched by a Leave, whichever way its loop ends.
    void Leave() {
        log::SetMinLevel(outerLogLevel);
        engine.Suspend();
    }
    // Ends the play and records its figures. It leaves `won` alone, so a timeout or a scene that
    // could not be loaded keeps the default false and counts as a loss. The bot is null when the
    // play failed before one was made.
    void Finish() {
        done = true;
        trial.seconds = engine.time().time;
        if (bot) trial.dugLength = bot->cutLength();
    }
    ~Impl() {
        Enter();  // its objects and listeners end in its own state
        // The engine holds a raw pointer to the bot as its input source, so it is cleared before
        // the bot goes.
        engine.SetInputSource(nullptr);
        bot.reset();
        report.reset();
        log::SetMinLevel(outerLogLevel);
    }
};

// Prepares the play up to a loaded scene without ticking a frame. On failure the object is still
// usable: it is done at once with a lost trial, so LevelProof simply moves on to the next
// candidate.
CandidatePlay::CandidatePlay(int level, int candidate, int seed) {
    // Before the engine: the kept state must be known before an engine of its own exists.
    RegisterAllComponents();
    InstallRoomHooks();
    impl_ = std::make_unique<Impl>();
    Impl& p = *impl_;
    p.trial = {level, candidate, seed};
    const log::Level outer = log::MinLevel();
    // The constructor is a slice too: it raises the log level by hand, as Enter would, and ends in
    // Leave, so the engine is suspended when the first Advance comes.
    log::SetMinLevel(std::max(outer, log::Level::Warning));
    p.outerLogLevel = outer;
    Engine& engine = p.engine;
    engine.Service<UiEvents>();
    std::string error;
    if (auto s = GeneratedLevelScene(level, candidate, error))
        p.scene = std::make_shared<const nlohmann::json>(std::move(*s));
    // Answers for this candidate's scene name only; any other name gets an empty Made. The lambda
    // holds its own reference to the scene and its own copy of the name.
    p.source.SetMaker([scene = p.scene, name = Name(level)](const std::string& wanted) {
        SceneFileSource::Made m;
        if (wanted == name) m.scene = scene;
        return m;
    });
    engine.scenes().SetSource(&p.source);
    // When generation failed, the build list is not tried, so `error` still holds the generator's
    // message for the log line in the else branch.
    if (p.scene && LoadBuildList(BuildListFile(), engine.scenes(), error)) {
        p.report = std::make_unique<Report>(engine, false);
        p.bot = std::make_unique<bot::AutoplayBot>(engine);
        p.bot->pressOn = false;
        engine.SetInputSource(p.bot.get());
        // The outcome is read from the report's text lines. Capturing `p` by reference works
        // because Impl sits on the heap and its destructor drops the report before the rest.
        p.report->onLine = [&p](const std::string& line) {
            // Only lines that begin with "level " matter, and the first outcome decides: once the
            // play is done, later lines of the same tick are ignored.
            if (line.rfind("level ", 0) != 0 || p.done) return;
            const bool won = line.find(" won ") != std::string::npos;
            if (!won && line.find(" failed ") == std::string::npos) return;
            p.trial.won = won;
            p.bot->OnOutcome(won);
            p.Finish();
        };
        engine.input().screenSize = {540, 960};
        GameManager::Currentlevel = level;
        // Seeded before the scene loads, so numbers drawn during loading come from the seeded
        // stream as well. Seed 2 of level 31 gives 2 * 7919 + 31 = 15869.
        Random::InitState(LevelSeed(seed, level));
        if (!engine.scenes().LoadSceneNow(Name(level), error)) {
            log::Error("LEVELS: level ", level, " candidate ", candidate,
                       " does not load: ", error);
            p.Finish();
        }
    } else {
        log::Error("LEVELS: level ", level, " candidate ", candidate, ": ", error);
        p.Finish();
    }
    p.Leave();
}

CandidatePlay::~CandidatePlay() = default;

// Runs inside Enter and Leave and returns the ticks actually made. The count may be 0 even when
// the play ends in this call, so callers must ask done() and not judge by the count.
int CandidatePlay::Advance(int frames) {
    Impl& p = *impl_;
    if (p.done) return 0;
    p.Enter();
    int ran = 0;
    while (ran < frames && !p.done) {
        // Tested before each tick, so an outcome reported during the tick that reaches the limit
        // still counts.
        if (p.engine.time().time >= kTrialTimeout) {
            p.Finish();
            break;
        }
        p.engine.Tick(kHeadlessStep);
        ++ran;
    }
    p.Leave();
    return ran;
}

bool CandidatePlay::done() const {
    return impl_->done;
}

const Trial& CandidatePlay::trial() const {
    return impl_->trial;
}

// Blocks until the play ends. The slice of 1048576 frames is far above the roughly 7200 steps of
// 1/60 s that fill 120 seconds, so one call is normally enough.
Trial PlayCandidate(int level, int candidate, int seed) {
    CandidatePlay play(level, candidate, seed);
    while (!play.done()) play.Advance(1 << 20);
    return play.trial();
}

LevelProof::LevelProof(int level, int proofSeeds, int candidates)
    : level_(level), seeds_(proofSeeds), candidates_(candidates) {}

LevelProof::~LevelProof() = default;

// Spends the frame budget across plays, starting the next as soon as one ends. With 3 seeds, if
// candidate 0 wins seed 1 and loses seed 2, candidate 1 starts at seed 1; winning 1, 2 and 3 takes
// the seed to 4, past 3, and it is chosen after five trials.
int LevelProof::Advance(int frames) {
    int ran = 0;
    while (!decided_ && ran < frames) {
        // The candidates have run out, so chosen_ keeps its initial -1. A count of zero or less
        // ends here on the first call.
        if (candidate_ >= candidates_) {
            decided_ = true;
            break;
        }
        if (!play_) play_ = std::make_unique<CandidatePlay>(level_, candidate_, seed_);
        // A candidate that cannot be loaded uses no frames, so one call may pass over several of
        // them. The loop still ends, because each such loss raises candidate_.
        ran += play_->Advance(frames - ran);
        if (!play_->done()) continue;
        // Copied before the play is destroyed, since trial() returns a reference into it.
        const Trial t = play_->trial();
        play_.reset();
        trials_.push_back(t);
        if (!t.won) {  // dropped: the next candidate from seed 1
            ++candidate_;
            seed_ = 1;
        } else if (++seed_ > seeds_) {
            chosen_ = candidate_;
            decided_ = true;
        }
    }
    return ran;
}

int ChooseCandidate(int level, int proofSeeds, int candidates, std::vector<Trial>* trials) {
    LevelProof proof(level, proofSeeds, candidates);
    while (!proof.decided()) proof.Advance(1 << 20);
    if (trials) *trials = proof.trials();
    return proof.chosen();
}

void InstallLevelMaker(SceneFileSource& source) {
    source.SetMaker([](const std::string& name) {
        SceneFileSource::Made made;
        // When the choice carries no scene, made.scene stays null and only the file name is passed
        // on.
        LevelSceneChoice choice = ChooseLevelScene(name);
        if (choice.scene) made.scene = std::make_shared<const nlohmann::json>(*choice.scene);
        made.fileName = choice.fileName;
        return made;
    });
}

std::vector<int> LevelsToProve() {
    std::vector<int> levels;
    const LevelSettings& s = GeneratedLevelSettings();
    if (!s.generated || s.proveAhead <= 0) return levels;
    BuildListHolder holder;  // before the game's engine holds it
    if (!holder.loaded) return levels;
    const int frontier = PrefHandler::TotalUnlockedLevels();
    const int64_t end = int64_t(frontier) + s.proveAhead;
    // Starts at the frontier or just past the shipped levels, whichever is higher. With frontier
    // 58, 60 shipped levels and 5 ahead, the end is 63, so levels 61 and 62 are considered.
    for (int64_t n = std::max(frontier, LastShippedLevel() + 1); n < end; ++n)
        if (!ChosenCandidate(int(n))) levels.push_back(int(n));
    return levels;
}

namespace {
// A failed proof is stored too, as -1, and not just logged.
void StoreChoice(int level, int chosen, double ms) {
    if (chosen < 0)
        log::Info("LEVELS: no candidate of level ", level, " proved in ",
                  GeneratedLevelSettings().candidates, " tries; it replays ",
                  Name(LastShippedLevel()));
    else
        log::Info("LEVELS: level ", level, " proven as candidate ", chosen, " in ", int(ms), " ms");
    StoreChosenCandidate(level, chosen);
}

// Uses the steady clock, so a change of the system time cannot distort a slice's budget.
double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}
}  // namespace

void ProveAndStore(int level) {
    const LevelSettings& s = GeneratedLevelSettings();
    // Kept until the function ends: StoreChoice names the last shipped level in its log line when
    // no candidate proved.
    BuildListHolder holder;
    const auto start = std::chrono::steady_clock::now();
    const int chosen = ChooseCandidate(level, s.proofSeeds, s.candidates, nullptr);
    StoreChoice(level, chosen, MsSince(start));
}

void ProveAhead() {
    for (int n : LevelsToProve()) ProveAndStore(n);
}

BackgroundProofs::BackgroundProofs() = default;
BackgroundProofs::~BackgroundProofs() = default;

// Works on one level at a time. A call finishes at most one proof, and the next due level waits
// for the next call.
void BackgroundProofs::AfterFrame(std::optional<double> budgetMs) {
    // The counter starts at 0, so the very first call reads the frontier.
    if (framesToCheck_-- <= 0) {
        framesToCheck_ = kCheckEveryFrames;
        const int frontier = PrefHandler::TotalUnlockedLevels();
        if (frontier != frontier_) {
            frontier_ = frontier;
            due_.clear();
            // The level being proven has no stored choice yet, so LevelsToProve may name it again.
            // It is left out here so that it is not proven twice.
            for (int n : LevelsToProve())
                if (!proof_ || n != proving_) due_.push_back(n);
        }
    }
    if (!proof_) {
        if (due_.empty()) return;
        proving_ = due_.front();
        due_.erase(due_.begin());
        const LevelSettings& s = GeneratedLevelSettings();
        proof_ = std::make_unique<LevelProof>(proving_, s.proofSeeds, s.candidates);
        spentMs_ = 0;
    }
    const auto start = std::chrono::steady_clock::now();
    if (budgetMs) {
        // A few frames of the proof at a time until the slice is spent: the player's frame
        // comes first.
        while (!proof_->decided() && MsSince(start) < *budgetMs) proof_->Advance(kSliceFrames);
    } else {
        while (!proof_->decided()) proof_->Advance(1 << 20);
    }
    // Adds up the slices only, so the logged time is the work spent on the proof and not the time
    // that passed in the game.
    spentMs_ += MsSince(start);
    if (!proof_->decided()) return;
    StoreChoice(proving_, proof_->chosen(), spentMs_);
    proof_.reset();
}

bool BackgroundProofs::busy() const {
    return proof_ || !due_.empty();
}

// Builds the card's scene as JSON and instantiates it at once. If preparing it fails, the error is
// logged and the card stays empty; Show then finds no objects and merely ticks.
ProofCard::ProofCard() : engine_(std::make_unique<Engine>()) {
    RegisterAllComponents();
    using nlohmann::json;
    // Drawn in the interface's one panel style (tools/content/scene_kit.py: the navy frame round
    // a warm face, the title on a ribbon across the top edge) and on its type scale, on the
    // menu's dusk sky as the full pages are.
    auto rect = [](json size, json anchor = {0.5, 0.5}) {
        return json{{"type", "RectTransform"},
                    {"anchorMin", anchor},
                    {"anchorMax", anchor},
                    {"sizeDelta", size}};
    };
    // With the anchors at the parent's corners, a negative size shrinks the rect: an inset of 14
    // gives -28 on each axis, which is 14 on every side.
    auto stretched = [](int inset) {
        return json{{"type", "RectTransform"},
                    {"anchorMin", {0, 0}},
                    {"anchorMax", {1, 1}},
                    {"sizeDelta", {-2 * inset, -2 * inset}}};
    };
    auto image = [](const std::string& colour, int radius, int shadow = 0) {
        json i = {{"type", "UIImage"},
                  {"color", colour},
                  {"cornerRadius", radius},
                  {"raycastTarget", false}};
        if (shadow) i["shadow"] = shadow;
        return i;
    };
    auto text = [](const std::string& t, int size, const std::string& colour) {
        return json{
            {"type", "Text"}, {"text", t}, {"fontSize", size}, {"color", colour}, {"bold", true}};
    };
    json bar = image("#06D6A0", 20);
    bar["fillAmount"] = 0;
    // Show finds "Bar" and "Count" by these names, so renaming them here stops the updates without
    // an error. Bar has the size and position of Track, so the fill lies over it.
    const json card = {
        {"objects",
         {{{"name", "Camera"},
           {"components", {{{"type", "Camera"}, {"backgroundColor", "#2B3A66"}}}},
           {"tag", "MainCamera"}},
          {{"name", "Canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children",
            {{{"name", "Sky"},
              {"components",
               {stretched(0),
                {{"type", "UIImage"},
                 {"color", "#46598A"},
                 {"sprite", "menu_sky"},
                 {"raycastTarget", false}}}}},
             {{"name", "Card"},
              {"components", {rect({780, 380}), image("#1D3557", 60, 16)}},
              {"children",
               {{{"name", "Face"}, {"components", {stretched(14), image("#FFF8EC", 46)}}},
                {{"name", "Ribbon"},
                 {"components", {rect({640, 128}, {0.5, 1}), image("#0A6384", 42, 8)}},
                 {"position", {0, -8, 0}}},
                {{"name", "Title"},
                 {"components", {rect({600, 128}, {0.5, 1}), text("NEW LEVELS", 64, "#FFFFFF")}},
                 {"position", {0, -8, 0}}},
                {{"name", "Track"},
                 {"components", {rect({580, 40}), image("#E6DCCB", 20)}},
                 {"position", {0, 20, 0}}},
                {{"name", "Bar"}, {"components", {rect({580, 40}), bar}}, {"position", {0, 20, 0}}},
                {{"name", "Count"},
                 {"components", {rect({700, 90}), text("", 44, "#1D3557")}},
                 {"position", {0, -75, 0}}}}}}}}}}}};
    std::string error;
    if (auto prepared = PrepareSceneJson(card, "the proof card", error))
        prepared->Instantiate(*engine_);
    else
        log::Error("LEVELS: ", error);
}

ProofCard::~ProofCard() = default;

// Cast to float before dividing, so 3 of 10 fills 0.3 of the bar instead of 0. A total of 0 shows
// a full bar.
void ProofCard::Show(int done, int total) {
    if (GameObject* bar = engine_->Find("Bar"))
        if (auto* image = bar->GetComponent<UIImage>())
            image->fillAmount = total > 0 ? float(done) / float(total) : 1.0f;
    if (GameObject* count = engine_->Find("Count"))
        if (auto* t = count->GetComponent<Text>())
            t->text = std::to_string(done) + " of " + std::to_string(total);
    engine_->Tick(kHeadlessStep);
}

// Needs levelsFrom to be set, which the caller must ensure; a missing count means one level.
int ProveLevels(const Options& o) {
    const LevelSettings& s = GeneratedLevelSettings();
    const int from = *o.levelsFrom, count = o.count.value_or(1);
    BuildListHolder holder;
    if (int code = CheckRange(holder, "--levels-from", from, from + count - 1)) return code;
    const int last = LastShippedLevel();
    int proven = 0;
    for (int n = from; n < from + count; ++n) {
        std::vector<Trial> trials;
        const int chosen = ChooseCandidate(n, s.proofSeeds, s.candidates, &trials);
        double seconds = 0, dug = 0;
        int wins = 0;
        // The trials include plays of dropped candidates, so only those of the chosen one are
        // averaged. A chosen candidate won at least one play, so the division by `wins` below
        // cannot be by zero.
        for (const Trial& t : trials)
            if (t.candidate == chosen) {
                seconds += t.seconds;
                dug += t.dugLength;
                ++wins;
            }
        if (chosen >= 0) {
            ++proven;
            std::printf("level %d proven candidate=%d seeds=%d tries=%zu t=%.2f cut=%.1f%s\n", n,
                        chosen, s.proofSeeds, trials.size(), seconds / wins, dug / wins,
                        Shape(n, chosen).c_str());
            // The choice is kept only when a data folder was named; otherwise the run just
            // reports.
            if (o.dataDir) StoreChosenCandidate(n, chosen);
        } else {
            std::printf("level %d unproven tries=%zu (replays %s)\n", n, trials.size(),
                        Name(last).c_str());
        }
        // Flushed per level so that progress shows as it happens, even when the output goes to a
        // pipe.
        std::fflush(stdout);
    }
    std::printf("%d proven, %d unproven\n", proven, count - proven);
    return proven == count ? 0 : 1;
}

// An unproven level is skipped and counted while the run goes on, but a scene that cannot be made
// or written stops it at once. Both end in exit code 1.
int MakeLevels(const Options& o) {
    const LevelSettings& s = GeneratedLevelSettings();
    const int from = *o.levelsFrom, to = from + *o.count - 1;
    BuildListHolder holder;
    if (int code = CheckRange(holder, "levels make", from, to)) return code;
    std::string error;
    int failures = 0;
    for (int n = from; n <= to; ++n) {
        const int chosen = ChooseCandidate(n, s.proofSeeds, s.candidates, nullptr);
        if (chosen < 0) {
            std::printf("level %d unproven: no scene written\n", n);
            ++failures;
            continue;
        }
        // The proof yields only a number, so the scene is generated again. This relies on the same
        // level and candidate giving the scene that was played.
        auto scene = GeneratedLevelScene(n, chosen, error);
        const auto file = Assets::ContentRoot() / "scenes" / (Name(n) + ".json");
        std::ofstream out(file, std::ios::binary);
        if (scene) out << levelgen::SceneText(*scene);
        if (!scene || !out) {
            std::fprintf(stderr, "digdrop: cannot write %s: %s\n", file.string().c_str(),
                         scene ? "write failed" : error.c_str());
            return 1;
        }
        std::printf("level %d candidate=%d written %s\n", n, chosen,
                    Assets::DisplayPath(file).c_str());
    }
    return failures ? 1 : 0;
}

}  // namespace dd::cli
