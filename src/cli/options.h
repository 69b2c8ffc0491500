#pragma once
// The command line:
//   digdrop                              play in a window from build index 0
//   digdrop --headless                   no window, audio or GPU; fixed 1/60 s steps
//           --scene NAME                 start in this scene instead of build index 0
//           --frames N | --seconds S     stop after N frames / S seconds of game time
//           --autoplay [--levels N]      the built-in bot digs and presses on; stop after N levels
//           --validate-levels            play every level of the build list with the bot
//           --seed S                     the engine's random seed (else a fresh one each launch)
//           --data-dir DIR               where prefs.sqlite and the local stores live
//           --screenshot FILE.png        render offscreen at the end of the run and write a PNG
//           --size WxH                   window or screenshot size, default 540x960
//           --report                     one line per event of note on stdout
//           --content DIR                play the content folder DIR instead of the shipped one
//           --fixed-step                 a window steps 1/60 s a frame too (repeatable runs)
//           --script FILE                play a scripted session (cli/script.h)
//           --offline                    the network counts as unreachable
//           --no-quit                    the game cannot quit, as in a browser page
//           --ads fill|nofill|flaky      every ad request fills / none does / errors mixed in
//           --log                        the diagnostic log on, whatever the ad settings say
//           --levels-from N [--count C]  with --validate-levels: prove generated levels N..N+C-1
//   digdrop levels make N..M --content DIR   write generated levels N..M as scene files there
//   digdrop notifications [--data-dir DIR]   list the scheduled reminders
//   digdrop analytics [--data-dir DIR]       list the stored analytics events and crash reports
//   digdrop edit ["lvl N" | FILE] [--content DIR] [--headless] [--script FILE]
//                [--screenshot FILE.png] [--size WxH]   the level editor (cli/edit.h)
#include <optional>
#include <string>
#include <vector>

namespace dd::cli {

struct Options {
    std::string command;  // "" to play, "notifications", "analytics", "edit" or "levels make"
    std::optional<std::string> editTarget;  // edit: "lvl N" or a scene file
    bool headless = false;
    std::optional<std::string> scene;
    std::optional<long> frames;
    std::optional<double> seconds;
    bool autoplay = false;
    std::optional<int> levels;
    bool validateLevels = false;
    std::optional<int> levelsFrom, count;  // generated levels to prove or make
    int seed = 1;
    bool seedGiven = false;  // without --seed each launch draws a fresh seed
    std::optional<std::string> dataDir;
    std::optional<std::string> screenshot;
    int width = 540, height = 960;
    bool report = false;
    std::optional<std::string> content;
    bool fixedStep = false;
    std::optional<std::string> script;
    bool offline = false;
    bool noQuit = false;
    std::optional<std::string> ads;  // "fill", "nofill" or "flaky"
    bool log = false;
    bool help = false;
};

// Parses argv[1..]. On a bad argument returns nullopt and sets `error` to one line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace dd::cli
