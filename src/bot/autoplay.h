#pragma once
// The autoplay bot: plays like a player, through the same pointer a finger uses. In the menu it
// presses play; in a level it digs in strokes, one stage at a time, looking at the scene the way
// a player looks at the screen:
//   1. From the lowest active ball down into the next pocket of sleeping balls, round caves and
//      obstacles (see dig_route.h), then it waits for the balls to settle there.
//   2. Active balls left behind on the way get a rescue stroke down to the others.
//   3. When no pocket is left, it gathers the balls in a basin just above the goal container and
//      only then opens the basin, so that the balls arrive in one quick stream.
// It waits for the outcome, then presses next (after a win) or restart (after a fail) on the
// scene's own buttons, found by the method their clicks are bound to. The finger only goes where
// the screen shows the level, never over the top bar. An ad card over the game comes first: the bot
// closes an interstitial as soon as its close button shows and watches a reward video to its end.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "bot/dig_route.h"
#include "platform/core/engine.h"

namespace dd {
class Button;
}

namespace dd::bot {

class AutoplayBot : public InputSource {
public:
    // Subscribes to the engine's scene changes; `engine` must outlive the bot.
    explicit AutoplayBot(Engine& engine);
    void Poll(InputState& state) override;

    // Called by the session when a level's outcome line is reported.
    void OnOutcome(bool won);
    // Whether the bot should press on after the outcome (false: leave the panel as it is).
    bool pressOn = true;

    // World points of the stroke being dug, for tests and tools.
    const std::vector<glm::vec3>& path() const { return path_; }
    // World units the finger has dragged while down, this level.
    float cutLength() const { return cutLength_; }

private:
    enum class Phase { WaitScene, Menu, Start, Dig, Settle, AwaitOutcome, Press, Idle };
    struct Look;  // what the bot sees of the level at one moment

    void OnSceneLoaded(const Scene& scene);
    Look Observe() const;
    // Chooses the next stroke (or the wait for the outcome) from what the level shows now.
    void PlanNextStroke();
    // Starts dragging along `stroke`, crossing the `seams` straight down.
    void BeginStroke(const std::vector<glm::vec2>& stroke, const std::vector<Band>& seams);
    void Dig(InputState& state);
    void Settle();
    bool PressButtonBoundTo(InputState& state, const std::string& method);
    bool OnTop(Button& button, glm::vec2 at, const InputState& state) const;
    // True while an ad card is up (the frame is the card's).
    bool HandleAdCard(InputState& state);
    // Claims or declines a reward pop-up that is up (never through a video); true while one is.
    bool AnswerPopUps(InputState& state);
    void PointerTo(InputState& state, PointerEvent::Kind kind, glm::vec2 screen);
    std::optional<glm::vec2> ToScreen(glm::vec3 world) const;
    bool Reachable(glm::vec2 world) const;  // on the part of the screen the finger may touch

    Engine& engine_;
    Phase phase_ = Phase::WaitScene;
    double phaseStart_ = 0;
    std::vector<glm::vec3> path_;
    size_t next_ = 0;    // next path point to reach
    glm::vec3 tool_{0};  // where the finger is, in the world
    bool held_ = false;
    double lastProgress_ = 0;  // when the finger last moved along the stroke
    double quietSince_ = -1;   // settling: since when every active ball has been slow
    bool released_ = false;    // the basin above the goal container is open
    int rescues_ = 0;          // rescue strokes for balls left behind, this level
    float cutLength_ = 0;
    int retries_ = 0;  // rescue rounds after the release
    int pressStage_ = 0;
    std::string pressMethod_;
    glm::vec2 pressAt_{0};
    bool popUpDown_ = false;  // the finger is down on a pop-up's button
    glm::vec2 popUpAt_{0};
    Ref<Button> popUpButton_;  // the pop-up button waited for
    double popUpSeen_ = 0;     // since when
    double digEnd_ = 0;
    bool adDown_ = false;  // the finger is down on the ad card's close button
    glm::vec2 adAt_{0};
};

}  // namespace dd::bot
