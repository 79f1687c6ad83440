#pragma once

#include "PendingFolder.h"

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

// Hands the folders of a parallel walk to its workers. Each worker has a
// queue of its own and takes the newest folder there first (depth first, so
// few folders wait at once), else the oldest of another started worker's
// queue (a large part of the tree). Workers below active() take folders; the
// others rest until the pool grows, the walk ends or a stop is requested.
// The walk ends when no folder is queued or being read. A stop requested on
// the token wakes every waiting or resting worker at once.
class WalkScheduler {
public:
    // `workers` queues; the first `firstActive` workers take folders and
    // count as started.
    WalkScheduler(int workers, int firstActive, std::stop_token stop);
    WalkScheduler(const WalkScheduler&) = delete;
    WalkScheduler& operator=(const WalkScheduler&) = delete;

    // Queues `folders` (emptied) for `worker`, which must have started.
    void push(int worker, std::vector<PendingFolder>& folders);

    // The next folder for `worker` to read, waiting while there is none yet
    // or while it rests; none when the worker is to leave: the walk is over,
    // a stop was requested, or it rested until the walk ended. Every folder
    // given must be followed by finished() once it is read.
    std::optional<PendingFolder> next(int worker);
    // A folder next() gave has been read (its subfolders pushed).
    void finished();
    // A worker leaves; the others look again whether the walk is over.
    void leave();

    // Workers below `count` take folders from now on; resting ones wake.
    void setActive(int count);
    int active() const { return activeCount.load(); }
    // `worker` runs from now on: its queue may hold folders and others may
    // take from it. Only one thread at a time starts workers.
    void workerStarted(int worker);
    // The workers started (those below it).
    int started() const { return startedCount.load(); }

    // Folders queued or being read.
    qint64 outstanding() const { return outstandingCount.load(); }

    // Takes out the folders still queued (after a stop ended the walk).
    std::vector<PendingFolder> drain();

private:
    struct Queue {
        std::mutex mutex;
        std::deque<PendingFolder> folders;
    };
    struct WakeOnStop {
        WalkScheduler* scheduler;
        void operator()() const;
    };

    bool resume(int worker);
    void waitForWork();
    std::optional<PendingFolder> take(int worker);
    std::optional<PendingFolder> takeFrom(Queue& queue, bool newest);
    void wakeEveryone();

    std::stop_token stopToken;
    std::vector<std::unique_ptr<Queue>> queues;
    std::atomic<qint64> outstandingCount{0}; // folders queued or being read
    std::atomic<qint64> queued{0};           // folders queued
    std::atomic<int> sleeping{0};            // workers waiting for folders to be queued
    std::atomic<int> activeCount;            // workers below it take folders, the others rest
    std::atomic<int> startedCount;           // workers started: their queues may hold folders
    std::mutex idleMutex;
    std::condition_variable idle; // folders queued, the walk over, a stop, a new pool size
    // Last: a stop requested already calls it at once, with everything above ready.
    std::stop_callback<WakeOnStop> wakeOnStop;
};
