#include "ExitHook.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace {

struct Hooks {
    std::recursive_mutex mutex;
    std::map<int, std::function<void()>> work;
    int lastId = 0;
};

// Made before exit() and quick_exit() are told of runAll(), so it is
// destroyed after runAll() ran.
Hooks& hooks()
{
    static Hooks instance;
    return instance;
}

void runAtExit()
{
    ExitHook::runAll();
}

} // namespace

ExitHook::ExitHook(std::function<void()> work)
{
    Hooks& all = hooks();
    static std::once_flag registered;
    std::call_once(registered, [] {
        std::atexit(runAtExit);
        std::at_quick_exit(runAtExit);
    });
    std::lock_guard lock(all.mutex);
    id = ++all.lastId;
    all.work.emplace(id, std::move(work));
}

ExitHook::~ExitHook()
{
    Hooks& all = hooks();
    std::lock_guard lock(all.mutex);
    all.work.erase(id);
}

void ExitHook::runAll()
{
    Hooks& all = hooks();
    // Held while the hooks run: a hook's owner that is going waits for it.
    std::lock_guard lock(all.mutex);
    while (!all.work.empty()) {
        const auto newest = std::prev(all.work.end());
        const std::function<void()> work = std::move(newest->second);
        all.work.erase(newest);
        if (work)
            work();
    }
}
