// Confirming a clean-up of 6,000 found items on the Cleanup screen, as a user
// does it: the results on screen in a window of ordinary size, animations on,
// the confirmation sheet, "Move to Trash", every item's report and the summary.
// The cleaner is a stand-in that moves nothing and reports each item at once,
// so what is measured is the window's own work.
//
// Reported: the rise of the process's peak memory from the results on screen
// to the summary on screen ("peak rise MiB"), the longest time the event loop
// went without turning ("longest stall ms", measured by a 1 ms timer), and the
// time from the confirmation to the summary ("to summary ms"). The longest
// single event handlings of that stretch are printed with what received them
// (the main thread's own work, without the time it waited for a core), so a
// stall can be traced to its cause.
//
// Targets: a peak rise below 100 MiB and no stall longer than 100 ms.

#include "WidgetBenchmarks.h"
#include "FoundItems.h"

#include "design/KVMotion.h"
#include "design/KVTheme.h"
#include "engine/clean/CleanerServiceProtocol.h"
#include "engine/models/DiskSpaceServiceProtocol.h"
#include "engine/scan/ScanServiceProtocol.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "engine/stores/ExclusionStore.h"
#include "platform/MemoryPreferences.h"
#include "screens/cleanup/CleaningViewModel.h"
#include "screens/cleanup/CleanupCompletedView.h"
#include "screens/cleanup/CleanupView.h"
#include "screens/common/DesktopActions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMetaEnum>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int itemCount = 6000;

// The main thread's CPU time in milliseconds.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// An application that times each event it hands out from the event loop (not
// those sent from inside another one's handling), while asked to.
class TimedApplication final : public QApplication {
public:
    struct Handling {
        double wallMs = 0;
        double cpuMs = 0;
        QString what;
    };

    using QApplication::QApplication;

    void startTiming()
    {
        handlings.clear();
        timing = true;
    }
    // The longest handlings since startTiming(), longest first.
    std::vector<Handling> stopTiming(std::size_t count)
    {
        timing = false;
        std::sort(handlings.begin(), handlings.end(),
                  [](const Handling& a, const Handling& b) { return a.wallMs > b.wallMs; });
        if (handlings.size() > count)
            handlings.resize(count);
        return std::move(handlings);
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!timing || depth > 0)
            return QApplication::notify(receiver, event);
        ++depth;
        const QEvent::Type type = event->type();
        const double cpuBefore = threadCpuMs();
        QElapsedTimer wall;
        wall.start();
        const bool handled = QApplication::notify(receiver, event);
        const double wallMs = double(wall.nsecsElapsed()) / 1e6;
        const double cpuMs = threadCpuMs() - cpuBefore;
        --depth;
        if (wallMs >= 2.0) {
            const char* typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
            handlings.push_back({wallMs, cpuMs,
                                 QStringLiteral("%1 to %2")
                                     .arg(QString::fromLatin1(typeName ? typeName : "?"),
                                          QString::fromLatin1(receiver->metaObject()->className()))});
        }
        return handled;
    }

private:
    bool timing = false;
    int depth = 0;
    std::vector<Handling> handlings;
};

class FoundScan final : public ScanServiceProtocol {
public:
    explicit FoundScan(ScanResult found) : result(std::move(found)) {}
    ScanResult scan(const ScanProgressCallback&, std::stop_token) const override { return result; }

private:
    ScanResult result;
};

// Reports every item moved, as fast as the reports can be made.
class InstantCleaner final : public CleanerServiceProtocol {
public:
    CleanupSummary clean(const QList<CleanItem>& items, const DiskSpaceServiceProtocol& disk,
                         const ProgressCallback& progress) const override
    {
        CleanupSummary summary;
        summary.diskFreeBefore = disk.getDiskSpace().freeBytes;
        for (const CleanItem& item : items) {
            summary.results.append({item, CleanupItemStatus::success(), item.recoverableSize()});
            if (progress)
                progress(summary.results.constLast(), summary.results.size(), items.size());
        }
        summary.diskFreeAfter = summary.diskFreeBefore + summary.totalBytesFreed();
        return summary;
    }
};

