#pragma once

// Resumable routines (TimedRoutine) as C++20 coroutines. Starting one runs its first part at
// once, up to its first wait. Waits: the end of the current frame (after drawing), or a
// number of seconds of game time.

#include <coroutine>
#include <exception>
#include <utility>

namespace zk {

struct WaitForEndOfFrame {};
struct WaitForSeconds {
    double seconds = 0.0;
};

class TimedRoutine {
public:
    enum class Wait { None, EndOfFrame, Seconds };

    struct promise_type {
        Wait wait = Wait::None;
        double seconds = 0.0;
        std::exception_ptr error;

        TimedRoutine get_return_object() {
            return TimedRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Not started until the runner starts it.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForEndOfFrame) noexcept {
            wait = Wait::EndOfFrame;
            return {};
        }
        std::suspend_always await_transform(WaitForSeconds w) noexcept {
            wait = Wait::Seconds;
            seconds = w.seconds;
            return {};
        }
    };

    using Handle = std::coroutine_handle<promise_type>;

    TimedRoutine() = default;
    explicit TimedRoutine(Handle h) : handle_(h) {}
    TimedRoutine(TimedRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    TimedRoutine& operator=(TimedRoutine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    TimedRoutine(const TimedRoutine&) = delete;
    TimedRoutine& operator=(const TimedRoutine&) = delete;
    ~TimedRoutine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Runs the next part, up to the next wait or the end. Rethrows what the part threw
    // (the routine has then ended).
    void Resume() {
        if (Done()) return;
        handle_.promise().wait = Wait::None;
        handle_.resume();
        if (auto error = std::exchange(handle_.promise().error, nullptr))
            std::rethrow_exception(error);
    }
    Wait PendingWait() const { return Done() ? Wait::None : handle_.promise().wait; }
    double PendingSeconds() const { return handle_ ? handle_.promise().seconds : 0.0; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace zk
