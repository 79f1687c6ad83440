// The way from a cleanup scan's reports to the results on screen, at 20,
// 10,000 and 100,000 found items, through the real view model and the real
// Cleanup screen in a window of the main window's size (offscreen unless a
// platform is named). The scan walks nothing: it reports each item it
// "finds" ("Found N old downloads…" per item, as fast as the worker can:
// more often than the file rules, which tell their finds with their
// throttled reports), then returns them all, so what is timed is the main
// thread's share alone, under the most reports it could be sent.
//
// Each iteration starts a scan from the idle screen and runs the event loop
// until the results view stands and has been painted. Reported:
//  - the time from the start to the results (real time) and the main
//    thread's CPU time in it;
//  - "longest ms": the longest single step of the main thread (an event it
//    handled, or the start of the scan), in its CPU time, and "longest real
//    ms" the same in real time (on a busy machine that holds waits for a
//    processor too); "step" names the longest one's receiver and event type;
//  - "beat ms": the longest the event loop kept a 1 ms timer waiting (a
//    millisecond or two is the timer's own slack);
//  - "updates": how many times the scanning view was given a report.
//
// Then, on results just shown, as the window's controls drive the view model:
// "untick all" and back on the category, and the confirmation opened and
// cancelled, each with its longest step and the main thread's CPU time.
//
// Targets: the 100,000-item figure within twice the 20-item one, and no
// step over one frame (16 ms).

#include "design/KVMotion.h"
#include "engine/models/CleanItem.h"
#include "engine/models/DiskSpaceServiceProtocol.h"
#include "engine/scan/ScanReporting.h"
#include "engine/scan/ScanServiceProtocol.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "engine/stores/ExclusionStore.h"
#include "platform/Clock.h"
#include "platform/MemoryPreferences.h"
#include "screens/cleanup/CleaningViewModel.h"
#include "screens/cleanup/CleanupResultsView.h"
#include "screens/cleanup/CleanupView.h"
#include "screens/common/DesktopActions.h"
#include "MainThreadSteps.h"
#include "WidgetBenchmarks.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimeZone>
#include <QTimer>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

namespace {

constexpr int windowWidth = 1120;
constexpr int windowHeight = 760;

QList<CleanItem> oldDownloads(int count)
{
    QList<CleanItem> items;
    items.reserve(count);
    const QDateTime modified(QDate(2026, 3, 4), QTime(9, 30), QTimeZone::utc());
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("download-%1.zip").arg(i, 6, 10, QLatin1Char('0'));
        items.append(CleanItem(QUuid::createUuid(), FilePath(QByteArray("/home/ann/Downloads/") + name.toUtf8()), name,
                               4096, std::nullopt, modified, CleanCategory::oldDownloads,
                               QStringLiteral("Downloaded 2 months ago"), CleanupStrategy::moveToTrash, true));
    }
    return items;
}

// A scan that finds `items` one after the other, reporting each find (the
// most a scan could send).
class FindingScan final : public ScanServiceProtocol {
public:
    explicit FindingScan(QList<CleanItem> found) : items(std::move(found)) {}

    ScanResult scan(const ScanProgressCallback& progress, std::stop_token) const override
    {
        const CleanCategory category = CleanCategory::oldDownloads;
        progress(ScanReporting::ruleReport(ScanReporting::startMessage(category), category, 0, 0));
        qint64 bytes = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            bytes += items.at(i).recoverableSize();
            progress(ScanReporting::ruleReport(ScanReporting::foundMessage(category, i + 1), category, i + 1, bytes));
        }
        return ScanResult{items, 3.0, {}};
    }

private:
    QList<CleanItem> items;
};

class FixedDisk final : public DiskSpaceServiceProtocol {
public:
    DiskSpaceInfo getDiskSpace() const override { return {40'000'000'000, 500'000'000'000, QStringLiteral("Home")}; }
};

// The longest the event loop left a 1 ms timer waiting: how long the window
// could not answer anything.
class StallWatch {
public:
    StallWatch()
    {
        beat.setInterval(1);
        beat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&beat, &QTimer::timeout, &beat,
                         [this] { longest = std::max(longest, since.restart() * 1'000'000); });
        since.start();
        beat.start();
    }
    qint64 longestNanoseconds() const { return std::max(longest, since.elapsed() * 1'000'000); }

private:
    QTimer beat;
    QElapsedTimer since;
    qint64 longest = 0;
};

