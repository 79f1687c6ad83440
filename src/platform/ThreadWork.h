#pragma once

#include <chrono>
#include <optional>
#include <pthread.h>
#include <time.h>

// The processor time the thread that made it has used, read from any
// thread: between two looks, a thread that waits (on a lock, a reply, a
// device) uses next to none, one that computes uses its share of a core,
// however busy the machine is.
class ThreadWork {
public:
    // The thread's processor time at a look; none when it cannot be read.
    using Mark = std::optional<std::chrono::nanoseconds>;

    ThreadWork();

    Mark mark() const;

private:
    clockid_t clock{};
    bool hasClock = false;
};
