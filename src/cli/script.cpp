/*
 * Turns script text into checked steps, all or nothing: the first bad line throws away the steps
 * gathered so far and leaves a message with the file and line. ParseScript cuts the text into
 * lines, drops comments and blanks, and hands what remains to ParseStep, which fills the fields
 * its first word calls for. The helpers above ParseStep check the shape of numbers and points and
 * the bounds of the canvas and of durations. LoadScript puts a size-capped file read in front of
 * the same path.
 */
#include "cli/script.h"

#include <sstream>

#include "cli/parse_number.h"
#include "platform/core/read_file.h"
#include "platform/render/canvas_fit.h"

namespace dd::cli {
namespace {
// The carriage return is trimmed as well, because ParseScript cuts at '\n' alone and would
// otherwise leave one at the end of each line of a CRLF file.
std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// The line without its comment: '#' at the start or after a space or tab.
std::string_view WithoutComment(std::string_view line) {
    // A '#' inside a word stays: "press Level#2" keeps its name whole, while "press Level #2" is
    // cut to "press Level ".
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Scripts are written by hand: numbers are plain decimals ("12", "0.5"), never a sign, an
// exponent or hex, so "1e7" or "0x10" is a mistake caught here rather than a run that never ends.
bool ParsePlainDecimal(const std::string& text, double& out) {
    size_t digits = 0, dots = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++dots;
        else
            return false;
    }
    // "." has no digit and "1.2.3" too many dots, so both stop here; what passes still has to
    // satisfy ParseNumber.
    return digits > 0 && dots <= 1 && text.size() <= 32 && ParseNumber(text, out);
}

// Both halves must parse before `out` is written. The cut is at the first comma, so "1,2,3" fails
// on the comma left in its second half.
bool ParsePoint(const std::string& text, glm::vec2& out) {
    size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    double x = 0, y = 0;
    if (!ParsePlainDecimal(text.substr(0, comma), x) ||
        !ParsePlainDecimal(text.substr(comma + 1), y))
        return false;
    out = {float(x), float(y)};
    return true;
}

// The far edges count as on the canvas, so a drag may end at exactly 1080,1920.
bool OnCanvas(glm::vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= kCanvasWidth && p.y <= kCanvasHeight;
}

// There is no lower bound to check, as ParsePlainDecimal refuses a minus sign.
bool ParseSeconds(const std::string& text, double& out) {
    return ParsePlainDecimal(text, out) && out <= kMaxScriptSeconds;
}

// One step from a line that holds one; on failure returns what is wrong.
std::optional<std::string> ParseStep(const std::string& text, ScriptStep& step) {
    // Needs a line with at least one word, or w[0] does not exist; ParseScript skips blank lines
    // before calling.
    std::vector<std::string> w = Words(text);
    const std::string& verb = w[0];
    // Checks the number of words after the verb: nullopt when it is `n`, otherwise the complaint
    // to return.
    auto args = [&](size_t n, const char* form) -> std::optional<std::string> {
        if (w.size() == n + 1) return std::nullopt;
        return verb + " wants " + form;
    };
    if (verb == "press") {
        step.kind = ScriptStep::Kind::Press;
        // Taken from the line rather than from w[1], so a name with spaces such as "Play Again"
        // stays whole. The line is already trimmed, so the verb is its first characters.
        step.name = Trim(std::string_view(text).substr(verb.size()));
        if (step.name.empty()) return "press wants the name or shown text of a button";
    } else if (verb == "drag") {
        step.kind = ScriptStep::Kind::Drag;
        const char* form = "X1,Y1 X2,Y2 SECONDS (canvas units)";
        if (auto bad = args(3, form)) return bad;
        if (!ParsePoint(w[1], step.from) || !ParsePoint(w[2], step.to))
            return "drag wants X1,Y1 X2,Y2 SECONDS (canvas units), not '" + w[1] + " " + w[2] + "'";
        if (!OnCanvas(step.from) || !OnCanvas(step.to))
            return "drag point outside the canvas (0,0 to 1080,1920)";
        if (!ParseSeconds(w[3], step.seconds))
            return "drag wants a duration from 0 to 86400 seconds (a day), not '" + w[3] + "'";
    } else if (verb == "wait") {
        step.kind = ScriptStep::Kind::Wait;
        if (auto bad = args(1, "SECONDS")) return bad;
        if (!ParseSeconds(w[1], step.seconds))
            return "wait wants 0 to 86400 seconds (a day), not '" + w[1] + "'";
    } else if (verb == "back") {
        step.kind = ScriptStep::Kind::Back;
        if (auto bad = args(0, "nothing after it")) return bad;
    } else if (verb == "ads") {
        step.kind = ScriptStep::Kind::Ads;
        if (auto bad = args(1, "fill, nofill, watch or close-early")) return bad;
        if (w[1] == "fill")
            step.ads = ScriptStep::Ads::Fill;
        else if (w[1] == "nofill")
            step.ads = ScriptStep::Ads::NoFill;
        else if (w[1] == "watch")
            step.ads = ScriptStep::Ads::Watch;
        else if (w[1] == "close-early")
            step.ads = ScriptStep::Ads::CloseEarly;
        else
            return "ads wants fill, nofill, watch or close-early, not '" + w[1] + "'";
    } else if (verb == "network") {
        step.kind = ScriptStep::Kind::Network;
        if (auto bad = args(1, "on or off")) return bad;
        if (w[1] != "on" && w[1] != "off") return "network wants on or off, not '" + w[1] + "'";
        step.networkOn = w[1] == "on";
    } else if (verb == "clock") {
        step.kind = ScriptStep::Kind::Clock;
        if (auto bad = args(1, "+HOURS")) return bad;
        // At least one character must follow the '+': "+25" passes "25" on and gives 25 hours, a
        // bare "+" is refused.
        if (w[1].size() < 2 || w[1][0] != '+' || !ParsePlainDecimal(w[1].substr(1), step.hours))
            return "clock wants +HOURS (for example +25), not '" + w[1] + "'";
    } else {
        return "unknown step '" + verb + "' (press, drag, wait, back, ads, network, clock)";
    }
    return std::nullopt;
}
}  // namespace

std::optional<Script> ParseScript(std::string_view text, const std::string& file,
                                  std::string& error) {
    Script script{file, {}};
    double clockHours = 0;  // the whole script's move, kept within the bound
    int number = 0;
    size_t pos = 0;
    // With <= a last line without '\n' is still read, and empty text makes one blank pass and
    // gives a script without steps.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line = Trim(WithoutComment(text.substr(pos, end - pos)));
        pos = end + 1;
        // Counted before blank lines are skipped, so the number matches the file.
        ++number;
        if (line.empty()) continue;
        ScriptStep step;
        step.line = number;
        step.text = line;
        std::optional<std::string> bad = ParseStep(line, step);
        // Hours add up across steps: +50000 passes, and a later +40000 makes 90000 and fails on
        // its own line.
        if (!bad && step.kind == ScriptStep::Kind::Clock &&
            (clockHours += step.hours) > kMaxScriptClockHours)
            bad = "clock moves the wall clock more than 10 years (87660 hours) in all";
        if (bad) {
            error = file + ":" + std::to_string(number) + ": " + *bad;
            return std::nullopt;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

std::optional<Script> LoadScript(const std::string& file, std::string& error) {
    std::string text, why;
    if (!ReadRegularFile(file, kMaxScriptBytes, text, why)) {
        error = "cannot read the script " + file + ": " + why;
        return std::nullopt;
    }
    return ParseScript(text, file, error);
}

}  // namespace dd::cli
