#pragma once

#include "WalkPool.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

// Sizes the pool of a parallel walk while it runs. On a thread of its own,
// every tick, it counts the running workers that wait on the disk, asks the
// pool's sizer (WalkPool::Sizer) how many workers should run, and has the
// walk run that many, starting workers that have not run yet. Between ticks
// it sleeps; end() and a stop requested on its token wake it at once.
class PoolWatcher {
public:
    // The walk as the watcher sees it; called on the watcher's thread only.
    class Workers {
    public:
        virtual ~Workers() = default;
        // Workers allowed to take folders now.
        virtual int active() const = 0;
        // Workers that run now: allowed, and started.
        virtual int running() const = 0;
        // Whether the running worker `worker` waits in the kernel for the disk.
        virtual bool waitsOnDisk(int worker) = 0;
        // Starts the workers below `wanted` that have not started yet; returns
        // how many have started: `wanted` or more, fewer when threads ran out.
        virtual int start(int wanted) = 0;
        // Workers below `count` take folders from now on, the others rest.
        virtual void setActive(int count) = 0;
    };

    struct Timing {
        std::chrono::milliseconds tick{2};
        // How long a smaller size must hold before the pool shrinks.
        std::chrono::milliseconds calm{50};
    };

    // Watches `workers`, of which at most `mostWorkers` may run.
    PoolWatcher(const WalkPool& pool, int mostWorkers, Timing timing, Workers& workers, std::stop_token stop);
    // Ends the watch.
    ~PoolWatcher();
    PoolWatcher(const PoolWatcher&) = delete;
    PoolWatcher& operator=(const PoolWatcher&) = delete;

    // Starts the watch on a thread of its own.
    void start();
    // Ends the watch and waits for its thread: once it returns, the watcher
    // calls the workers no more. Does nothing when it never started.
    void end();

private:
    struct WakeOnStop {
        PoolWatcher* watcher;
        void operator()() const;
    };

    void watch();
    void resize(int wanted);

    WalkPool::Sizer sizer;
    Timing watchTiming;
    Workers& walkWorkers;
    std::stop_token stopToken;
    std::mutex mutex;
    std::condition_variable wake;
    bool ends = false;
    std::stop_callback<WakeOnStop> wakeOnStop;
    std::jthread thread; // last: it uses everything above
};
