/*
 * Runs a loop on its own thread that counts workers waiting on the disk, feeds the count to the
 * sizer and applies the size it answers. The mutex guards the end flag and is held through the
 * calls to the workers, so those must not call end() or request the stop themselves.
 */
#include "PoolWatcher.h"

#include <algorithm>

namespace {
int calmLooks(const PoolWatcher::Timing& timing)
{
    // With the default timing, 50 ms / 2 ms gives 25 looks; a tick below 1 ms counts as 1, which
    // avoids dividing by zero.
    return int(timing.calm / std::max(timing.tick, std::chrono::milliseconds(1)));
}
}

PoolWatcher::PoolWatcher(const WalkPool& pool, int mostWorkers, Timing timing, Workers& workers, std::stop_token stop)
    : sizer(pool, mostWorkers, calmLooks(timing)), watchTiming(timing), walkWorkers(workers), stopToken(stop),
      wakeOnStop(stop, WakeOnStop{this})
{
}

PoolWatcher::~PoolWatcher()
{
    end();
}

void PoolWatcher::WakeOnStop::operator()() const
{
    // Without the lock, the notification could fall between the loop's check and its wait, and be
    // lost.
    std::lock_guard lock(watcher->mutex);
    watcher->wake.notify_all();
}

void PoolWatcher::start()
{
    thread = std::jthread([this] { watch(); });
}

void PoolWatcher::end()
{
    {
        std::lock_guard lock(mutex);
        ends = true;
    }
    wake.notify_all();
    if (thread.joinable())
        thread.join();
}

void PoolWatcher::watch()
{
    std::unique_lock lock(mutex);
    while (!ends) {
        wake.wait_for(lock, watchTiming.tick);
        if (ends || stopToken.stop_requested())
            break;
        const int running = walkWorkers.running();
        int waiting = 0;
        for (int worker = 0; worker < running; ++worker)
            waiting += walkWorkers.waitsOnDisk(worker) ? 1 : 0;
        const int wanted = sizer.look(waiting);
        if (wanted != walkWorkers.active())
            resize(wanted);
    }
}

// Has `wanted` workers run; when threads ran out, as many as there are.
void PoolWatcher::resize(int wanted)
{
    const int started = walkWorkers.start(wanted);
    if (started < wanted) {
        sizer.limit(started);
        wanted = sizer.size();
    }
    walkWorkers.setActive(wanted);
}
