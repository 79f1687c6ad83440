// The storage measurement over a generated home folder, with one worker and
// with the default pool, beside `du -s` on the same folders and gdu
// (when installed) on the home folder that holds only them. Each program is
// run once before the timings, so every figure is for a warm cache. Peak
// memory is measured in a child process that runs one measurement (or is the
// tool itself), so the tree generation does not count. The tree goes to
// $KUVRO_BENCH_DIR (default: the system's temporary folder) and is removed
// at the end; KUVRO_BENCH_FOLDERS sets the number of folders (15 files each
// on average; the default gives about 300,000 files).

#include "ChildProcess.h"
#include "TreeBenchmarks.h"
#include "TreeGenerator.h"

#include "measurement/StorageBreakdownService.h"
#include "platform/ParallelTreeWalk.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

GeneratedTree tree;
qint64 regularFiles = 0;

StorageBreakdownService service(int threads)
{
    StorageBreakdownService::Options options;
    options.home = tree.root;
    options.threadCount = threads;
    // Only the generated home: no system-wide folder.
    options.locations = [](StorageCategory category) {
        QList<FilePath> folders = category.locations(tree.root);
        folders.removeIf([](const FilePath& folder) { return !folder.isInside(tree.root); });
        return folders;
    };
    return StorageBreakdownService(options);
}

QList<FilePath> measuredFolders()
{
    QList<FilePath> folders;
    for (StorageCategory category : StorageCategory::allCases()) {
        for (const FilePath& folder : category.locations(tree.root)) {
            if (folder.isInside(tree.root) && ::access(folder.c_str(), F_OK) == 0)
                folders.append(folder);
        }
    }
    return folders;
}

// Counts the regular files the measurement sums.
class FileCounter final : public ParallelTreeWalk::Visitor {
public:
    void file(const ParallelTreeWalk::Folder&, QByteArrayView, qint64) override { ++files; }
    void folderError(const FilePath&, const PlatformError&) override {}
    qint64 files = 0;
};

// The peak memory of a process forked from this one that runs one
// measurement with `threads` workers (0: the default pool), or nothing, in KiB.
long measurementPeakMemory(std::optional<int> threads)
{
    return ChildProcess::peakMemoryOf([threads] {
        if (threads)
            service(*threads).measure({}, {});
    });
}

std::vector<QByteArray> duArguments()
{
    std::vector<QByteArray> arguments{"du", "-s"};
    for (const FilePath& folder : measuredFolders())
        arguments.push_back(folder.native());
    return arguments;
}

std::vector<QByteArray> gduArguments()
{
    return {"gdu", "-n", "-p", "-s", "-x", tree.root.native()};
}

bool gduInstalled()
{
    return ::system("command -v gdu >/dev/null 2>&1") == 0;
}

void reportFiles(benchmark::State& state)
{
    state.counters["files"] = double(regularFiles);
    state.counters["files/s"] = benchmark::Counter(double(regularFiles), benchmark::Counter::kIsIterationInvariantRate);
}

// Argument: workers (0: the default pool, one per core and more while the
// disk keeps them waiting; "workers" reports 0 then).
void BM_Measure(benchmark::State& state)
{
    const int threads = int(state.range(0));
    const StorageBreakdownService measuring = service(threads);
    for (auto _ : state) {
        auto measured = measuring.measure({}, {});
        benchmark::DoNotOptimize(measured);
    }
    reportFiles(state);
    state.counters["workers"] = threads;
    state.counters["peak MiB"] = ChildProcess::mebibytes(measurementPeakMemory(threads));
    // What the forked process holds before it measures anything.
    state.counters["base MiB"] = ChildProcess::mebibytes(measurementPeakMemory(std::nullopt));
}
BENCHMARK(BM_Measure)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_DuS(benchmark::State& state)
{
    ChildProcess::timeTool(state, duArguments());
    reportFiles(state);
}
BENCHMARK(BM_DuS)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_Gdu(benchmark::State& state)
{
    if (!gduInstalled()) {
        state.SkipWithError("gdu is not installed");
        for (auto _ : state) {
        }
        return;
    }
    ChildProcess::timeTool(state, gduArguments());
    reportFiles(state);
}
BENCHMARK(BM_Gdu)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return runTreeBenchmarks(argc, argv, tree, {}, [] {
        ParallelTreeWalk counting;
        FileCounter counter;
        counting.run(measuredFolders(), {&counter});
        regularFiles = counter.files;
        std::fprintf(stderr,
                     "tree: %lld regular files measured (%lld folders, %lld hidden entries, %lld in packages)\n",
                     (long long)regularFiles, (long long)tree.folders, (long long)tree.hiddenEntries,
                     (long long)tree.packageEntries);

        // Warm the cache for everyone.
        ChildProcess::runTool(duArguments());
        if (gduInstalled())
            ChildProcess::runTool(gduArguments());
        service(0).measure({}, {});
    });
}
