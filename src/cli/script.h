#pragma once
// Scripted sessions (--script FILE): one step a line, read and checked whole before the run
// starts. The steps:
//   press NAME                 the topmost active button whose object name or shown text is NAME
//   drag X1,Y1 X2,Y2 SECONDS   a finger drag in canvas units (0,0 top-left, 1080,1920 bottom-right)
//   wait SECONDS               the run's clock (a paused game does not stop it)
//   back                       the back key
//   ads fill|nofill|watch|close-early
//   network on|off
//   clock +HOURS               moves the wall clock the game sees
// Blank lines are skipped; '#' at the start of a line or after a space starts a comment.
// Numbers are plain decimals; waits and drags last at most a day, the clock moves at most ten
// years in all, and a script is a regular file of at most 4 MB.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace dd::cli {

inline constexpr double kMaxScriptSeconds = 86400;
inline constexpr double kMaxScriptClockHours = 87660;  // ten years
inline constexpr std::size_t kMaxScriptBytes = 4u << 20;

struct ScriptStep {
    enum class Kind { Press, Drag, Wait, Back, Ads, Network, Clock };
    enum class Ads { Fill, NoFill, Watch, CloseEarly };
    Kind kind = Kind::Wait;
    int line = 0;              // 1-based line of the file
    std::string text;          // the line as written, without its comment
    std::string name;          // press
    glm::vec2 from{0}, to{0};  // drag, canvas units, y down
    double seconds = 0;        // drag, wait
    Ads ads = Ads::Fill;       // ads
    bool networkOn = true;     // network
    double hours = 0;          // clock
};

struct Script {
    std::string file;  // as given, for messages
    std::vector<ScriptStep> steps;
};

// Parses `text`. On the first bad line returns nullopt and sets `error` to
// "FILE:LINE: what is wrong".
std::optional<Script> ParseScript(std::string_view text, const std::string& file,
                                  std::string& error);
// Reads and parses `file`; an unreadable file is an error naming it.
std::optional<Script> LoadScript(const std::string& file, std::string& error);

}  // namespace dd::cli
