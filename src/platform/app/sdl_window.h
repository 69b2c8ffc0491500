#pragma once
// The SDL window backend: a portrait window with an OpenGL 3.3 core context, or the same without
// a display through SDL's "offscreen" video driver (real GL on Mesa llvmpipe via EGL; used for
// screenshots and pixel tests, no X server needed).
//
// Supports: one window per process; mouse as the finger (left button), touch (the first finger;
// SDL's touch-generated mouse events are ignored so a touch never counts twice), Escape and the
// Android back key as "back", window close as "quit", resizes. Main thread only.
//
// Units: Size() and pointer positions are window pixels (origin top-left, y down), the units
// ScreenToWorld() and the canvas fit expect; DrawableSize() is the GL framebuffer, which differs
// from Size() only on high-DPI screens.
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/render/gl_renderer.h"

struct SDL_Window;
union SDL_Event;

namespace dd {

struct SdlApi;

struct WindowDef {
    std::string title = "Dig Drop";
    glm::ivec2 size{540, 960};  // window pixels
    bool resizable = true;      // ignored offscreen
    bool vsync = true;          // ignored offscreen
    bool offscreen = false;     // use SDL's offscreen driver: no display, same GL
};

// What happened since the last PollEvents, in order for the pointer.
struct WindowEvents {
    std::vector<PointerEvent> pointer;
    bool backPressed = false;  // Escape or the back key went down (repeats not counted)
    bool quitRequested = false;
    bool backgrounded = false;  // minimised, or the app went to the background
    bool foregrounded = false;  // restored, or back in the foreground
    bool resized = false;       // Size() changed; the new size is in `size`
    glm::ivec2 size{0};         // the window size after these events
};

class SdlWindow {
public:
    // Opens the window and makes its GL context current (loading SDL2 on the first call).
    // Returns nullptr after one log line with SDL's reason when SDL2, the video driver or the
    // GL 3.3 core context is not available.
    static std::unique_ptr<SdlWindow> Create(const WindowDef& def);
    // Closes the window and its context: destroy the GlRenderer first.
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Drains SDL's event queue. Call once per frame.
    WindowEvents PollEvents();
    // Shows the frame just drawn (waits for vsync in a vsync'd window).
    void SwapBuffers();

    glm::ivec2 Size() const;
    glm::ivec2 DrawableSize() const;
    bool IsOffscreen() const { return offscreen_; }
    // Desktop-sized borderless full screen, or back to the window. Ignored offscreen.
    void SetFullScreen(bool on);
    // False keeps the display from dimming or sleeping while the window is open.
    void SetScreenSleep(bool allowed);
    // The GL entry point lookup to give GlRenderer::Create; null without SDL2.
    static GlProcLoader GlLoader();
    // Called at once when the app goes to the background (true) or comes back (false) where no
    // frame would run before that matters: a browser stops a hidden page's frames, and may close
    // it after. Elsewhere these changes come through PollEvents.
    void SetImmediatePauseHandler(std::function<void(bool paused)> handler);

private:
    SdlWindow() = default;
    const SdlApi* sdl_ = nullptr;  // never null once created
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool offscreen_ = false;
    // The pointer as last reported, to synthesise an Up when focus is lost mid-drag.
    bool held_ = false;
    long long finger_ = -1;  // the SDL finger id that acts as the pointer, -1 none
    glm::vec2 lastPointer_{0.0f};
    glm::ivec2 reportedSize_{0};  // the size the last PollEvents returned
    std::function<void(bool)> pauseHandler_;
    bool pageHidden_ = false;
    static int WatchPageVisibility(void* data, SDL_Event* e);
};

}  // namespace dd
