#pragma once

#include <chrono>
#include <thread>

// Waits until `condition` holds, looking every millisecond, for a minute at
// the most; false when it never did. For what other threads bring about. The
// minute is a limit for a busy runner, not a timing: the wait ends as soon as
// the condition holds.
template <typename Condition>
bool eventually(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
