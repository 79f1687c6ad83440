#include "InterruptibleSleep.h"

#include <condition_variable>
#include <mutex>

namespace InterruptibleSleep {

bool sleepFor(std::chrono::nanoseconds duration, std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // Nothing else notifies `wake`: the wait ends at the deadline or on a stop request.
    wake.wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

}
