#pragma once
// Pointer (finger or mouse) and back key, as the game reads them. Positions are screen pixels,
// origin at the top-left corner, y down. A backend (window, scripted bot, test) feeds the state
// once per frame, before anything else runs.
#include <glm/vec2.hpp>
#include <vector>

namespace dd {

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    glm::vec2 position{0};
};

struct InputState {
    glm::vec2 pointer{0};
    bool held = false;  // the finger is on the screen
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool backPressedThisFrame = false;
    glm::ivec2 screenSize{540, 960};
    std::vector<PointerEvent> events;  // this frame's pointer events, in order (UI hit tests)

    void BeginFrame();  // clears the per-frame flags and events
    void Apply(const PointerEvent& e);
};

// Something that produces input each frame: the window, the autoplay bot, a test script.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once per frame with the state already cleared of last frame's flags.
    virtual void Poll(InputState& state) = 0;
};

namespace Input {
glm::vec2 pointerPosition();
bool GetPointer();      // held
bool GetPointerDown();  // pressed this frame
bool GetPointerUp();    // released this frame
bool GetBackKeyDown();
}  // namespace Input

namespace Screen {
int width();
int height();
}  // namespace Screen

}  // namespace dd
