/*
 * Keeps a thread per run and tells runs apart by number. start() and stop() raise the number,
 * which makes earlier runs stale, while finish() clears the running flag only for the current one.
 * Threads leave the list once their ended flag is set, or in joinAll().
 */
#include "RunSequence.h"

#include <algorithm>

RunSequence::~RunSequence()
{
    if (endingRule == Ending::stopRuns) {
        for (Worker& worker : workers)
            worker.thread.request_stop();
    }
    // Joining here matters for letRunsFinish: left to its own destructor, a jthread would request
    // a stop first.
    joinAll();
}

quint64 RunSequence::start(std::function<void(std::stop_token)> work)
{
    reapEnded();
    for (Worker& worker : workers)
        worker.thread.request_stop();

    Worker worker;
    worker.run = ++current_;
    worker.ended = std::make_shared<std::atomic<bool>>(false);
    worker.thread = std::jthread([work = std::move(work), ended = worker.ended](std::stop_token stop) {
        try {
            work(stop);
        } catch (...) {
            // Nothing may leave a worker thread; the owner hears nothing more
            // of this run.
        }
        // Reached after a throw too, or reapEnded() would never collect this thread.
        ended->store(true, std::memory_order_release);
    });
    workers.push_back(std::move(worker));
    isRunning_ = true;
    return current_;
}

int RunSequence::unfinishedRuns() const
{
    return int(std::count_if(workers.begin(), workers.end(), [](const Worker& worker) {
        return !worker.finished && !worker.ended->load(std::memory_order_acquire);
    }));
}

void RunSequence::finish(quint64 run)
{
    if (run == current_)
        isRunning_ = false;
    for (Worker& worker : workers) {
        if (worker.run == run)
            worker.finished = true;
    }
    reapEnded();
}

void RunSequence::stop()
{
    // Must precede the increment, since requestStop() finds the worker by current_. With run 3
    // current, the number becomes 4 and the next start() answers 5.
    requestStop();
    ++current_;
    isRunning_ = false;
    reapEnded();
}

void RunSequence::requestStop()
{
    for (Worker& worker : workers) {
        if (worker.run == current_)
            worker.thread.request_stop();
    }
}

void RunSequence::joinAll()
{
    for (Worker& worker : workers) {
        if (worker.thread.joinable())
            worker.thread.join();
    }
    workers.clear();
}

void RunSequence::reapEnded()
{
    // A worker whose work has returned is past its last statement: joining
    // it only collects the thread.
    std::erase_if(workers, [](Worker& worker) {
        if (!worker.ended->load(std::memory_order_acquire))
            return false;
        worker.thread.join();
        return true;
    });
}

void RunSequence::settle(quint64 run, const std::function<void()>& applyOutcome)
{
    if (endingRule == Ending::letRunsFinish || isCurrent(run))
        applyOutcome();
    // Lowered before the listener is called, so the count it reads no longer includes this run.
    --runsAwaitingOutcome_;
    finish(run);
    if (runEnded)
        runEnded();
}
