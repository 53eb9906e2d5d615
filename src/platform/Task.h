// Resumable tasks: C++20 coroutines that wait a number of seconds and go on in a later frame.
#pragma once

#include <coroutine>
#include <exception>

namespace mt {

class Task {
  public:
    struct promise_type {
        double resumeAt = 0;

        Task get_return_object() {
            return Task{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // A task runs at once up to its first wait, as a started routine does.
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    Handle handle_;
};

// Awaitable that resumes the task once the game clock reaches `until`.
struct WaitUntil {
    double until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { h.promise().resumeAt = until; }
    void await_resume() const noexcept {}
};

} // namespace mt