// Runs the event loop until `done` holds (or a minute has passed).
template <typename Done>
bool runUntil(Done done)
{
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

// The Cleanup screen of a window with its view model, whose scans find
// `count` old downloads.
struct CleanupScreen {
    explicit CleanupScreen(int count)
        : scan(std::make_shared<const FindingScan>(oldDownloads(count))), history(preferences), exclusions(preferences),
          model([this] { return scan; }, nullptr, std::make_shared<const FixedDisk>(), history, &exclusions,
                Clock::system()),
          screen(model, history, exclusions, DesktopActions(), Clock::system(), std::nullopt)
    {
        screen.resize(windowWidth, windowHeight);
        screen.show();
        QCoreApplication::processEvents();
    }

    // Starts a scan and runs the event loop until its results are shown and
    // painted; false when they never came.
    bool scanToResults()
    {
        StepTimingApplication::running().step("startScan", [&] { model.startScan(); });
        const bool shown = runUntil([&] { return screen.resultsView() != nullptr; });
        settle();
        return shown;
    }

    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    std::shared_ptr<const FindingScan> scan;
    MemoryPreferences preferences;
    CleanupHistoryStore history;
    ExclusionStore exclusions;
    CleaningViewModel model;
    CleanupView screen;
};

// The longest step of the main thread over the iterations, and which it was.
struct LongestSteps {
    void take(const StepTimingApplication& steps)
    {
        if (steps.longestCpuNanoseconds() > cpu) {
            cpu = steps.longestCpuNanoseconds();
            step = steps.longestStep();
        }
        real = std::max(real, steps.longestNanoseconds());
    }
    void report(benchmark::State& state) const
    {
        state.counters["longest ms"] = double(cpu) / 1e6;
        state.counters["longest real ms"] = double(real) / 1e6;
        state.SetLabel(("step " + step).toStdString());
    }
    qint64 cpu = 0;
    qint64 real = 0;
    QString step;
};

void BM_ScanToResults(benchmark::State& state)
{
    CleanupScreen cleanup(int(state.range(0)));
    int updates = 0;
    QObject::connect(&cleanup.model, &CleaningViewModel::stateWritten, &cleanup.screen, [&] {
        if (cleanup.model.state().is<CleaningState::Scanning>())
            ++updates;
    });
    StepTimingApplication& steps = StepTimingApplication::running();
    qint64 cpu = 0;
    qint64 beat = 0;
    LongestSteps longest;
    for (auto _ : state) {
        StallWatch stalls;
        steps.restart();
        const qint64 cpuBefore = StepTimingApplication::threadCpuNanoseconds();
        const bool shown = cleanup.scanToResults();
        cpu += StepTimingApplication::threadCpuNanoseconds() - cpuBefore;
        beat = std::max(beat, stalls.longestNanoseconds());
        longest.take(steps);
        state.PauseTiming();
        if (!shown) {
            state.SkipWithError("no results");
            return;
        }
        cleanup.model.resetToReady();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["items"] = double(state.range(0));
    state.counters["main CPU ms"] = double(cpu) / 1e6 / double(state.iterations());
    state.counters["beat ms"] = double(beat) / 1e6;
    state.counters["updates"] = double(updates) / double(state.iterations());
    longest.report(state);
}

// Times `stepsOnResults` on results just shown, each iteration on a scan of
// its own: the main thread's CPU per iteration and its longest step.
void timeOnResults(benchmark::State& state,
                   const std::function<void(CleanupScreen&, StepTimingApplication&)>& stepsOnResults)
{
    CleanupScreen cleanup(int(state.range(0)));
    StepTimingApplication& steps = StepTimingApplication::running();
    qint64 cpu = 0;
    LongestSteps longest;
    for (auto _ : state) {
        state.PauseTiming();
        if (!cleanup.scanToResults()) {
            state.SkipWithError("no results");
            return;
        }
        state.ResumeTiming();
        steps.restart();
        stepsOnResults(cleanup, steps);
        cpu += steps.totalCpuNanoseconds();
        longest.take(steps);
    }
    state.counters["main CPU ms"] = double(cpu) / 1e6 / double(state.iterations());
    longest.report(state);
}

// On results just shown: the category's checkbox unticks all its items, then
// ticks them again (the first change of the findings under review included).
void BM_ResultsUntickAllAndBack(benchmark::State& state)
{
    timeOnResults(state, [](CleanupScreen& cleanup, StepTimingApplication& steps) {
        for (int i = 0; i < 2; ++i) {
            steps.step("toggleCategorySelection",
                       [&] { cleanup.model.toggleCategorySelection(CleanCategory::oldDownloads); });
            CleanupScreen::settle();
        }
    });
}

// On results just shown: the clean button opens the confirmation, which is
// cancelled.
void BM_ResultsConfirmAndCancel(benchmark::State& state)
{
    timeOnResults(state, [](CleanupScreen& cleanup, StepTimingApplication& steps) {
        steps.step("requestCleanConfirmation", [&] { cleanup.model.requestCleanConfirmation(); });
        CleanupScreen::settle();
        steps.step("dismissConfirmation", [&] { cleanup.model.dismissConfirmation(); });
        CleanupScreen::settle();
    });
}

void sizes(benchmark::internal::Benchmark* bench)
{
    bench->Arg(20)->Arg(10'000)->Arg(100'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_ScanToResults)->Apply(sizes);
BENCHMARK(BM_ResultsUntickAllAndBack)->Apply(sizes);
BENCHMARK(BM_ResultsConfirmAndCancel)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks<StepTimingApplication>(argc, argv);
}
