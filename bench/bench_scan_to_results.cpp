// The way from a cleanup scan's reports to the results on screen, at 20,
// 10,000 and 100,000 found items, through the real view model and the real
// Cleanup screen in a window of the main window's size (offscreen unless a
// platform is named). The scan walks nothing: it reports each item it
// "finds" as the file rules do ("Found N old downloads…" per item, as fast
// as the worker can), then returns them all, so what is timed is the main
// thread's share alone.
//
// Each iteration starts a scan from the idle screen and runs the event loop
// until the results view stands and has been painted. Reported:
//  - the time from the start to the results (real time) and the main
//    thread's CPU time in it;
//  - "longest ms": the longest the event loop kept a 1 ms timer waiting
//    (a stall of the window; a millisecond or two is the timer's own slack);
//  - "updates": how many times the scanning view was given a report.
//
// Targets: the 100,000-item figure within twice the 20-item one, and no
// stall over one frame (16 ms).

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
#include <memory>

namespace {

constexpr int windowWidth = 1120;
constexpr int windowHeight = 760;

qint64 threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

QList<CleanItem> oldDownloads(int count)
{
    QList<CleanItem> items;
    items.reserve(count);
    const QDateTime modified(QDate(2026, 3, 4), QTime(9, 30), QTimeZone::utc());
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("download-%1.zip").arg(i, 6, 10, QLatin1Char('0'));
        items.append(CleanItem(QUuid::createUuid(), FilePath(QByteArray("/home/ann/Downloads/") + name.toUtf8()),
                               name, 4096, std::nullopt, modified, CleanCategory::oldDownloads,
                               QStringLiteral("Downloaded 2 months ago"), CleanupStrategy::moveToTrash, true));
    }
    return items;
}

// A scan that finds `items` one after the other, reporting each find.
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
        QObject::connect(&beat, &QTimer::timeout, &beat, [this] {
            longest = std::max(longest, since.restart() * 1'000'000);
        });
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

void BM_ScanToResults(benchmark::State& state)
{
    auto scan = std::make_shared<const FindingScan>(oldDownloads(int(state.range(0))));
    MemoryPreferences preferences;
    CleanupHistoryStore history(preferences);
    ExclusionStore exclusions(preferences);
    CleaningViewModel model([scan] { return scan; }, nullptr, std::make_shared<const FixedDisk>(), history,
                            &exclusions, Clock::system());
    CleanupView screen(model, history, exclusions, DesktopActions(), Clock::system(), std::nullopt);
    screen.resize(windowWidth, windowHeight);
    screen.show();
    QCoreApplication::processEvents();

    int updates = 0;
    QObject::connect(&model, &CleaningViewModel::stateWritten, &screen, [&] {
        if (model.state().is<CleaningState::Scanning>())
            ++updates;
    });
    qint64 cpu = 0;
    qint64 longest = 0;
    for (auto _ : state) {
        StallWatch stalls;
        const qint64 cpuBefore = threadCpuNanoseconds();
        model.startScan();
        const bool shown = runUntil([&] { return screen.resultsView() != nullptr; });
        // The first paint of the results.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        cpu += threadCpuNanoseconds() - cpuBefore;
        longest = std::max(longest, stalls.longestNanoseconds());
        state.PauseTiming();
        if (!shown) {
            state.SkipWithError("no results");
            return;
        }
        model.resetToReady();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["items"] = double(state.range(0));
    state.counters["main CPU ms"] = double(cpu) / 1e6 / double(state.iterations());
    state.counters["longest ms"] = double(longest) / 1e6;
    state.counters["updates"] = double(updates) / double(state.iterations());
}
BENCHMARK(BM_ScanToResults)
    ->Arg(20)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
