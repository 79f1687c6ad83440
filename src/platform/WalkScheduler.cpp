/*
 * Shares pending folders among worker threads through one locked queue per worker and two
 * counters: queued steers the search for work, outstandingCount decides when the walk is over. A
 * worker loops over next(), pushes the subfolders it found and then calls finished(); pushing
 * first keeps outstandingCount from reaching zero while work remains. Idle workers block on one
 * condition variable, and wake-ups are sent under idleMutex so that a worker about to block cannot
 * miss them.
 */
#include "WalkScheduler.h"

#include <algorithm>
#include <chrono>

WalkScheduler::WalkScheduler(int workers, int firstActive, std::stop_token stop)
    : stopToken(stop), queues(size_t(std::max(1, workers))), activeCount(firstActive), startedCount(firstActive),
      wakeOnStop(stop, WakeOnStop{this})
{
    for (auto& queue : queues)
        queue = std::make_unique<Queue>();
}

void WalkScheduler::WakeOnStop::operator()() const
{
    scheduler->wakeEveryone();
}

void WalkScheduler::wakeEveryone()
{
    std::lock_guard lock(idleMutex);
    idle.notify_all();
}

void WalkScheduler::push(int worker, std::vector<PendingFolder>& folders)
{
    if (folders.empty())
        return;
    const auto count = qint64(folders.size());
    // Counted before the folders become visible: other workers could otherwise take and finish
    // them first, and the count could hit zero with the walk still going.
    outstandingCount.fetch_add(count);
    {
        Queue& queue = *queues[size_t(worker)];
        std::lock_guard lock(queue.mutex);
        for (PendingFolder& folder : folders)
            queue.folders.push_back(std::move(folder));
    }
    folders.clear();
    queued.fetch_add(count);
    // queued is raised before sleeping is read, while waitForWork() raises sleeping before it
    // reads queued, so at least one side sees the other and the lock can be skipped when nobody
    // sleeps.
    if (sleeping.load() > 0) {
        std::lock_guard lock(idleMutex);
        idle.notify_all();
    }
}

std::optional<PendingFolder> WalkScheduler::next(int worker)
{
    for (;;) {
        if (stopToken.stop_requested())
            return std::nullopt;
        if (worker >= activeCount.load()) {
            if (!resume(worker))
                return std::nullopt;
            continue;
        }
        if (std::optional<PendingFolder> folder = take(worker))
            return folder;
        if (outstandingCount.load() == 0)
            return std::nullopt;
        waitForWork();
    }
}

void WalkScheduler::finished()
{
    // fetch_sub returns the value before: 1 means this was the last folder, so the waiting workers
    // must look again and leave.
    if (outstandingCount.fetch_sub(1) == 1)
        wakeEveryone();
}

void WalkScheduler::leave()
{
    wakeEveryone();
}

void WalkScheduler::setActive(int count)
{
    std::lock_guard lock(idleMutex);
    activeCount.store(count);
    idle.notify_all();
}

void WalkScheduler::workerStarted(int worker)
{
    startedCount.store(std::max(startedCount.load(), worker + 1));
}

// Waits while `worker` is not to run; false when the walk ended or was
// stopped meanwhile.
bool WalkScheduler::resume(int worker)
{
    std::unique_lock lock(idleMutex);
    idle.wait(lock, [&] {
        return worker < activeCount.load() || outstandingCount.load() == 0 || stopToken.stop_requested();
    });
    // Tested anew, because the wait ends for three different reasons and only a larger pool lets
    // the worker go on.
    return worker < activeCount.load() && outstandingCount.load() > 0 && !stopToken.stop_requested();
}

// Waits until folders are queued, the walk is over or a stop is requested,
// looking again every 2 ms at the latest.
void WalkScheduler::waitForWork()
{
    std::unique_lock lock(idleMutex);
    sleeping.fetch_add(1);
    idle.wait_for(lock, std::chrono::milliseconds(2),
                  [this] { return queued.load() > 0 || outstandingCount.load() == 0 || stopToken.stop_requested(); });
    sleeping.fetch_sub(1);
}

std::optional<PendingFolder> WalkScheduler::take(int worker)
{
    if (queued.load() == 0)
        return std::nullopt;
    if (auto folder = takeFrom(*queues[size_t(worker)], true))
        return folder;
    // Goes round the started queues from the next worker on: with count 4, worker 2 tries 3, 0, 1.
    const int count = std::max(startedCount.load(), worker + 1);
    for (int i = 1; i < count; ++i) {
        if (auto folder = takeFrom(*queues[size_t((worker + i) % count)], false))
            return folder;
    }
    return std::nullopt;
}

std::optional<PendingFolder> WalkScheduler::takeFrom(Queue& queue, bool newest)
{
    std::lock_guard lock(queue.mutex);
    if (queue.folders.empty())
        return std::nullopt;
    PendingFolder folder = std::move(newest ? queue.folders.back() : queue.folders.front());
    if (newest)
        queue.folders.pop_back();
    else
        queue.folders.pop_front();
    queued.fetch_sub(1);
    return folder;
}

std::vector<PendingFolder> WalkScheduler::drain()
{
    std::vector<PendingFolder> left;
    for (auto& queue : queues) {
        std::lock_guard lock(queue->mutex);
        for (PendingFolder& folder : queue->folders)
            left.push_back(std::move(folder));
        queued.fetch_sub(qint64(queue->folders.size()));
        queue->folders.clear();
    }
    return left;
}
