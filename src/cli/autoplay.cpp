/*
 * Plays the game by itself through simulated pointer events, as a state machine that Poll advances
 * by one step per call. A scene load picks the starting phase and clears the per-scene state. In a
 * level, PlanDig turns ball positions into a sampled path, Dig drags the finger along it, and the
 * bot then waits, digging again if no outcome comes. OnOutcome can cut in at any phase and leads
 * to pressing the button bound to the next step, which lasts until another scene loads.
 */
#include "cli/autoplay.h"

#include <algorithm>
#include <cmath>

#include "flow/ui_manager.h"
#include "gameplay/ball.h"
#include "gameplay/finish.h"
#include "platform/render/canvas_fit.h"
#include "platform/render/scene_camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "terrain/region_generator.h"

namespace dd::cli {
namespace {
constexpr float kDigSpeed = 9.0f;     // world units per second along the path
constexpr float kVisibleTop = 0.08f;  // the finger stays inside this band of the screen
constexpr float kVisibleBottom = 0.88f;
// Measured from digEnd_, which each finished or empty dig sets anew, so every rescue gets the full
// wait.
constexpr double kOutcomeTimeout = 20;  // seconds after a dig before a rescue dig
constexpr int kMaxRetries = 4;

bool StartsWith(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can match only at the start: "lvl 3" passes, "my lvl 3"
    // does not.
    return s.rfind(prefix, 0) == 0;
}
}  // namespace

AutoplayBot::AutoplayBot(Engine& engine) : engine_(engine) {
    engine.scenes().sceneLoaded.Add([this](Scene s) { OnSceneLoaded(s); });
}

// Resetting pressStage_ here is what allows another button press, since a finished press leaves it
// at 2 and Poll then stops pressing.
void AutoplayBot::OnSceneLoaded(const Scene& scene) {
    phaseStart_ = engine_.time().time;
    held_ = false;
    path_.clear();
    next_ = 0;
    retries_ = 0;
    pressStage_ = 0;
    if (scene.name == "Loader")
        phase_ = Phase::Menu;
    else if (StartsWith(scene.name, "lvl "))
        phase_ = Phase::Plan;
    else
        phase_ = Phase::WaitScene;
}

// With pressOn false the bot goes idle, and only another scene load wakes it. Otherwise
// pressMethod_ holds the bound method name that Poll looks for once its delay has passed.
void AutoplayBot::OnOutcome(bool won) {
    won_ = won;
    if (held_) held_ = false;  // the release is sent on the next poll
    phase_ = pressOn ? Phase::Press : Phase::Idle;
    phaseStart_ = engine_.time().time;
    pressStage_ = 0;
    pressMethod_ = won ? "Next" : "Reload";
}

std::optional<glm::vec2> AutoplayBot::ToScreen(glm::vec3 world) const {
    SceneCamera* cam = SceneCamera::main();
    if (!cam) return std::nullopt;
    glm::vec3 s = cam->WorldToScreenPoint(world);
    // A point at or behind the camera plane has no usable screen position, so callers get nothing
    // and try again on a later poll.
    if (s.z <= 0) return std::nullopt;
    return glm::vec2(s);
}

void AutoplayBot::PointerTo(InputState& state, PointerEvent::Kind kind, glm::vec2 screen) {
    state.Apply(PointerEvent{kind, screen});
}

// A click takes two polls: Down in one, then Up at the remembered pressAt_ in the next. When no
// button matches, the stage stays 0 and the caller's next poll searches again.
bool AutoplayBot::PressButtonBoundTo(InputState& state, const std::string& method) {
    if (pressStage_ == 1) {  // finger is down on the button: lift it
        PointerTo(state, PointerEvent::Kind::Up, pressAt_);
        pressStage_ = 2;
        return true;
    }
    for (Button* b : engine_.FindObjectsOfType<Button>()) {
        if (!b->interactable) continue;
        bool bound = std::any_of(b->onClick.calls.begin(), b->onClick.calls.end(),
                                 [&](const BoundCall& c) { return c.method == method; });
        auto* rt = b->gameObject().GetComponent<RectTransform>();
        if (!bound || !rt) continue;
        // The button's centre is in canvas space, so it goes through the same canvas fit for the
        // current screen size before it can serve as a pointer position.
        glm::vec2 canvas = CanvasToTopDown(rt->CanvasRect().center());
        pressAt_ = FitCanvas(glm::vec2(state.screenSize)).ToScreen(canvas);
        PointerTo(state, PointerEvent::Kind::Down, pressAt_);
        pressStage_ = 1;
        return true;
    }
    return false;
}

void AutoplayBot::PlanDig() {
    path_.clear();
    next_ = 0;
    Finish* finish = engine_.FindObjectOfType<Finish>();
    std::vector<RegionGenerator*> regions = engine_.FindObjectsOfType<RegionGenerator>();
    if (!finish || regions.empty()) return;
    float sandBottom = 1e9f;
    for (RegionGenerator* r : regions)
        sandBottom = std::min(sandBottom, r->transform().position().y - r->offset.y);

    // Balls still in play, top to bottom, grouped into pockets.
    std::vector<glm::vec3> balls;
    for (Ball* b : engine_.FindObjectsOfType<Ball>()) {
        glm::vec3 p = b->transform().position();
        // Balls more than half a unit below the sand have dropped out and no longer steer the dig.
        // With the sand's bottom at -10, a ball at -10.4 still counts and one at -10.6 does not.
        if (b->gameObject().CompareTag("Ball") && p.y > sandBottom - 0.5f) balls.push_back(p);
    }
    std::sort(balls.begin(), balls.end(), [](auto& a, auto& b) { return a.y > b.y; });
    std::vector<glm::vec3> pockets;
    std::vector<int> counts;
    for (glm::vec3 p : balls) {
        bool merged = false;
        for (size_t i = 0; i < pockets.size(); ++i)
            if (glm::distance(glm::vec2(pockets[i]), glm::vec2(p)) < 1.5f) {
                pockets[i] = (pockets[i] * float(counts[i]) + p) / float(counts[i] + 1);
                ++counts[i];
                merged = true;
                break;
            }
        if (!merged) {
            pockets.push_back(p);
            counts.push_back(1);
        }
    }
    // Averaging can change which pocket is higher, so they are sorted again to keep the path going
    // from the top one down.
    std::sort(pockets.begin(), pockets.end(), [](auto& a, auto& b) { return a.y > b.y; });
    glm::vec3 goal = finish->transform().position();
    std::vector<glm::vec3> corners;
    for (glm::vec3 p : pockets) corners.push_back({p.x, p.y - 0.2f, 0});
    float lastY = corners.empty() ? sandBottom + 2 : corners.back().y;
    // Lines the tunnel up over the goal before it leaves the sand, at least one unit below the
    // last pocket. With the sand's bottom at -10 and the last corner at -3, this corner is at
    // min(-4, -8.5) = -8.5 and the next at -11. With no balls left, the path is just a two-unit
    // drop above the goal, from -9 to -11.
    corners.push_back({goal.x, std::min(lastY - 1.0f, sandBottom + 1.5f), 0});
    corners.push_back({goal.x, sandBottom - 1.0f, 0});
    // Sample the polyline every 0.15 units, the distance the finger moves in a frame.
    path_.push_back(corners.front());
    for (size_t i = 1; i < corners.size(); ++i) {
        glm::vec3 a = corners[i - 1], b = corners[i];
        // At least one step, so coinciding corners do not divide by zero. A two-unit leg gives
        // ceil(13.3) = 14 steps.
        int steps = std::max(1, int(std::ceil(glm::distance(a, b) / 0.15f)));
        for (int s = 1; s <= steps; ++s) path_.push_back(a + (b - a) * (float(s) / float(steps)));
    }
}

void AutoplayBot::Dig(InputState& state) {
    // Nothing to dig still counts as a finished dig, so the timeout can plan again later.
    if (path_.empty()) {
        phase_ = Phase::AwaitOutcome;
        digEnd_ = engine_.time().time;
        return;
    }
    // A frame shorter than 1/60 s still moves the finger 9 / 60 = 0.15 units, and a longer one
    // moves it further.
    float budget = kDigSpeed * std::max(engine_.time().deltaTime, 1.0f / 60.0f);
    // The first poll of a dig only puts the finger down, and dragging starts on the next one.
    if (!held_) {
        tool_ = path_[next_];
        auto s = ToScreen(tool_);
        if (!s) return;
        PointerTo(state, PointerEvent::Kind::Down, *s);
        held_ = true;
        return;
    }
    float h = float(state.screenSize.y);
    // One frame may pass several points: at 0.05 s the budget is 0.45 units, about three samples,
    // and what is left after a point carries over to the next. The check looks at the point ahead,
    // so on a 1000-pixel-high screen the finger advances only towards points between 80 and 880.
    while (budget > 0 && next_ < path_.size()) {
        auto s = ToScreen(path_[next_]);
        if (!s || s->y < kVisibleTop * h || s->y > kVisibleBottom * h)
            break;  // wait for the camera
        float d = glm::distance(tool_, path_[next_]);
        if (d <= budget) {
            tool_ = path_[next_++];
            budget -= d;
        } else {
            tool_ += (path_[next_] - tool_) * (budget / d);
            budget = 0;
        }
    }
    // Sent even when the finger did not advance, because the same world point lands elsewhere on
    // the screen once the camera has moved.
    if (auto s = ToScreen(tool_)) PointerTo(state, PointerEvent::Kind::Move, *s);
    if (next_ >= path_.size()) {
        if (auto s = ToScreen(tool_)) PointerTo(state, PointerEvent::Kind::Up, *s);
        held_ = false;
        phase_ = Phase::AwaitOutcome;
        digEnd_ = engine_.time().time;
    }
}

void AutoplayBot::Poll(InputState& state) {
    double now = engine_.time().time;
    switch (phase_) {
        case Phase::WaitScene:
        case Phase::Idle:
            if (held_) {
                PointerTo(state, PointerEvent::Kind::Up, state.pointer);
                held_ = false;
            }
            break;
        case Phase::Menu:
            if (now - phaseStart_ > 1.0 && pressStage_ < 2)
                PressButtonBoundTo(state, "StartBtnClick");
            break;
        case Phase::Plan:
            if (now - phaseStart_ > 0.5) {
                PlanDig();
                phase_ = Phase::Dig;
            }
            break;
        case Phase::Dig:
            Dig(state);
            break;
        case Phase::AwaitOutcome:
            // After the fourth rescue the bot keeps waiting here until an outcome or another scene
            // arrives.
            if (now - digEnd_ > kOutcomeTimeout && retries_ < kMaxRetries) {
                ++retries_;  // something is stuck: dig again from where the balls are now
                PlanDig();
                phase_ = Phase::Dig;
            }
            break;
        case Phase::Press:
            if (held_) {
                PointerTo(state, PointerEvent::Kind::Up, state.pointer);
                held_ = false;
                break;
            }
            // The delay runs from the outcome. Stage 2 means the click is complete, so the button
            // is not pressed twice while the next scene loads.
            if (now - phaseStart_ > 2.5 && pressStage_ < 2) PressButtonBoundTo(state, pressMethod_);
            break;
    }
}

}  // namespace dd::cli
