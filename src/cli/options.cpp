/*
 * Turns the argument list into an Options value, or into an error text with no value. A command
 * word may come first and sets where flag parsing starts; one loop then reads the flags, each
 * checked for form and range as it is met. Rules between flags are tested after the loop, so the
 * order of flags on the command line makes no difference. The first problem found ends the parse.
 */
#include "cli/options.h"

#include <set>

#include "cli/parse_number.h"

namespace dd::cli {
namespace {
// Longest run --seconds asks for: a day of game time.
constexpr double kMaxSeconds = 86400;
}  // namespace

// Written by hand, so a flag added to ParseOptions has to be added here as well.
const char* Usage() {
    return "usage: digdrop [--headless] [--scene NAME] [--frames N | --seconds S] [--autoplay "
           "[--levels N]]\n"
           "               [--validate-levels] [--seed S] [--data-dir DIR] [--screenshot "
           "FILE.png]\n"
           "               [--size WxH] [--report] [--script FILE] [--offline] [--no-quit]\n"
           "               [--ads fill|nofill|flaky] [--log] [--content DIR] [--fixed-step]\n"
           "       digdrop --headless --validate-levels --levels-from N [--count C] [--data-dir "
           "DIR]\n"
           "       digdrop levels make N..M --content DIR\n"
           "       digdrop notifications [--data-dir DIR]\n"
           "       digdrop analytics [--data-dir DIR]\n"
           "       digdrop edit [\"lvl N\" | FILE] [--content DIR] [--headless] [--script FILE]\n"
           "                    [--screenshot FILE.png] [--size WxH]\n";
}

// Expects `args` without the program name, as args[0] is compared with the command words. `error`
// is written only on failure. --help does not end the parse, so a bad flag beside it is still
// refused.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    size_t i = 0;
    // Command words count only in first place: in "--headless edit" the word reaches the flag loop
    // and is refused as an unknown argument.
    if (!args.empty() && (args[0] == "notifications" || args[0] == "analytics")) {
        o.command = args[0];
        i = 1;
    } else if (!args.empty() && args[0] == "edit") {
        o.command = "edit";
        i = 1;
        // The target is optional. In "edit --headless" the next word starts with a dash, so
        // editTarget stays unset and the word is read as a flag.
        if (i < args.size() && !args[i].starts_with("-")) o.editTarget = args[i++];
    } else if (!args.empty() && args[0] == "levels") {
        // levels make N..M: generated levels written as scene files.
        if (args.size() < 3 || args[1] != "make") {
            error = "levels wants: levels make N..M --content DIR";
            return std::nullopt;
        }
        const std::string& range = args[2];
        const size_t dots = range.find("..");
        int from = 0, to = 0;
        // The order of the tests matters: the substrings are taken only once ".." is found, and
        // the difference only once both numbers are known to be at least 1 and in order, so it
        // cannot overflow. 1..10000 differs by 9999 and passes; 1..10001 is refused.
        if (dots == std::string::npos || !ParseNumber(range.substr(0, dots), from) ||
            !ParseNumber(range.substr(dots + 2), to) || from < 1 || to < from ||
            to - from >= 10000) {
            error =
                "levels make wants a range of level numbers N..M (N <= M, at most 10000 "
                "levels), not '" +
                range + "'";
            return std::nullopt;
        }
        o.command = "levels make";
        o.levelsFrom = from;
        // Both ends count: 61..63 gives from 61 and a count of 3, from which MakeLevels works out
        // 63 again.
        o.count = to - from + 1;
        i = 3;
    }
    // Fetches the word after a flag and moves `i` onto it, so the loop's own step then passes over
    // it. The pointer refers into `args`, and null means `error` is already set. A single dash is
    // let through, so "--seed -5" works.
    auto value = [&](const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return nullptr;
        }
        // "--data-dir --report" forgot the folder; it does not want one named "--report".
        if (args[i + 1].starts_with("--")) {
            error = flag + " needs a value, not the option '" + args[i + 1] + "'";
            return nullptr;
        }
        return &args[++i];
    };
    std::set<std::string> seen;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        const std::string* v = nullptr;
        // Values never get here, because value() steps over them, so "-5" after --seed is not
        // taken for a flag. -h is recorded as --help, which makes "-h --help" a repeat too.
        if (a.starts_with("-") && !seen.insert(a == "-h" ? "--help" : a).second) {
            error = a + " is given twice";
            return std::nullopt;
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--validate-levels") {
            o.validateLevels = true;
        } else if (a == "--report") {
            o.report = true;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--content") {
            if (!(v = value(a))) return std::nullopt;
            if (v->empty()) {
                error = "--content needs a folder, not an empty name";
                return std::nullopt;
            }
            o.content = *v;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--no-quit") {
            o.noQuit = true;
        } else if (a == "--script") {
            if (!(v = value(a))) return std::nullopt;
            o.script = *v;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--ads") {
            if (!(v = value(a))) return std::nullopt;
            if (*v != "fill" && *v != "nofill" && *v != "flaky") {
                error = "--ads wants fill, nofill or flaky, not '" + *v + "'";
                return std::nullopt;
            }
            o.ads = *v;
        } else if (a == "--scene") {
            if (!(v = value(a))) return std::nullopt;
            o.scene = *v;
        } else if (a == "--data-dir") {
            if (!(v = value(a))) return std::nullopt;
            if (v->empty()) {
                error = "--data-dir needs a folder, not an empty name";
                return std::nullopt;
            }
            o.dataDir = *v;
        } else if (a == "--screenshot") {
            if (!(v = value(a))) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--frames") {
            long n = 0;
            if (!(v = value(a))) return std::nullopt;
            // Zero is accepted; only negative or malformed counts are refused.
            if (!ParseNumber(*v, n) || n < 0) {
                error = "--frames wants a whole number of frames, not '" + *v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!(v = value(a))) return std::nullopt;
            if (!ParseNumber(*v, s) || s < 0 || s > kMaxSeconds) {
                error = "--seconds wants a number of seconds from 0 to 86400, not '" + *v + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--levels") {
            int n = 0;
            if (!(v = value(a))) return std::nullopt;
            if (!ParseNumber(*v, n) || n < 1) {
                error = "--levels wants a number of levels of at least 1, not '" + *v + "'";
                return std::nullopt;
            }
            o.levels = n;
        } else if (a == "--levels-from" || a == "--count") {
            int n = 0;
            if (!(v = value(a))) return std::nullopt;
            // With both numbers capped at 100000, the last level ProveLevels computes is at most
            // 199999, far from overflowing an int.
            if (!ParseNumber(*v, n) || n < 1 || n > 100000) {
                error = a + " wants a whole number from 1 to 100000, not '" + *v + "'";
                return std::nullopt;
            }
            (a == "--count" ? o.count : o.levelsFrom) = n;
        } else if (a == "--seed") {
            int n = 0;
            if (!(v = value(a))) return std::nullopt;
            // Any int will do, negative ones included, because LevelSeed wraps.
            if (!ParseNumber(*v, n)) {
                error = "--seed wants a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            o.seed = n;
            // Lets later code tell a seed that was asked for from the default, even when the two
            // are equal.
            o.seedGiven = true;
        } else if (a == "--size") {
            if (!(v = value(a))) return std::nullopt;
            size_t x = v->find('x');
            int w = 0, h = 0;
            // Splits at the first lowercase x: "540x960" gives 540 and 960. The missing separator
            // is tested first, since the substrings depend on its position.
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) ||
                !ParseNumber(v->substr(x + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192) {
                error = "--size wants WIDTHxHEIGHT in pixels (16 to 8192), not '" + *v + "'";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    // From here on the rules concern combinations, which can be judged only when all flags have
    // been read.
    if (o.frames && o.seconds) {
        error = "give --frames or --seconds, not both";
        return std::nullopt;
    }
    if (o.script && (o.autoplay || o.validateLevels)) {
        error = "--script drives the input itself: not with --autoplay or --validate-levels";
        return std::nullopt;
    }
    if (o.validateLevels && o.scene) {
        error = "--validate-levels plays every level of the build list; it takes no --scene";
        return std::nullopt;
    }
    // Only the flags that start or limit a game run are refused here; others that edit does not
    // use pass without complaint.
    if (o.command == "edit" &&
        (o.autoplay || o.validateLevels || o.scene || o.frames || o.seconds)) {
        error = "edit takes a level and --content, --headless, --script, --screenshot, --size";
        return std::nullopt;
    }
    if (o.command == "levels make" && !o.content) {
        error = "levels make writes into a content folder: give --content DIR";
        return std::nullopt;
    }
    // Limited to runs without a command because "levels make" fills levelsFrom and count itself
    // and would otherwise fail this test.
    if (o.command.empty() && (o.levelsFrom || o.count) && !o.validateLevels) {
        error = "--levels-from and --count go with --validate-levels";
        return std::nullopt;
    }
    // Only a validation run can still have a count here, and ProveLevels needs a first level to
    // count from. The reverse is fine: levelsFrom alone means one level.
    if (o.command.empty() && o.count && !o.levelsFrom) {
        error = "--count goes with --levels-from";
        return std::nullopt;
    }
    if (o.levels && !o.autoplay) {
        error = "--levels goes with --autoplay";
        return std::nullopt;
    }
    return o;
}

}  // namespace dd::cli
