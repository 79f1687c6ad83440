#pragma once

#include <condition_variable>
#include <mutex>
#include <stop_token>

// A gate a worker thread waits at until the test opens it. Starts closed
// unless told otherwise; close() shuts it again for the next worker.
class Gate {
public:
    explicit Gate(bool open = false) : opened(open) {}

    void open()
    {
        std::lock_guard lock(mutex);
        opened = true;
        changed.notify_all();
    }
    void close()
    {
        std::lock_guard lock(mutex);
        opened = false;
    }
    // Waits until open or until a stop is requested; false when stopped first.
    bool wait(std::stop_token stop)
    {
        std::unique_lock lock(mutex);
        return changed.wait(lock, stop, [this] { return opened; });
    }
    // Waits until open, whatever is requested: work that ignores stop requests.
    void wait()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return opened; });
    }

private:
    std::mutex mutex;
    std::condition_variable_any changed;
    bool opened;
};
