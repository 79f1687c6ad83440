#pragma once

#include <chrono>
#include <stop_token>

// A wait that ends early when a stop is requested.
namespace InterruptibleSleep {

// Waits for `duration` or until `stop` is requested, whichever comes first.
// Returns false when the wait ended because of the stop request.
bool sleepFor(std::chrono::nanoseconds duration, std::stop_token stop);

}
