/*
 * Opens one SDL window with an OpenGL context and turns SDL's event queue into plain WindowEvents.
 * Create works in steps and returns null when one fails; the destructor undoes the steps that were
 * reached, in reverse. PollEvents drains the queue and merges mouse and touch into a single
 * pointer, whose press state outlives the call so that a drag can span many frames. In a browser
 * page, hiding and showing also reach the pause handler directly, without waiting for PollEvents.
 */
#include "platform/app/sdl_window.h"

#include <SDL.h>

#include <cstring>

#include "platform/core/log.h"
#include "platform/core/sdl_api.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature, GCC defines __SANITIZE_ADDRESS__ below. The two tests are
// nested because a compiler without __has_feature cannot parse its call form.
#define DD_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DD_ADDRESS_SANITIZER 1
#endif
#if defined(DD_ADDRESS_SANITIZER) && defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace dd {
namespace {

// Mesa keeps some allocations reachable only from globals of its own driver libraries. Closing
// the window unloads them, and the leak checker then reports those allocations as ours. Under the
// address sanitizer every library loaded so far is pinned for the life of the process instead.
void KeepDriversLoadedForLeakChecks() {
#if defined(DD_ADDRESS_SANITIZER) && defined(__linux__) && !defined(__ANDROID__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name; it needs no pinning.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                // NOLOAD finds only a library that is already loaded, and NODELETE marks it to
                // stay. The handle is dropped on purpose, since nothing will close it.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // A nonzero result would end the walk at this library.
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

#ifdef __EMSCRIPTEN__
// SDL reports the page's visibility as window shown/hidden, from inside the browser's event. Only
// a return from hidden counts as coming back (the page is also "shown" once at the start).
int SdlWindow::WatchPageVisibility(void* data, SDL_Event* e) {
    auto& window = *static_cast<SdlWindow*>(data);
    // Without a handler pageHidden_ is left alone too, so it changes only together with a call.
    // Hidden, hidden, shown gives one true and one false.
    if (e->type != SDL_WINDOWEVENT || !window.pauseHandler_) return 0;
    if (e->window.event == SDL_WINDOWEVENT_HIDDEN && !window.pageHidden_) {
        window.pageHidden_ = true;
        window.pauseHandler_(true);
    } else if (e->window.event == SDL_WINDOWEVENT_SHOWN && window.pageHidden_) {
        window.pageHidden_ = false;
        window.pauseHandler_(false);
    }
    // SDL ignores what an event watch returns; the event still reaches the queue.
    return 0;
}
#endif

// Replaces the handler; an empty one switches the calls off. Outside a browser page it is only
// stored here.
void SdlWindow::SetImmediatePauseHandler(std::function<void(bool paused)> handler) {
    pauseHandler_ = std::move(handler);
#ifdef __EMSCRIPTEN__
    // Removed before it is added, so that setting a second handler does not register the watch
    // twice and call it twice per event.
    sdl_->DelEventWatch(&WatchPageVisibility, this);
    if (pauseHandler_) sdl_->AddEventWatch(&WatchPageVisibility, this);
#endif
}

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowDef& def) {
    const SdlApi* sdl = Sdl();
    if (sdl == nullptr) return nullptr;  // already logged
    // SDL reads the driver hint when video starts, so it must be settled before InitSubSystem. The
    // override priority beats an SDL_VIDEODRIVER in the environment, and the reset clears what an
    // earlier offscreen window set.
    if (def.offscreen) {
        sdl->SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        sdl->ResetHint(SDL_HINT_VIDEODRIVER);  // back to SDL_VIDEODRIVER from the environment
    }
    if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::Error("WINDOW: cannot start SDL video: ", sdl->GetError());
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    // Set before anything else can fail: from here each early return runs the destructor, which
    // uses sdl_ unchecked. The returns above come before the object exists, when there is no video
    // start to undo.
    window->sdl_ = sdl;
    const char* driver = sdl->GetCurrentVideoDriver();
    // Asks for the driver in use, not the one requested: the environment may choose offscreen even
    // when def does not.
    window->offscreen_ = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
    if (def.offscreen && !window->offscreen_) {
        // Video was already running on another driver; a hint cannot switch it now.
        log::Error("WINDOW: offscreen requested but SDL video already runs on '",
                   driver ? driver : "?", "'");
        return nullptr;  // the destructor stops video again
    }

    // GL attributes are global to SDL and are read when the window and context are made, so they
    // are cleared and set before CreateWindow.
    sdl->GL_ResetAttributes();
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0; the shaders switch to "#version 300 es" on it.
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    sdl->GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl->GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl->GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.resizable && !window->offscreen_) flags |= SDL_WINDOW_RESIZABLE;
    window->window_ = sdl->CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, def.size.x, def.size.y, flags);
    if (window->window_ == nullptr) {
        log::Error("WINDOW: cannot open a ", def.size.x, "x", def.size.y,
                   " GL window: ", sdl->GetError());
        return nullptr;
    }
    window->context_ = sdl->GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        log::Error("WINDOW: no OpenGL 3.3 core context (driver '", driver ? driver : "?",
                   "'): ", sdl->GetError());
        return nullptr;  // the destructor closes the window and video
    }
    sdl->GL_MakeCurrent(window->window_, window->context_);
    // Runs once the context exists, because creating it is what loads the driver libraries.
    KeepDriversLoadedForLeakChecks();
    // The starting size counts as reported, so the first PollEvents says resized only if it has
    // changed since.
    window->reportedSize_ = window->Size();
    // The swap interval belongs to the current context, hence after GL_MakeCurrent. A refusal is
    // not fatal.
    if (!window->offscreen_ && def.vsync && sdl->GL_SetSwapInterval(1) != 0) {
        log::Info("WINDOW: vsync unavailable (", sdl->GetError(), "), running unsynced");
    }
    return window;
}

