#pragma once

#include "platform/MainThread.h"
#include "platform/RunReporter.h"

#include <QObject>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// Numbered runs of long work, owned by a main-thread object (a store or a
// view model). Every start() is a new run with the next number; the run it
// replaces is asked to stop and its thread is kept until the work returns,
// never waited for here: a replaced run's thread is reaped by a later call
// once its work has returned.
//
// A reporting run (start with an owner) carries the rest of the way back:
// its worker reports through a RunReporter, whose calls the owner applies
// only while the run is current; the run's outcome, or a failure when its
// work throws, is queued after its last report and applied by the ending
// rule below; then the run is finished. Owners write only their work and
// what they do with its reports and outcome.
//
// Only the destructor (and joinAll(), for shutdown) waits for workers.
// Everything here is called on the owner's thread; the work itself sees only
// its stop token.
class RunSequence {
public:
    // What the destructor does with runs still going, and whose outcome a
    // reporting run applies.
    enum class Ending {
        // Ask every run to stop, then wait for them: walks and measurements.
        // Only the current run's outcome is applied.
        stopRuns,
        // Wait for every run to reach its end, asking none to stop: work whose
        // outcome must be recorded (a clean-up, moves to the Trash). Every
        // run's outcome is applied, current or not.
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

    // Starts a reporting run that reports to `owner`, the object that holds
    // this sequence as a member, and answers its number. On the worker,
    // `work(const RunReporter&, std::stop_token)` answers the run's outcome
    // (or nothing); an exception that escapes it gives the failure outcome,
    // `Outcome{}`. On the owner's thread, after the run's last report,
    // `applyOutcome(outcome)` runs for the current run (stopRuns) or for any
    // run (letRunsFinish); then the run is finished, so while the outcome is
    // applied the run still counts as running; then the listener of
    // whenRunEnds() is called.
    template <typename Work, typename ApplyOutcome>
    quint64 start(QObject* owner, Work work, ApplyOutcome applyOutcome);

    // Reporting runs whose outcome has not reached the owner yet, replaced
    // and stopped runs included.
    int runsAwaitingOutcome() const { return runsAwaitingOutcome_; }
    // `listener` is called on the owner's thread each time a reporting run's
    // outcome has reached it, applied or dropped.
    void whenRunEnds(std::function<void()> listener) { runEnded = std::move(listener); }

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
    // A reporting run's outcome reached the owner: applied by the ending
    // rule, then the run is finished.
    void settle(quint64 run, const std::function<void()>& applyOutcome);

    Ending endingRule;
    quint64 current_ = 0;
    bool isRunning_ = false;
    int runsAwaitingOutcome_ = 0;
    std::function<void()> runEnded;
    std::vector<Worker> workers; // every worker not yet reaped, the current run's last
};

template <typename Work, typename ApplyOutcome>
quint64 RunSequence::start(QObject* owner, Work work, ApplyOutcome applyOutcome)
{
    using Outcome = std::invoke_result_t<Work&, const RunReporter&, std::stop_token>;
    const RunReporter reporter(owner, *this, next());
    ++runsAwaitingOutcome_;
    // The posted outcome reaches the owner only while it exists, and with it
    // this sequence.
    return start([this, owner, reporter, work = std::move(work),
                  applyOutcome = std::move(applyOutcome)](std::stop_token stop) mutable {
        const quint64 run = reporter.run();
        if constexpr (std::is_void_v<Outcome>) {
            try {
                work(reporter, stop);
            } catch (...) {
                // A failure ends the run like its end does.
            }
            MainThread::post(owner, [this, run, applyOutcome] { settle(run, applyOutcome); });
        } else {
            Outcome outcome{};
            try {
                outcome = work(reporter, stop);
            } catch (...) {
                outcome = Outcome{};
            }
            MainThread::post(owner, [this, run, applyOutcome, outcome = std::move(outcome)]() mutable {
                settle(run, [&] { applyOutcome(std::move(outcome)); });
            });
        }
    });
}
