#pragma once

#include <functional>
#include <stop_token>
#include <thread>

// Long work on a thread of its own: a plain function that looks at its stop
// token. Destroying or replacing the task asks it to stop and waits for it,
// so a walk never outlives its owner. Work that must run to its end (moves to
// the Trash) simply does not look at the token.
class BackgroundTask {
public:
    BackgroundTask() = default;
    BackgroundTask(BackgroundTask&&) noexcept = default;
    BackgroundTask& operator=(BackgroundTask&& other) noexcept
    {
        // std::jthread's move assignment stops and joins the running thread.
        thread = std::move(other.thread);
        return *this;
    }

    // A handle that is dropped at once stops and joins the work at once.
    [[nodiscard]] static BackgroundTask start(std::function<void(std::stop_token)> work)
    {
        BackgroundTask task;
        task.thread = std::jthread([work = std::move(work)](std::stop_token stop) { work(stop); });
        return task;
    }

    bool isStarted() const { return thread.joinable(); }
    void requestStop() { thread.request_stop(); }
    bool stopRequested() const { return thread.get_stop_token().stop_requested(); }
    void join()
    {
        if (thread.joinable())
            thread.join();
    }

private:
    std::jthread thread;
};
