/*
 * Checks how reports and outcomes travel from a run's worker to its owner. Work started on a
 * RunSequence gets a RunReporter, wraps a callback with reportEach, reportLatest or reportBatched,
 * and calls the result from its own thread; the callbacks then run while the test spins the event
 * loop. The outcome follows the reports, and the whenRunEnds callback marks the end of a run even
 * where its outcome is dropped. Gates hold a worker back, so that a run is surely replaced or
 * stopped before it reports.
 */
#include "platform/RunReporter.h"
#include "platform/RunSequence.h"
#include "EventLoop.h"
#include "Gate.h"

#include <QObject>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <vector>

// What an owner saw of its runs.
struct Seen {
    // Plain members are enough: the callbacks that fill them run in the event loop on the test's
    // thread, not on the workers. The order of the values is the order of arrival.
    std::vector<int> reports;
    std::vector<int> outcomes;
    // Counts runs that have ended, including those whose outcome was not handed over.
    int ended = 0;
};

TEST(ReportingRun, ReportsArriveInOrderAndTheOutcomeAfterThemWhileTheRunStillCounts)
{
    QObject owner;
    Seen seen;
    size_t reportsAtOutcome = 0;
    bool runningAtOutcome = false;
    // Declared last, so that its workers end before what they post to goes.
    RunSequence runs;
    runs.whenRunEnds([&] { ++seen.ended; });
    runs.start(
        &owner,
        [&](const RunReporter& reporter, std::stop_token) {
            const auto report = reporter.reportEach<int>([&](int value) { seen.reports.push_back(value); });
            for (int i = 0; i < 100; ++i)
                report(i);
            return 100;
        },
        [&](int outcome) {
            seen.outcomes.push_back(outcome);
            // Both values are taken inside the outcome callback, because after the run has ended
            // they could no longer show what came first.
            reportsAtOutcome = seen.reports.size();
            runningAtOutcome = runs.isRunning();
        });
    // This holds even if the worker has already returned: its outcome can't be applied until the
    // event loop is spun below.
    EXPECT_TRUE(runs.isRunning());
    EXPECT_EQ(runs.runsAwaitingOutcome(), 1);

    ASSERT_TRUE(EventLoop::spinUntil([&] { return seen.ended == 1; }));
    std::vector<int> expected(100);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(seen.reports, expected);
    EXPECT_EQ(seen.outcomes, std::vector<int>{100});
    EXPECT_EQ(reportsAtOutcome, 100u);
    EXPECT_TRUE(runningAtOutcome);
    EXPECT_FALSE(runs.isRunning());
    EXPECT_EQ(runs.runsAwaitingOutcome(), 0);
}

// The first run is replaced before it reports: what it sends afterwards is
// dropped, but for its outcome where every outcome must be recorded.
TEST(ReportingRun, AReplacedRunsReportsAreDroppedAndItsOutcomeAsTheEndingRuleSays)
{
    struct Case {
        RunSequence::Ending ending;
        // The outcomes in order of arrival. With letRunsFinish it is {2, 1}, because the first run
        // is held at the gate until the second has ended.
        std::vector<int> outcomes;
    };
    const std::vector<Case> cases = {
        {RunSequence::Ending::stopRuns, {2}},
        {RunSequence::Ending::letRunsFinish, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending == RunSequence::Ending::stopRuns ? "stopRuns" : "letRunsFinish");
        QObject owner;
        Seen seen;
        Gate gate;
        std::atomic<bool> firstSawStop = false;
        RunSequence runs(c.ending);
        runs.whenRunEnds([&] { ++seen.ended; });
        const auto start = [&](int value, bool waits) {
            runs.start(
                &owner,
                [&, value, waits](const RunReporter& reporter, std::stop_token stop) {
                    if (waits) {
                        gate.wait();
                        // Read on the worker after the gate opens, when the second run has long
                        // replaced this one. The flag is atomic because the test's thread reads
                        // it.
                        firstSawStop = stop.stop_requested();
                    }
                    reporter.reportEach<int>([&](int report) { seen.reports.push_back(report); })(value);
                    return value;
                },
                [&](int outcome) { seen.outcomes.push_back(outcome); });
        };
        start(1, true);
        start(2, false);
        // The replaced run still counts here until it ends, although only the second one is
        // current.
        EXPECT_EQ(runs.runsAwaitingOutcome(), 2);
        // The first run can't pass its gate yet, so the one that ended is the second. Opening the
        // gate earlier would leave the order of the outcomes to chance.
        ASSERT_TRUE(EventLoop::spinUntil([&] { return seen.ended == 1; }));
        gate.open();
        ASSERT_TRUE(EventLoop::spinUntil([&] { return seen.ended == 2; }));
        // The report of the first run is dropped under both rules; only the fate of its outcome
        // differs.
        EXPECT_EQ(seen.reports, std::vector<int>{2});
        EXPECT_EQ(seen.outcomes, c.outcomes);
        EXPECT_EQ(runs.runsAwaitingOutcome(), 0);
        EXPECT_FALSE(runs.isRunning());
        // Replacing asks a run to stop either way; work that must end ignores it.
        EXPECT_TRUE(firstSawStop.load());
    }
}

