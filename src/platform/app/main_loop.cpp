#include "platform/app/main_loop.h"

#include <chrono>
#include <memory>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace dd {

#ifdef __EMSCRIPTEN__
namespace {
struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
};

// The page asks the game to stop when another tab takes over: it ends as if closed, and the
// page hears when it has (its stores written and closed).
void OneFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    const bool stopAsked = EM_ASM_INT({ return Module['ddStopAsked'] ? 1 : 0; }) != 0;
    if (!stopAsked && loop->frame()) return;
    emscripten_cancel_main_loop();
    {
        std::unique_ptr<Loop> owned(loop);
        owned->done();
    }
    EM_ASM({
        if (Module['ddGameEnded']) Module['ddGameEnded']();
    });
}
}  // namespace

void RunFrames(std::function<bool()> frame, std::function<void()> done) {
    // 0 fps: the browser's animation frames; false: return to the caller now.
    emscripten_set_main_loop_arg(&OneFrame, new Loop{std::move(frame), std::move(done)}, 0, false);
}

bool FramesOutliveCaller() {
    return true;
}
#else
void RunFrames(std::function<bool()> frame, std::function<void()> done) {
    using Clock = std::chrono::steady_clock;
    for (;;) {
        const Clock::time_point start = Clock::now();
        if (!frame()) break;
        // Without vsync (some drivers), keep to 60 frames a second rather than spin.
        const Clock::time_point frameEnd = start + std::chrono::microseconds(16667);
        if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
    }
    done();
}

bool FramesOutliveCaller() {
    return false;
}
#endif

}  // namespace dd
