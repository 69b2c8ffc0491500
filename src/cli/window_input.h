#pragma once
// Feeds the engine from the SDL window: pointer events, the back key, quit.
#include "platform/app/sdl_window.h"
#include "platform/core/input.h"

namespace dd::cli {

class WindowInput : public InputSource {
public:
    explicit WindowInput(SdlWindow& window) : window_(window) {}
    void Poll(InputState& state) override {
        WindowEvents ev = window_.PollEvents();
        state.screenSize = ev.size;
        for (const PointerEvent& p : ev.pointer) state.Apply(p);
        if (ev.backPressed) state.backPressedThisFrame = true;
        if (ev.quitRequested) quit = true;
    }
    bool quit = false;

private:
    SdlWindow& window_;
};

}  // namespace dd::cli
