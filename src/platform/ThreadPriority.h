#pragma once

// The scheduling priority of the calling thread. Threads it starts afterwards
// inherit it.
namespace ThreadPriority {

// Background work the user waits for but need not feel: long measurements.
// Lowers the thread's CPU priority (to nice 10, unless already lower) and puts its disk requests in
// the lowest best-effort level (unless already in the idle class). Failures are ignored: it is a hint.
void setUtility();

} // namespace ThreadPriority