class FixedDisk final : public DiskSpaceServiceProtocol {
public:
    DiskSpaceInfo getDiskSpace() const override { return {40'000'000'000, 500'000'000'000, std::nullopt}; }
};

// A line of /proc/self/status in KiB ("VmHWM", "VmRSS").
long statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Starts the peak ("VmHWM") afresh from the present use.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Runs the event loop until `done` holds. Between events the loop sleeps, as
// the program's own does (a loop that never sleeps is scheduled as a busy
// program, behind every other one, on a loaded machine); it looks at `done`
// again at least every 2 ms.
bool spinUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QTimer wake;
    wake.start(2);
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void BM_ConfirmSixThousandItems(benchmark::State& state)
{
    const ScanResult result = foundItems(itemCount);
    for (auto _ : state) {
        state.PauseTiming();
        MemoryPreferences preferences;
        CleanupHistoryStore history(preferences);
        ExclusionStore exclusions(preferences);
        auto scan = std::make_shared<FoundScan>(result);
        CleaningViewModel model([scan] { return scan; }, std::make_shared<InstantCleaner>(),
                                std::make_shared<FixedDisk>(), history, &exclusions, Clock::system());
        CleanupView screen(model, history, exclusions, DesktopActions(), Clock::system(), std::nullopt);
        screen.resize(1168, 760);
        screen.show();
        model.startScan();
        if (!spinUntil([&] { return screen.resultsView() != nullptr; }, 60'000)) {
            state.SkipWithError("the results never showed");
            return;
        }
        // Let the reveal end and the rows settle.
        spinUntil([] { return false; }, 1500);
        model.requestCleanConfirmation();
        spinUntil([] { return false; }, 600);

        resetPeakMemory();
        const long before = statusKiB("VmRSS");
        qint64 longestStall = 0;
        QElapsedTimer sinceTick;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
        QElapsedTimer toSummary;
        state.ResumeTiming();

        auto* app = static_cast<TimedApplication*>(QCoreApplication::instance());
        app->startTiming();
        toSummary.start();
        sinceTick.start();
        ticks.start();
        const double confirmCpuBefore = threadCpuMs();
        QElapsedTimer confirmWall;
        confirmWall.start();
        model.performClean();
        const double confirmWallMs = double(confirmWall.nsecsElapsed()) / 1e6;
        const double confirmCpuMs = threadCpuMs() - confirmCpuBefore;
        const bool completed =
            spinUntil([&] { return qobject_cast<CleanupCompletedView*>(screen.currentView()) != nullptr; }, 120'000);
        const qint64 toSummaryMs = toSummary.elapsed();
        // The summary's reveal runs to its end.
        spinUntil([] { return false; }, 1000);
        longestStall = std::max(longestStall, sinceTick.elapsed());
        ticks.stop();
        std::fprintf(stderr, "  confirmation itself: %.1f ms (%.1f ms CPU)\n", confirmWallMs, confirmCpuMs);
        for (const TimedApplication::Handling& handling : app->stopTiming(6))
            std::fprintf(stderr, "  %.1f ms (%.1f ms CPU): %s\n", handling.wallMs, handling.cpuMs,
                         qPrintable(handling.what));

        state.PauseTiming();
        if (!completed) {
            state.SkipWithError("the summary never showed");
            return;
        }
        const long peak = statusKiB("VmHWM");
        state.counters["peak rise MiB"] = static_cast<double>(peak - before) / 1024.0;
        state.counters["longest stall ms"] = static_cast<double>(longestStall);
        state.counters["to summary ms"] = static_cast<double>(toSummaryMs);
        state.counters["items"] = itemCount;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConfirmSixThousandItems)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks<TimedApplication>(argc, argv, true, [] {
        // As the program does (main.cpp): the pool Qt's raster engine shares
        // large fills out to keeps its threads.
        QThreadPool::globalInstance()->setExpiryTimeout(-1);
    });
}
