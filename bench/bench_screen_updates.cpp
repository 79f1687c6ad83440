// What one update costs the main thread on the screens that change while the
// user watches: the Overview fed a new value every second by the monitor (a
// new CPU, memory and disk reading, histories of 60), and the scanning view
// fed each scan report. Each iteration applies one update to a shown view
// and lets the layout settle; painting is offscreen (QT_QPA_PLATFORM=offscreen
// unless set). Reported as time per update and the largest single update.

#include "WidgetBenchmarks.h"
#include "design/KVMotion.h"
#include "design/KVTheme.h"
#include "screens/cleanup/CleanupScanningView.h"
#include "screens/overview/OverviewView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>

namespace {

constexpr qint64 gb = 1'000'000'000;

StorageComposition disk(qint64 freeBytes)
{
    std::map<StorageCategory, qint64> sizes;
    std::set<StorageCategory> done;
    qint64 bytes = 20 * gb;
    for (StorageCategory category : StorageCategory::allCases()) {
        sizes[category] = bytes;
        done.insert(category);
        bytes += 15 * gb;
    }
    return StorageComposition(DiskSpaceInfo{freeBytes, 1000 * gb, QStringLiteral("Data")}, sizes, done, std::nullopt);
}

// The value the monitor gives at second `tick`.
OverviewData overviewAt(int tick)
{
    OverviewData data;
    data.composition = disk(300 * gb - (tick / 60) * 1'000'000);
    data.breakdownNote = QStringLiteral("Measured 2 hours ago");
    data.lastScanLine = QStringLiteral("Last scan: yesterday · 7.4 GB found");
    data.reclaimable =
        OverviewData::Reclaimable{7'400'000'000, 38, {{"Downloads", "4.2 GB", {}}, {"Caches", "3.2 GB", {}}}};
    data.cpu = SystemMonitor::CPUSample{0.1 + 0.05 * std::sin(tick), 0.05};
    data.memory = SystemMonitor::MemorySample{qint64(10 * gb + tick * 1'000'000), 16 * gb};
    data.disk = SystemMonitor::DiskSample{1'000'000.0 * (tick % 7), 300'000.0 * (tick % 3)};
    for (int i = 0; i < 60; ++i) {
        const int t = tick - 60 + i;
        data.cpuHistory.append(0.15 + 0.05 * std::sin(t));
        data.memoryHistory.append(0.6 + 0.001 * t);
        data.diskHistory.append(1'000'000.0 * (t % 7));
    }
    data.freeSpaceHistory = {301.0 * gb, 300.5 * gb, 300.0 * gb};
    return data;
}

void BM_OverviewUpdate(benchmark::State& state)
{
    KVMotion::setAnimationsEnabled(state.range(0) != 0);
    OverviewView view(overviewAt(0));
    view.resize(1120, 900);
    view.show();
    QApplication::processEvents();
    int tick = 1;
    qint64 longest = 0;
    qint64 applying = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        const OverviewData data = overviewAt(tick++);
        timer.start();
        view.setData(data);
        applying += timer.nsecsElapsed();
        QApplication::processEvents();
        longest = std::max(longest, timer.nsecsElapsed());
    }
    state.counters["longest update ms"] = double(longest) / 1e6;
    // setData alone, without the layout and painting that follow.
    state.counters["setData ms"] = double(applying) / 1e6 / double(state.iterations());
}
BENCHMARK(BM_OverviewUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ScanningReport(benchmark::State& state)
{
    KVMotion::setAnimationsEnabled(false);
    CleanupScanningView view({}, FilePath("/home/ada"));
    view.resize(1072, 800);
    view.show();
    QApplication::processEvents();
    qsizetype count = 0;
    qint64 longest = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        ++count;
        const ScanProgress report{QStringLiteral("Checking Heavy Files…"),
                                  CleanCategory::allCases()[(count / 500) % CleanCategory::caseCount],
                                  count,
                                  count * 1'000'000,
                                  double(count % 1000) / 1000,
                                  FilePath(QByteArray("/home/ada/Downloads/folder-") + QByteArray::number(count))};
        timer.start();
        view.setProgress(report);
        QApplication::processEvents();
        longest = std::max(longest, timer.nsecsElapsed());
    }
    state.counters["longest update ms"] = double(longest) / 1e6;
}
BENCHMARK(BM_ScanningReport)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, true);
}
