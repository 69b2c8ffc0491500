#pragma once
// Plays a script (cli/script.h) through the same input path the autoplay bot uses: pointer
// events in screen pixels and the back key, fed to the engine once per frame. The ads, network
// and clock steps take no time; press takes two frames (down, then up), back one, wait and drag
// their seconds on the run's unscaled clock (game time while the game is not paused). A step that
// cannot be done (no button to press) stops the script with an error naming the file and line.
#include <optional>
#include <string>

#include "cli/script.h"
#include "platform/core/engine.h"

namespace dd {
class Button;
}

namespace dd::cli {

// The button a "press NAME" step presses: the topmost active button (in drawing order) whose
// object name, or the text of an active Text on it or under it, is NAME. Null when there is
// none; then `why` says so, as it does when the button found is not interactable or another
// element covers its centre (and the result is null too).
Button* FindButtonToPress(const Engine& engine, const std::string& name, glm::vec2 screenSize,
                          std::string& why);

class ScriptRunner : public InputSource {
public:
    // `engine` must outlive the runner.
    ScriptRunner(Engine& engine, Script script);
    void Poll(InputState& state) override;

    // Every step has run, or one failed.
    bool Done() const { return failed_ || next_ >= script_.steps.size(); }
    bool Failed() const { return failed_; }
    // "FILE:LINE: what went wrong", once Failed().
    const std::string& error() const { return error_; }

private:
    // Runs the current step for this frame; true when the frame may go on to the next step.
    bool Step(const ScriptStep& step, InputState& state);
    void Fail(const ScriptStep& step, const std::string& why);
    void Advance();

    Engine& engine_;
    Script script_;
    size_t next_ = 0;
    bool started_ = false;  // the current step has begun
    double stepStart_ = 0;
    bool fingerDown_ = false;  // a press or drag holds the finger on the screen
    glm::vec2 fingerAt_{0};    // screen pixels
    bool failed_ = false;
    std::string error_;
};

}  // namespace dd::cli
