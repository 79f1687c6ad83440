#pragma once

#include <chrono>
#include <optional>
#include <pthread.h>
#include <time.h>

// How much processor time the thread that made it has used between two looks
// from another thread: a thread that waits (on a lock, a reply, a device)
// uses next to none, one that computes uses its share of a core, however busy
// the machine is.
class ThreadWork {
public:
    // The thread's processor time at a look; none when it cannot be read.
    using Mark = std::optional<std::chrono::nanoseconds>;

    ThreadWork();

    Mark mark() const;
    // The processor time the thread used since `before`; none when that
    // cannot be told.
    std::optional<std::chrono::nanoseconds> usedSince(const Mark& before) const;

private:
    clockid_t clock{};
    bool hasClock = false;
};
