#pragma once
// Timed routines: C++20 coroutines hosted by a behaviour.
//
//   Routine ManagerGame::CountDown() {
//       co_await Wait(0.1);
//       ...
//   }
//   host.StartRoutine(CountDown());
//
// The first part runs at once, inside StartRoutine. `co_await Wait(s)` resumes the
// routine at the first frame whose accumulated time reaches the moment of the wait
// plus s. A routine stops when its host's object becomes inactive or is removed, or
// when stopped explicitly; disabling the host behaviour does not stop it.
#include <coroutine>
#include <cstdint>
#include <exception>

namespace eng {

class Behaviour;
class Scheduler;

struct Wait {
    explicit Wait(double s) : seconds(s) {}
    double seconds;
};

class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        double resumeAt = 0.0;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // An exception leaves the routine (ended) and goes on to whoever resumed
        // it, as one from a frame step does: a prefab that fails to load while a
        // routine clones it ends the game with the status of a content mistake.
        void unhandled_exception() { throw; }
        struct WaitAwaiter {
            promise_type& promise;
            double seconds;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept;
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(Wait w) { return {*this, w.seconds}; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies one started routine, for stopping it explicitly. 0 is "none".
using RoutineId = uint64_t;

}  // namespace eng
