#pragma once
// The autoplay bot: plays like a player, through the same pointer a finger uses. In the menu it
// presses play; in a level it drags the digging tool from the active balls through the pockets of
// the others down to the goal container, waits for the outcome, then presses next (after a win) or
// restart (after a fail) on the scene's own buttons. It finds those buttons by the method their
// clicks are bound to, so it needs no knowledge of a scene's layout.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/engine.h"

namespace dd::cli {

class AutoplayBot : public InputSource {
public:
    explicit AutoplayBot(Engine& engine);
    void Poll(InputState& state) override;

    // Called by the session when a level's outcome line is reported.
    void OnOutcome(bool won);
    // Whether the bot should press on after the outcome (false: leave the panel as it is).
    bool pressOn = true;

    // World points of the planned dig, for tests and tools.
    const std::vector<glm::vec3>& path() const { return path_; }

private:
    enum class Phase { WaitScene, Menu, Plan, Dig, AwaitOutcome, Press, Idle };
    void OnSceneLoaded(const Scene& scene);
    void PlanDig();
    void Dig(InputState& state);
    bool PressButtonBoundTo(InputState& state, const std::string& method);
    void PointerTo(InputState& state, PointerEvent::Kind kind, glm::vec2 screen);
    std::optional<glm::vec2> ToScreen(glm::vec3 world) const;

    Engine& engine_;
    Phase phase_ = Phase::WaitScene;
    double phaseStart_ = 0;
    std::vector<glm::vec3> path_;
    size_t next_ = 0;    // next path point to reach
    glm::vec3 tool_{0};  // where the finger is, in the world
    bool held_ = false;
    bool won_ = false;
    int pressStage_ = 0;
    std::string pressMethod_;
    glm::vec2 pressAt_{0};
    double digEnd_ = 0;
    int retries_ = 0;
};

}  // namespace dd::cli