SdlWindow::~SdlWindow() {
    // The event watch holds a raw pointer to this object, so it goes first. Then the context goes
    // before its window, and the window before video.
    SetImmediatePauseHandler(nullptr);
    if (context_ != nullptr) sdl_->GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_ != nullptr) sdl_->DestroyWindow(window_);
    sdl_->QuitSubSystem(SDL_INIT_VIDEO);
}

GlProcLoader SdlWindow::GlLoader() {
    const SdlApi* sdl = Sdl();
    return sdl != nullptr ? sdl->GL_GetProcAddress : nullptr;
}

void SdlWindow::SetFullScreen(bool on) {
    if (offscreen_) return;
    // The desktop flavour of full screen keeps the monitor's video mode; 0 returns to a window.
    if (sdl_->SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::Warn("WINDOW: full screen ", on ? "on" : "off", " failed: ", sdl_->GetError());
}

void SdlWindow::SetScreenSleep(bool allowed) {
    if (allowed)
        sdl_->EnableScreenSaver();
    else
        sdl_->DisableScreenSaver();
}

glm::ivec2 SdlWindow::Size() const {
    glm::ivec2 size;
    sdl_->GetWindowSize(window_, &size.x, &size.y);
    return size;
}

// In pixels, while Size and the pointer positions use window units. On a high-density screen a
// 400x800 window may have an 800x1600 drawable.
glm::ivec2 SdlWindow::DrawableSize() const {
    glm::ivec2 size;
    sdl_->GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

void SdlWindow::SwapBuffers() {
    sdl_->GL_SwapWindow(window_);
}

WindowEvents SdlWindow::PollEvents() {
    WindowEvents out;
    auto pointer = [&](PointerEvent::Kind kind, glm::vec2 position) {
        if (kind == PointerEvent::Kind::Down) held_ = true;
        // lastPointer_ is kept for a release that comes without a position, as on focus loss.
        if (kind == PointerEvent::Kind::Up) held_ = false;
        lastPointer_ = position;
        out.pointer.push_back({kind, position});
    };
    SDL_Event e;
    while (sdl_->PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_APP_WILLENTERBACKGROUND:
                out.backgrounded = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                out.foregrounded = true;
                break;
            case SDL_QUIT:
                out.quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quitRequested = true;
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) out.backgrounded = true;
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) out.foregrounded = true;
                // A drag that leaves with the focus would otherwise never end.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && held_) {
                    // Forgetting the finger and the press makes the real release, if it still
                    // arrives, match nothing, so Up is not sent twice.
                    finger_ = -1;
                    pointer(PointerEvent::Kind::Up, lastPointer_);
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are dropped, so holding the key counts as one press.
                if (e.key.repeat == 0 &&
                    (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
                    out.backPressed = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also sends touches as made-up mouse events; taking both would report each
                // tap twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                // Only one press exists at a time: a button pressed during a touch is ignored, and
                // its release cannot end the finger's drag.
                if (e.type == SDL_MOUSEBUTTONDOWN && !held_) {
                    pointer(PointerEvent::Kind::Down, {e.button.x, e.button.y});
                } else if (e.type == SDL_MOUSEBUTTONUP && held_ && finger_ < 0) {
                    pointer(PointerEvent::Kind::Up, {e.button.x, e.button.y});
                }
                break;
            case SDL_MOUSEMOTION:
                // Moves pass with no button held too, so Move does not imply a press.
                if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;
                pointer(PointerEvent::Kind::Move, {e.motion.x, e.motion.y});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions come normalised to 0..1 of the window.
                const glm::ivec2 size = Size();
                // In a 720x1280 window, a touch at (0.5, 0.25) lands at (360, 320), the same units
                // as the mouse.
                const glm::vec2 at(e.tfinger.x * size.x, e.tfinger.y * size.y);
                const long long id = static_cast<long long>(e.tfinger.fingerId);
                // The first finger owns the pointer until it lifts. A second one never becomes
                // finger_, so its moves and release fall through.
                if (e.type == SDL_FINGERDOWN && !held_) {
                    finger_ = id;
                    pointer(PointerEvent::Kind::Down, at);
                } else if (id == finger_ && e.type == SDL_FINGERMOTION) {
                    pointer(PointerEvent::Kind::Move, at);
                } else if (id == finger_ && e.type == SDL_FINGERUP) {
                    finger_ = -1;
                    pointer(PointerEvent::Kind::Up, at);
                }
                break;
            }
            default:
                break;
        }
    }
#ifdef __EMSCRIPTEN__
    // The phone's back gesture steps back through the page's history: the page counts those.
    if (EM_ASM_INT({
            var n = Module['ddBackPresses'] | 0;
            Module['ddBackPresses'] = 0;
            return n;
        }) > 0)
        out.backPressed = true;
#endif
    out.size = Size();
    // Compared with the previous call rather than taken from resize events, so each change is
    // reported once, and a size that changes and returns between two calls is not reported.
    out.resized = out.size != reportedSize_;
    reportedSize_ = out.size;
    return out;
}

}  // namespace dd
