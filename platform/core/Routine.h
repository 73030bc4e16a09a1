#pragma once
// Routines: coroutines started by a component, run synchronously up to their
// first wait and resumed by the engine once per frame, in start order.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace platform {

// Something a routine can wait for: a scene load, a web request.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
};

struct RoutineWait {
    enum class Kind : uint8_t { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, Async, Child };
    Kind kind = Kind::None;
    double seconds = 0;        // length of a timed wait
    double until = 0;          // filled by the engine when the wait begins
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;
    void* child = nullptr;     // coroutine address of a nested routine
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // co_await another routine: it runs as a child; the awaiting routine goes
    // on once the child has finished.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        template <class P> void await_suspend(std::coroutine_handle<P> h) noexcept {
            RoutineWait w;
            w.kind = RoutineWait::Kind::Child;
            w.child = child.address();
            h.promise().wait = std::move(w);
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle h_{};
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

namespace detail {
inline WaitAwaiter MakeWait(RoutineWait::Kind kind, double seconds = 0) {
    RoutineWait w;
    w.kind = kind;
    w.seconds = seconds;
    return WaitAwaiter{std::move(w)};
}
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return detail::MakeWait(RoutineWait::Kind::NextFrame); }
inline detail::WaitAwaiter EndOfFrame() { return detail::MakeWait(RoutineWait::Kind::EndOfFrame); }
inline detail::WaitAwaiter WaitSeconds(double s) { return detail::MakeWait(RoutineWait::Kind::Seconds, s); }
inline detail::WaitAwaiter WaitRealSeconds(double s) { return detail::MakeWait(RoutineWait::Kind::RealSeconds, s); }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> c) {
    auto a = detail::MakeWait(RoutineWait::Kind::Until);
    a.wait.condition = std::move(c);
    return a;
}
inline detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> op) {
    auto a = detail::MakeWait(RoutineWait::Kind::Async);
    a.wait.operation = std::move(op);
    return a;
}

// Identifies a started routine; 0 is none.
using RoutineHandle = uint64_t;

}  // namespace platform
