#pragma once

// The scheduling priority of the calling thread. Threads it starts afterwards
// inherit it.
namespace ThreadPriority {

// Background work the user waits for but need not feel: long measurements.
// Lowers the thread's CPU priority (to nice 10, unless already lower) and puts its disk requests in
// the lowest best-effort level (unless already in the idle class). Failures are ignored: it is a hint.
void setUtility();

// Work the user started and waits for (the large-files walk): a small step
// below the interface thread (nice 5, unless already lower), so busy workers
// on every core leave it room to draw; disk requests keep their class.
void setUserInitiated();

} // namespace ThreadPriority
