#pragma once

#include <condition_variable>
#include <mutex>
#include <stop_token>

// A gate a worker thread waits at until the test opens it. Starts closed
// unless told otherwise; close() shuts it again for the next worker.
class Gate {
public:
    explicit Gate(bool open = false) : m_open(open) {}

    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void close()
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    // Waits until open or until a stop is requested; false when stopped first.
    bool wait(std::stop_token stop)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait(lock, stop, [this] { return m_open; });
    }
    // Waits until open, whatever is requested: work that ignores stop requests.
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    bool m_open;
};
