#pragma once
// Generated levels on the command line and at launch: proving candidates with the bot, choosing
// one per level, writing them as scene files.
#include <memory>
#include <optional>
#include <vector>

#include "cli/options.h"
#include "platform/scene_io/scene_file.h"

namespace dd::cli {

// One play of a candidate by the bot.
struct Trial {
    int level = 0, candidate = 0, seed = 0;
    bool won = false;
    double seconds = 0;    // game time to the outcome
    double dugLength = 0;  // world units the finger dragged
};

// One play of candidate `candidate` of `level` by the bot, headless, in an engine with the game's
// state of its own (Engine::OwnState), its random generator seeded for `seed` as level validation
// seeds it. It runs a few frames at a time, so it can run beside the game's own engine, which it
// leaves as it found it between slices.
class CandidatePlay {
public:
    CandidatePlay(int level, int candidate, int seed);
    ~CandidatePlay();
    // Runs at most `frames` more frames; returns how many ran.
    int Advance(int frames);
    bool done() const;  // won, lost, out of time, or not playable
    const Trial& trial() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Plays candidate `candidate` of `level` once to its end.
Trial PlayCandidate(int level, int candidate, int seed);

// The proof of a level: the first candidate the bot wins for every seed 1..proofSeeds, trying
// at most `candidates` (a candidate is dropped at its first lost seed); -1 when none does.
class LevelProof {
public:
    LevelProof(int level, int proofSeeds, int candidates);
    ~LevelProof();
    int Advance(int frames);  // returns the frames run
    bool decided() const { return decided_; }
    int chosen() const { return chosen_; }
    const std::vector<Trial>& trials() const { return trials_; }  // every play so far

private:
    int level_, seeds_, candidates_;
    int candidate_ = 0, seed_ = 1;
    std::unique_ptr<CandidatePlay> play_;
    std::vector<Trial> trials_;
    int chosen_ = -1;
    bool decided_ = false;
};

// A level's proof at once; every play goes to `trials` when given.
int ChooseCandidate(int level, int proofSeeds, int candidates, std::vector<Trial>* trials);

// Generated levels for the scene source: "lvl N" past the shipped ones.
void InstallLevelMaker(SceneFileSource& source);

// At launch, before the game's engine: the player's frontier level and the next few, those past
// the shipped levels with no candidate stored yet.
std::vector<int> LevelsToProve();
// Chooses and stores the candidate of `level` (-1 when none proves, with a log line).
void ProveAndStore(int level);
// Both at once, for runs without a window.
void ProveAhead();

// The proofs a session needs as the player goes on: whenever the frontier moves, the levels
// LevelsToProve names are proven beside the game, one at a time, a slice after each of its
// frames, and stored as ProveAndStore stores them.
class BackgroundProofs {
public:
    BackgroundProofs();
    ~BackgroundProofs();
    // After a frame of the game: at most `budgetMs` of proving (a window's frame), or a whole
    // level's proof when none is given (a run without one, the same on every run).
    void AfterFrame(std::optional<double> budgetMs);
    bool busy() const;

private:
    static constexpr int kCheckEveryFrames = 30;  // the frontier is read from the store
    static constexpr int kSliceFrames = 4;
    int framesToCheck_ = 0;
    int frontier_ = 0;
    std::vector<int> due_;
    int proving_ = 0;
    std::unique_ptr<LevelProof> proof_;
    double spentMs_ = 0;
};

// The card a window shows while levels are proven: "NEW LEVELS", a bar and "3 of 10", in an
// engine of its own (no game object of it outlives the card).
class ProofCard {
public:
    ProofCard();
    ~ProofCard();
    void Show(int done, int total);
    Engine& engine() { return *engine_; }

private:
    std::unique_ptr<Engine> engine_;
};

// --validate-levels --levels-from N --count C: proves each level, one line each; 0 when every
// level has a proven candidate.
int ProveLevels(const Options& options);
// levels make N..M --content DIR.
int MakeLevels(const Options& options);

}  // namespace dd::cli
