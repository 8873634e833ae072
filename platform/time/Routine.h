#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace Platform {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind : std::uint8_t { NextFrame, Seconds };
    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;
};

// A behaviour that runs across frames, written as a coroutine:
//
//     Routine Blink() {
//         for (int i = 0; i < 3; ++i) { Show(); co_await WaitSeconds{0.5f}; }
//     }
//
// Start it with Component::StartRoutine; the owner's scene resumes it.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (_handle) {
            _handle.destroy();
        }
    }

    // Hands the coroutine over; the routine object is left empty.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// co_await NextFrame{}: resume in the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait = {RoutineWait::Kind::NextFrame, 0.0f};
    }
    void await_resume() const noexcept {}
};

// co_await WaitSeconds{s}: resume in the first routine step at which s seconds
// of scaled game time have passed since the wait began (at least one frame).
struct WaitSeconds {
    float seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait = {RoutineWait::Kind::Seconds, seconds};
    }
    void await_resume() const noexcept {}
};

// Names one started routine; the default handle names none.
struct RoutineHandle {
    std::uint32_t id = 0;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace Platform
