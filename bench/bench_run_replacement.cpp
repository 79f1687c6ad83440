// How long the main thread can go without running its events while the
// large-files scan and the applications listing are replaced ten times in a
// row, the way a user who keeps pressing Rescan and Reload replaces them. A
// 1 ms timer on the main thread records the largest gap between two of its
// ticks, from the first start until both stores have applied their last
// run's outcome, and the most CPU time the main thread spent between two
// ticks (on a busy machine a gap also holds time the system gave the walks'
// threads instead). The scan walks a generated home folder; the listing reads a
// generated folder of application bundles, each with an Info.plist. The
// trees go to $KUVRO_BENCH_DIR (default: the system's temporary folder) and
// are removed at the end; KUVRO_BENCH_FOLDERS sets the home folder's size
// (default 5,000 folders, about 75,000 files), KUVRO_BENCH_APPS the number
// of bundles (default 3,000).

#include "TreeGenerator.h"

#include "measurement/InstalledAppsService.h"
#include "measurement/InstalledAppsStore.h"
#include "measurement/LargeFilesService.h"
#include "measurement/LargeFilesStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <sys/stat.h>
#include <time.h>

namespace {

GeneratedTree tree;
FilePath applications;

int fromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value ? std::max(1, std::atoi(value)) : fallback;
}

void makeBundles(const FilePath& folder, int count)
{
    ::mkdir(folder.c_str(), 0755);
    for (int i = 0; i < count; ++i) {
        const QByteArray name = QByteArray("App ") + QByteArray::number(i) + ".app";
        const FilePath bundle = folder.appending(QByteArrayView(name));
        const FilePath contents = bundle.appending("Contents");
        ::mkdir(bundle.c_str(), 0755);
        ::mkdir(contents.c_str(), 0755);
        QFile info(contents.appending("Info.plist").toString());
        if (!info.open(QIODevice::WriteOnly))
            continue;
        info.write(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
                   "<key>CFBundleIdentifier</key><string>org.example.app"
                   + QByteArray::number(i)
                   + "</string>"
                     "<key>CFBundleShortVersionString</key><string>1.0</string></dict></plist>");
    }
}

// The CPU time the calling thread has used, in nanoseconds.
qint64 threadCpuNanoseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The largest gaps between two ticks of a 1 ms timer while both stores are
// replaced `replacements` times, `interval` ms apart, and then run to their
// end: in wall-clock time, and in CPU time the main thread used between two
// ticks (its own work, without the time the system gave other threads).
struct Gaps {
    qint64 wall = 0;
    qint64 busy = 0;
};

Gaps longestGaps(LargeFilesStore& largeFiles, InstalledAppsStore& apps, int replacements, int interval)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 lastCpu = threadCpuNanoseconds();
    Gaps longest;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNanoseconds();
        longest.wall = std::max(longest.wall, now - last);
        longest.busy = std::max(longest.busy, cpu - lastCpu);
        last = now;
        lastCpu = cpu;
    });
    int replaced = 0;
    QTimer replacing;
    QObject::connect(&replacing, &QTimer::timeout, [&] {
        largeFiles.rescan();
        apps.reload();
        if (++replaced == replacements)
            replacing.stop();
    });

    clock.start();
    ticks.start(1);
    largeFiles.rescan();
    apps.reload();
    replacing.start(interval);
    QEventLoop loop;
    while (replacing.isActive() || largeFiles.hasTask() || apps.hasTask())
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    ticks.stop();
    return longest;
}

// Argument: milliseconds between two replacements.
void BM_ReplaceRuns(benchmark::State& state)
{
    auto largeFilesService = std::make_shared<LargeFilesService>(QList<FilePath>{tree.root}, 1'000'000);
    auto appsService = std::make_shared<InstalledAppsService>(QList<FilePath>{applications},
                                                              InstalledAppsService::allocatedSizeWalk());
    Gaps longest;
    for (auto _ : state) {
        LargeFilesStore largeFiles(largeFilesService, nullptr);
        InstalledAppsStore apps(appsService);
        const Gaps gaps = longestGaps(largeFiles, apps, 10, int(state.range(0)));
        longest.wall = std::max(longest.wall, gaps.wall);
        longest.busy = std::max(longest.busy, gaps.busy);
    }
    state.counters["longest gap ms"] = double(longest.wall) / 1e6;
    state.counters["longest main-thread work ms"] = double(longest.busy) / 1e6;
}
BENCHMARK(BM_ReplaceRuns)->Arg(0)->Arg(5)->Arg(20)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::optional<FilePath> folder = TreeGenerator::makeScratchFolder();
    if (!folder)
        return 1;
    TreeSpec spec;
    spec.folders = fromEnvironment("KUVRO_BENCH_FOLDERS", 5000);
    spec.allocatedLargeFiles = 0;
    const FilePath home = folder->appending("home");
    ::mkdir(home.c_str(), 0755);
    tree = TreeGenerator::generate(home, spec);
    applications = folder->appending("Applications");
    makeBundles(applications, fromEnvironment("KUVRO_BENCH_APPS", 3000));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TreeGenerator::remove(*folder);
    return 0;
}
