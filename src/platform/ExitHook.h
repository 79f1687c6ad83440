#pragma once

#include <functional>

// Work that runs when the process ends through exit() or quick_exit(), for
// as long as the hook lives. A library that gives up on the process calls
// exit() from wherever it is, past every way out of the program's own: Qt's
// X11 plugin does when the display connection breaks (the X server ended at
// a logout). The hook runs on the thread that called exit(), while the
// program's other threads still run, before the static objects made before
// the first hook are destroyed. Hooks made later run earlier.
class ExitHook {
public:
    explicit ExitHook(std::function<void()> work);
    // Removes the hook; waits while it runs.
    ~ExitHook();
    ExitHook(const ExitHook&) = delete;
    ExitHook& operator=(const ExitHook&) = delete;

    // What exit() and quick_exit() run: every live hook, newest first. Each
    // runs once, however often this is called.
    static void runAll();

private:
    int id;
};
