#pragma once

#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

// Numbered runs of long work, owned by a main-thread object (a store or a
// view model). Every start() is a new run with the next number; the run it
// replaces is asked to stop and its thread is kept until the work returns,
// never waited for here: a replaced run's thread is reaped by a later call
// once its work has returned. The owner's worker posts its reports and
// outcome back with MainThread::post, tagged with the run number, and the
// owner applies them only while isCurrent(number) holds, so a replaced run
// never changes what a newer one shows.
//
// Only the destructor (and joinAll(), for shutdown) waits for workers.
// Everything here is called on the owner's thread; the work itself sees only
// its stop token.
class RunSequence {
public:
    // What the destructor does with runs still going.
    enum class Ending {
        // Ask every run to stop, then wait for them: walks and measurements.
        stopRuns,
        // Wait for every run to reach its end, asking none to stop: work whose
        // outcome must be recorded (a clean-up, moves to the Trash).
        letRunsFinish,
    };

    explicit RunSequence(Ending ending = Ending::stopRuns) : endingRule(ending) {}
    ~RunSequence();
    RunSequence(const RunSequence&) = delete;
    RunSequence& operator=(const RunSequence&) = delete;

    // Starts `work` on a worker thread as a new run and answers its number
    // (1 for the first). The previous run, if any, is asked to stop. An
    // exception that escapes `work` ends that thread quietly; workers catch
    // what their service throws and post the failure outcome themselves.
    quint64 start(std::function<void(std::stop_token)> work);

    // The current run's number: 0 before the first run.
    quint64 current() const { return current_; }
    // The number the next start() answers, for work that tags what it posts.
    quint64 next() const { return current_ + 1; }
    bool isCurrent(quint64 run) const { return run == current_; }
    // The current run has started and the owner has not marked it finished.
    bool isRunning() const { return isRunning_; }
    // Runs whose work has not returned yet and whose outcome the owner has
    // not marked finished, replaced runs included.
    int unfinishedRuns() const;

    // The owner has applied the outcome of `run` (any run, current or
    // replaced): when it is the current run, it is no longer running.
    // Threads of runs whose work has returned are reaped.
    void finish(quint64 run);
    // Asks the current run to stop and moves the number on, so that nothing
    // the run still sends is applied; nothing is running afterwards.
    void stop();
    // Asks the current run to stop and keeps its number: the owner still
    // applies the outcome the run sends after it stops.
    void requestStop();

    // Waits for every worker to end, asking none to stop. Only for shutdown
    // (a destructor that must record a run's outcome): it blocks the caller.
    void joinAll();

private:
    struct Worker {
        quint64 run = 0;
        bool finished = false;
        std::shared_ptr<std::atomic<bool>> ended;
        std::jthread thread;
    };

    void reapEnded();

    Ending endingRule;
    quint64 current_ = 0;
    bool isRunning_ = false;
    std::vector<Worker> workers; // every worker not yet reaped, the current run's last
};
