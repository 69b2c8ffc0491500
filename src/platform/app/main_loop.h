#pragma once
// The frame loop of a windowed run. On the desktop it loops here, keeping to 60 frames a second
// when vsync does not; in a browser page each frame must return to the browser, so the loop is
// handed to the page's animation frames and RunFrames returns at once. Whatever `frame` and
// `done` use must therefore outlive the call (own it in the lambdas).
#include <functional>

namespace dd {

// Calls `frame` once a frame until it returns false, then `done` once.
void RunFrames(std::function<bool()> frame, std::function<void()> done);
// True when RunFrames returns before the loop has ended (a browser page).
bool FramesOutliveCaller();

}  // namespace dd