TEST(ReportingRun, AStoppedRunChangesNothingMoreButStillEnds)
{
    QObject owner;
    Seen seen;
    Gate gate;
    RunSequence runs;
    runs.whenRunEnds([&] { ++seen.ended; });
    runs.start(
        &owner,
        [&](const RunReporter& reporter, std::stop_token stop) {
            // The gate is never opened in this test, so only the stop can end this wait.
            gate.wait(stop);
            reporter.reportEach<int>([&](int report) { seen.reports.push_back(report); })(1);
            return 1;
        },
        [&](int outcome) { seen.outcomes.push_back(outcome); });
    runs.stop();
    // The run still signals its end, so the test can wait for it before checking that nothing was
    // delivered.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return seen.ended == 1; }));
    EXPECT_TRUE(seen.reports.empty());
    EXPECT_TRUE(seen.outcomes.empty());
    EXPECT_EQ(runs.runsAwaitingOutcome(), 0);
}

// Work that throws ends its run with the failure outcome, Outcome{}; work
// that answers nothing still ends its run.
TEST(ReportingRun, WorkThatThrowsGivesTheFailureOutcome)
{
    QObject owner;
    std::vector<std::optional<int>> outcomes;
    int ended = 0;
    RunSequence runs;
    runs.whenRunEnds([&] { ++ended; });
    // The return type is spelled out because a body that only throws would be deduced to return
    // void, which is the other case, tested below.
    runs.start(
        &owner, [](const RunReporter&, std::stop_token) -> std::optional<int> { throw std::runtime_error("failed"); },
        [&](std::optional<int> outcome) { outcomes.push_back(outcome); });
    ASSERT_TRUE(EventLoop::spinUntil([&] { return ended == 1; }));
    // Outcome{} is an empty optional here, so the callback is called once, with nullopt.
    EXPECT_EQ(outcomes, std::vector<std::optional<int>>{std::nullopt});

    bool voidApplied = false;
    // Work without a result takes an outcome callback without a parameter, and that is called even
    // though the work threw.
    runs.start(
        &owner, [](const RunReporter&, std::stop_token) { throw std::runtime_error("failed"); },
        [&] { voidApplied = true; });
    ASSERT_TRUE(EventLoop::spinUntil([&] { return ended == 2; }));
    EXPECT_TRUE(voidApplied);
    EXPECT_FALSE(runs.isRunning());
}

// A worker that reports much faster than the owner takes: the owner sees a
// rising series that ends with the last report. A replaced run's reports
// never show.
TEST(ReportingRun, LatestReportsShowTheNewestOnlyAndNeverAReplacedRuns)
{
    constexpr int count = 20'000;
    QObject owner;
    Seen seen;
    Gate gate;
    RunSequence runs;
    runs.whenRunEnds([&] { ++seen.ended; });
    // Each run reports count values from its offset upwards, so a value tells which run sent it:
    // the replaced run sends 20000 to 39999, the current one 0 to 19999.
    const auto start = [&](int offset, bool waits) {
        runs.start(
            &owner,
            [&, offset, waits](const RunReporter& reporter, std::stop_token) {
                if (waits)
                    gate.wait();
                const auto report = reporter.reportLatest<int>([&](int value) { seen.reports.push_back(value); });
                for (int i = 0; i < count; ++i)
                    report(offset + i);
                return 0;
            },
            [](int) {});
    };
    start(count, true); // reports count … 2 count - 1 once replaced
    start(0, false);
    // The last report has to arrive however many were skipped before it. Waiting for it here, with
    // the gate still closed, leaves the replaced run to send all of its reports afterwards.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !seen.reports.empty() && seen.reports.back() == count - 1; }));
    gate.open();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return seen.ended == 2; }));
    // Sorted and without equal neighbours means strictly rising. Gaps are allowed, since a newer
    // report may take the place of one not yet delivered.
    EXPECT_TRUE(std::is_sorted(seen.reports.begin(), seen.reports.end()));
    EXPECT_EQ(std::adjacent_find(seen.reports.begin(), seen.reports.end()), seen.reports.end());
    // Any report from the replaced run would be 20000 or more and would show up here as the last
    // value.
    EXPECT_EQ(seen.reports.back(), count - 1);
}

// Every report of a batched run reaches the owner once, in order, before the
// run's outcome.
TEST(ReportingRun, BatchedReportsAllArriveInOrderBeforeTheOutcome)
{
    constexpr int count = 20'000;
    QObject owner;
    Seen seen;
    size_t reportsAtOutcome = 0;
    RunSequence runs;
    runs.whenRunEnds([&] { ++seen.ended; });
    runs.start(
        &owner,
        [&](const RunReporter& reporter, std::stop_token) {
            const auto report = reporter.reportBatched<int>([&](const QList<int>& values) {
                // One call may bring many values, so each batch is appended whole to keep the
                // order across batches.
                seen.reports.insert(seen.reports.end(), values.begin(), values.end());
            });
            for (int i = 0; i < count; ++i)
                report(i);
            return count;
        },
        [&](int) { reportsAtOutcome = seen.reports.size(); });
    ASSERT_TRUE(EventLoop::spinUntil([&] { return seen.ended == 1; }));
    // Counted when the outcome arrives: a batch still on its way at that moment would make the
    // number too small.
    EXPECT_EQ(reportsAtOutcome, size_t(count));
    std::vector<int> expected(count);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(seen.reports, expected);
}
