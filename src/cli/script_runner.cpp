/*
 * Plays a parsed script against the running engine. Poll calls Step on the current step until it
 * returns false, which ends the script's work for this frame; a step that returns true lets the
 * next one start in the same frame. Advance moves on and clears started_, so the next step records
 * its own start time, while Fail makes Done true for good. fingerDown_ and fingerAt_ carry a press
 * or drag from one frame to the next.
 */
#include "cli/script_runner.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "platform/render/canvas_fit.h"
#include "platform/services/ad_overrides.h"
#include "platform/services/app.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/widgets.h"

namespace dd::cli {
namespace {
// The match is exact, case included. A disabled or inactive Text does not count, so hidden labels
// cannot select a button.
bool Shows(const Button& button, const std::string& name) {
    const GameObject& o = button.gameObject();
    if (o.name() == name) return true;
    for (Text* t : o.GetComponentsInChildren<Text>())
        if (t->isActiveAndEnabled() && t->text == name) return true;
    return false;
}

// Walks from the object up to the root and returns the nearest active button, stepping over
// disabled ones. This lets a hit on a label inside a button count as a hit on the button.
Button* ButtonAbove(GameObject& o) {
    for (Transform* t = &o.transform(); t; t = t->parent())
        if (auto* b = t->gameObject().GetComponent<Button>(); b && b->isActiveAndEnabled())
            return b;
    return nullptr;
}

// The fit is worked out anew on each call, so a drag follows the canvas when the window changes
// size.
glm::vec2 ScreenOf(glm::vec2 canvas, glm::ivec2 screenSize) {
    return FitCanvas(glm::vec2(screenSize)).ToScreen(canvas);
}

// The button's object must have a RectTransform, as those found by FindButtonToPress do. The
// centre is turned to y down first, because ScreenOf takes points in the script's orientation.
glm::vec2 CentreOnScreen(const Button& b, glm::ivec2 screenSize) {
    auto* rt = b.gameObject().GetComponent<RectTransform>();
    return ScreenOf(CanvasToTopDown(rt->CanvasRect().center()), screenSize);
}
}  // namespace

Button* FindButtonToPress(const Engine& engine, const std::string& name, glm::vec2 screenSize,
                          std::string& why) {
    Button* found = nullptr;
    // Later elements are drawn on top, so overwriting `found` leaves the topmost match.
    for (RectTransform* rt : UiElementsInDrawOrder(engine)) {
        auto* b = rt->gameObject().GetComponent<Button>();
        if (b && b->isActiveAndEnabled() && Shows(*b, name)) found = b;
    }
    if (!found) {
        why = "no active button named or showing '" + name + "'";
        return nullptr;
    }
    // Only the topmost match is judged: a lower button of the same name is not tried in its place.
    if (!found->interactable) {
        why = "the button '" + found->gameObject().name() + "' is not interactable";
        return nullptr;
    }
    const UiEvents* events = engine.FindService<UiEvents>();
    // Without a UiEvents service nothing can be hit, and the press is refused below like a covered
    // one.
    RectTransform* hit =
        events ? events->HitTest(CentreOnScreen(*found, glm::ivec2(screenSize)), screenSize)
               : nullptr;
    if (!hit || ButtonAbove(hit->gameObject()) != found) {
        why = "the button '" + found->gameObject().name() + "' is covered by " +
              (hit ? "'" + hit->gameObject().name() + "'" : std::string("nothing that takes it"));
        return nullptr;
    }
    return found;
}

ScriptRunner::ScriptRunner(Engine& engine, Script script)
    : engine_(engine), script_(std::move(script)) {}

void ScriptRunner::Poll(InputState& state) {
    // Done is tested before the index is used, since Advance may have moved next_ past the last
    // step.
    while (!Done() && Step(script_.steps[next_], state)) {
    }
}

void ScriptRunner::Fail(const ScriptStep& step, const std::string& why) {
    failed_ = true;
    error_ = script_.file + ":" + std::to_string(step.line) + ": " + why;
}

void ScriptRunner::Advance() {
    ++next_;
    started_ = false;
}

bool ScriptRunner::Step(const ScriptStep& step, InputState& state) {
    // The unscaled clock: a paused game (time scale 0) must not hold a script up for ever.
    double now = engine_.time().unscaledTime;
    // Runs once per step, on its first frame; later frames keep stepStart_ so that `elapsed`
    // grows.
    if (!started_) {
        started_ = true;
        stepStart_ = now;
        log::Info("script: ", script_.file, ":", step.line, ": ", step.text);
    }
    double elapsed = now - stepStart_;
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
        case Kind::Press:
            // First frame: find the button and put the finger down. The next Poll sees fingerDown_
            // and lifts it at the stored fingerAt_, so both events share one point even if the
            // button has moved.
            if (!fingerDown_) {
                std::string why;
                Button* b = FindButtonToPress(engine_, step.name, glm::vec2(state.screenSize), why);
                if (!b) {
                    Fail(step, "press " + step.name + ": " + why);
                    return false;
                }
                fingerAt_ = CentreOnScreen(*b, state.screenSize);
                state.Apply({PointerEvent::Kind::Down, fingerAt_});
                fingerDown_ = true;
                return false;
            }
            state.Apply({PointerEvent::Kind::Up, fingerAt_});
            fingerDown_ = false;
            Advance();
            return false;  // what the click opens is seen from the next frame on
        case Kind::Drag: {
            glm::ivec2 size = state.screenSize;
            if (!fingerDown_) {
                state.Apply({PointerEvent::Kind::Down, ScreenOf(step.from, size)});
                fingerDown_ = true;
                // A drag of 0 seconds goes on, sending Down, Move and Up in this one frame.
                if (step.seconds > 0) return false;
            }
            // The small tolerance keeps rounding in the clock from costing an extra frame. `over`
            // also avoids dividing by 0 seconds and sets t to exactly 1, so the last Move lands on
            // `to`. Halfway through a drag from 100,100 to 300,500, t is 0.5 and the point
            // 200,300.
            bool over = elapsed + 1e-9 >= step.seconds;
            float t = over ? 1.0f : float(elapsed / step.seconds);
            fingerAt_ = ScreenOf(step.from + (step.to - step.from) * t, size);
            state.Apply({PointerEvent::Kind::Move, fingerAt_});
            if (!over) return false;
            state.Apply({PointerEvent::Kind::Up, fingerAt_});
            fingerDown_ = false;
            Advance();
            return false;
        }
        case Kind::Wait:
            // "wait 0" passes at once, and the step after a wait starts in the frame that ends it.
            if (elapsed + 1e-9 < step.seconds) return false;
            Advance();
            return true;
        case Kind::Back:
            // Ending the frame here keeps two "back" steps in a row from merging into one flag.
            state.backPressedThisFrame = true;
            Advance();
            return false;
        case Kind::Ads: {
            services::AdOverrides& ads = services::AdOverride();
            using Ads = ScriptStep::Ads;
            // Fill rate and viewing are set separately: "ads watch" leaves an earlier "ads nofill"
            // in force.
            if (step.ads == Ads::Fill) ads.fillRate = 1.0f;
            if (step.ads == Ads::NoFill) ads.fillRate = 0.0f;
            if (step.ads == Ads::Watch) ads.viewing = services::AdViewing::WatchToEnd;
            if (step.ads == Ads::CloseEarly) ads.viewing = services::AdViewing::CloseEarly;
            Advance();
            return true;
        }
        case Kind::Network:
            services::ForceNetwork(step.networkOn);
            Advance();
            return true;
        case Kind::Clock:
            // Hours may be fractional: 1.5 gives 5400 seconds, rounded to a whole second.
            wall_clock::Advance(std::chrono::seconds(std::llround(step.hours * 3600)));
            Advance();
            return true;
    }
    return false;
}

}  // namespace dd::cli
