#pragma once

#include <chrono>
#include <thread>

// Waits until `condition` holds, looking every millisecond, for ten seconds
// at the most; false when it never did. For what other threads bring about.
template <typename Condition>
bool eventually(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
