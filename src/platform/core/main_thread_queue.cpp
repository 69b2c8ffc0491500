/*
 * Runs posted tasks in posting order, locking only around the list itself.
 */
#include "platform/core/main_thread_queue.h"

namespace dd {

void MainThreadQueue::Post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(tasks_);
    }
    // The lock is released here, so a task may call Post without deadlocking.
    for (auto& task : ready) task();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace dd
