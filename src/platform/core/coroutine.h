/*
 * Lets the engine use the standard coroutine names whether or not the library supplies them. In
 * the fallback a handle is just a pointer to the coroutine frame, and resuming, finishing and
 * destroying go straight to compiler builtins. The typed handle adds the step between a frame and
 * its promise. Handles own nothing: copies share one frame, and whoever keeps the last one must
 * call destroy exactly once.
 */
#pragma once
// The standard coroutine types. Some standard libraries (libc++ 13, which the web build links)
// ship without <coroutine> although the compiler supports coroutines; there the few types the
// engine uses are defined here over the compiler's builtins, under the standard names.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <cstddef>

namespace std {

template <class R, class... Args>
struct coroutine_traits {
    using promise_type = typename R::promise_type;
};

template <class Promise = void>
struct coroutine_handle;

template <>
struct coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(std::nullptr_t) noexcept {}
    static coroutine_handle from_address(void* a) noexcept {
        coroutine_handle h;
        h.frame_ = a;
        return h;
    }
    constexpr void* address() const noexcept { return frame_; }
    constexpr explicit operator bool() const noexcept { return frame_ != nullptr; }
    // Meaningful only while the coroutine is suspended; the same holds for resume and destroy.
    bool done() const { return __builtin_coro_done(frame_); }
    void resume() const { __builtin_coro_resume(frame_); }
    void operator()() const { resume(); }
    void destroy() const { __builtin_coro_destroy(frame_); }
    friend constexpr bool operator==(coroutine_handle a, coroutine_handle b) noexcept {
        return a.frame_ == b.frame_;
    }

protected:
    void* frame_ = nullptr;
};

template <class Promise>
struct coroutine_handle : coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(std::nullptr_t) noexcept {}
    static coroutine_handle from_address(void* a) noexcept {
        coroutine_handle h;
        h.frame_ = a;
        return h;
    }
    // The last builtin argument picks the direction: true goes from promise to frame, false in
    // promise() from frame to promise. Both must pass the same alignment, since it determines the
    // offset between the two.
    static coroutine_handle from_promise(Promise& p) noexcept {
        return from_address(__builtin_coro_promise(static_cast<void*>(&p), alignof(Promise), true));
    }
    Promise& promise() const {
        return *static_cast<Promise*>(__builtin_coro_promise(frame_, alignof(Promise), false));
    }
};

struct suspend_always {
    // Not ready means the coroutine really stops here and control returns to whoever resumed it.
    constexpr bool await_ready() const noexcept { return false; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

struct suspend_never {
    constexpr bool await_ready() const noexcept { return true; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

}  // namespace std
#endif
