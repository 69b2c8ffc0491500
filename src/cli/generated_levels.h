#pragma once
// Generated levels on the command line and at launch: proving candidates with the bot, choosing
// one per level, writing them as scene files.
#include <memory>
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

// Plays candidate `candidate` of `level` once with the bot, headless, in an engine of its own,
// with the engine's shared random generator seeded for `seed` as level validation seeds it.
Trial PlayCandidate(int level, int candidate, int seed);

// The first candidate of `level` the bot wins for every seed 1..proofSeeds, trying at most
// `candidates`; -1 when none does. Every play goes to `trials` when given.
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
