/*
 * Binds to the constructing thread's CPU clock, so construct it on the thread to be measured.
 */
#include "ThreadWork.h"

ThreadWork::ThreadWork() : hasClock(::pthread_getcpuclockid(::pthread_self(), &clock) == 0) {}

ThreadWork::Mark ThreadWork::mark() const
{
    timespec used{};
    if (!hasClock || ::clock_gettime(clock, &used) != 0)
        return std::nullopt;
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}
