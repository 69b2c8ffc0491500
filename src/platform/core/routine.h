#pragma once
// Routines: C++20 coroutines that run on a component and resume on the main thread.
//
//   dd::Routine Finish::Fail() {
//       co_await dd::WaitForSeconds(3);   // scaled game time
//       ShowPanel();
//   }
//   StartRoutine(Fail());
//
// A routine runs at once up to its first co_await, then resumes in the routines phase of a later
// frame. It dies with its component, when StopRoutine is called, or when the component's object is
// deactivated.
#include <cstdint>
#include <exception>
#include "platform/core/coroutine.h"

namespace dd {

struct RoutineWait {
    enum class Kind { None, Scaled, Realtime, NextFrame };
    Kind kind = Kind::None;
    double until = 0;
    long suspendFrame = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the engine.
    Handle Release();

private:
    Handle handle_{};
};

// Id of a started routine; 0 is none.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

namespace detail {
void SuspendFor(RoutineWait& wait, RoutineWait::Kind kind, double seconds);
}

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendFor(h.promise().wait, RoutineWait::Kind::Scaled, seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendFor(h.promise().wait, RoutineWait::Kind::Realtime, seconds);
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendFor(h.promise().wait, RoutineWait::Kind::NextFrame, 0);
    }
    void await_resume() const noexcept {}
};

}  // namespace dd
