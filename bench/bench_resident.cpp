// The kuvro program's resident memory once it has settled: started on a
// private Xvfb over a generated home folder (about 300,000 files;
// KUVRO_BENCH_FOLDERS sets the number of folders), with fresh preferences, so
// that it measures the home folder's storage as on a first launch. Settled:
// after its first frame, the program has used less than 5 % of a core over
// two seconds (its walks are done). Then /proc/<pid>/smaps_rollup gives
// "resident MiB" (all of it), "anonymous MiB" (its own heap and stacks) and
// "file MiB" (mapped libraries and files). Three launches, medians; the time
// reported is the time from the first frame to settling.
//
// KUVRO_PROGRAM names another program to measure (default: the kuvro built
// beside this benchmark).

#include "KuvroProgram.h"
#include "LaunchedProgram.h"
#include "Median.h"
#include "ProcessCpu.h"
#include "PrivateDisplay.h"
#include "TreeBenchmarks.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int firstFrameTimeoutMilliseconds = 20'000;
constexpr double settledCoreShare = 0.05;
constexpr auto settleWindow = std::chrono::seconds(2);
constexpr auto settleTimeout = std::chrono::seconds(180);

GeneratedTree tree;
PrivateDisplay* display = nullptr;

QByteArray procFile(pid_t pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits until the process uses less than `settledCoreShare` of a core over
// `settleWindow`; false when it ended or did not settle in time.
bool waitUntilSettled(pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + settleTimeout;
    std::optional<double> before = cpuSecondsOf(pid);
    while (before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(settleWindow);
        const std::optional<double> after = cpuSecondsOf(pid);
        if (!after)
            return false;
        if (*after - *before < settledCoreShare * std::chrono::duration<double>(settleWindow).count())
            return true;
        before = after;
    }
    return false;
}

struct Resident {
    double total = 0;
    double anonymous = 0;
};

// Rss and Anonymous of smaps_rollup, in MiB.
std::optional<Resident> resident(pid_t pid)
{
    Resident found;
    bool read = false;
    for (const QByteArray& line : procFile(pid, "smaps_rollup").split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        const double mebibytes = parts[1].toDouble() / 1024;
        if (parts[0] == "Rss:") {
            found.total = mebibytes;
            read = true;
        } else if (parts[0] == "Anonymous:") {
            found.anonymous = mebibytes;
        }
    }
    return read ? std::optional(found) : std::nullopt;
}

void residentAfterSettling(benchmark::State& state)
{
    std::vector<double> totals;
    std::vector<double> anonymous;
    for (auto _ : state) {
        QTemporaryDir runtime;
        QTemporaryDir profile;
        LaunchedProgram program({kuvroProgramPath(), display->name(), tree.root.native(), runtime.path().toLocal8Bit(),
                                 profile.path().toLocal8Bit()});
        if (program.waitForFirstFrame(firstFrameTimeoutMilliseconds) < 0) {
            state.SkipWithError("the program showed no frame");
            return;
        }
        const auto firstFrame = std::chrono::steady_clock::now();
        if (!waitUntilSettled(program.pid())) {
            state.SkipWithError("the program did not settle");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - firstFrame).count());
        const std::optional<Resident> measured = resident(program.pid());
        if (!measured) {
            state.SkipWithError("smaps_rollup could not be read");
            return;
        }
        totals.push_back(measured->total);
        anonymous.push_back(measured->anonymous);
    }
    state.counters["resident MiB"] = median(totals);
    state.counters["anonymous MiB"] = median(anonymous);
    state.counters["file MiB"] = median(totals) - median(anonymous);
}
BENCHMARK(residentAfterSettling)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}

int main(int argc, char** argv)
{
    PrivateDisplay privateDisplay;
    if (!privateDisplay.isRunning()) {
        std::fputs("Xvfb could not be started (scripts/setup installs it)\n", stderr);
        return 1;
    }
    display = &privateDisplay;
    return runTreeBenchmarks(argc, argv, tree, {}, {});
}
