#include "RunSequence.h"

#include <algorithm>

RunSequence::~RunSequence()
{
    if (m_ending == Ending::stopRuns) {
        for (Worker& worker : m_workers)
            worker.thread.request_stop();
    }
    joinAll();
}

quint64 RunSequence::start(std::function<void(std::stop_token)> work)
{
    reapEnded();
    for (Worker& worker : m_workers)
        worker.thread.request_stop();

    Worker worker;
    worker.run = ++m_current;
    worker.ended = std::make_shared<std::atomic<bool>>(false);
    worker.thread = std::jthread([work = std::move(work), ended = worker.ended](std::stop_token stop) {
        try {
            work(stop);
        } catch (...) {
            // Nothing may leave a worker thread; the owner hears nothing more
            // of this run.
        }
        ended->store(true, std::memory_order_release);
    });
    m_workers.push_back(std::move(worker));
    m_running = true;
    return m_current;
}

int RunSequence::unfinishedRuns() const
{
    return int(std::count_if(m_workers.begin(), m_workers.end(), [](const Worker& worker) {
        return !worker.finished && !worker.ended->load(std::memory_order_acquire);
    }));
}

void RunSequence::finish(quint64 run)
{
    if (run == m_current)
        m_running = false;
    for (Worker& worker : m_workers) {
        if (worker.run == run)
            worker.finished = true;
    }
    reapEnded();
}

void RunSequence::stop()
{
    requestStop();
    ++m_current;
    m_running = false;
    reapEnded();
}

void RunSequence::requestStop()
{
    for (Worker& worker : m_workers) {
        if (worker.run == m_current)
            worker.thread.request_stop();
    }
}

void RunSequence::joinAll()
{
    for (Worker& worker : m_workers) {
        if (worker.thread.joinable())
            worker.thread.join();
    }
    m_workers.clear();
}

void RunSequence::reapEnded()
{
    // A worker whose work has returned is past its last statement: joining
    // it only collects the thread.
    std::erase_if(m_workers, [](Worker& worker) {
        if (!worker.ended->load(std::memory_order_acquire))
            return false;
        worker.thread.join();
        return true;
    });
}
