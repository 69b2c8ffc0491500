#pragma once
// Feeds the engine from the SDL window: pointer events, the back key, quit.
#include <vector>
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
        if (ev.backgrounded) pauseChanges.push_back(true);
        if (ev.foregrounded) pauseChanges.push_back(false);
    }
    bool quit = false;
    std::vector<bool> pauseChanges;  // for the app to announce once the frame may run code

private:
    SdlWindow& window_;
};

}  // namespace dd::cli
