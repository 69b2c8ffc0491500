#pragma once
// The one hand-over point from other threads to the main thread. Producers lock and append; the
// engine swaps the list out and runs it once per frame. Hold it by shared_ptr from a worker so a
// late post after the engine is gone is harmless (it is simply never run).
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace dd {

class MainThreadQueue {
public:
    // Any thread. The task runs on the main thread during the next drain.
    void Post(std::function<void()> task);
    // Main thread only. Runs every task posted before the call; tasks posted meanwhile wait.
    void Drain();
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace dd
