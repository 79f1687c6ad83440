// The large-files scan over a generated home folder, with one worker and
// with the default pool, beside `find <folders> -xdev -size
// +99999999c` and the storage measurement's allocated-size pass (the
// parallel walk summing every regular file, with the default pool)
// over the same folders. Every program is run once before the timings, so
// every figure is for a warm cache. Peak memory is measured in a child
// process that runs one scan, so the tree generation does not count.
// "CPU ms/run" is the processor time of all threads per run: the work done,
// whatever else the machine is busy with. The tree goes to $KUVRO_BENCH_DIR
// (default: the system's temporary folder) and is removed at the end;
// KUVRO_BENCH_FOLDERS sets the number of folders (15 files each on average;
// the default gives about 300,000 files).

#include "ChildProcess.h"
#include "TreeBenchmarks.h"
#include "TreeGenerator.h"

#include "measurement/LargeFilesService.h"
#include "platform/ParallelTreeWalk.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

GeneratedTree tree;

// The six folders of the scan's list, by their usual names in the generated
// home (not through the user's own settings), as far as the tree has them.
QList<FilePath> scannedFolders()
{
    QList<FilePath> folders;
    for (const char* name : {"Downloads", "Desktop", "Documents", "Movies", "Pictures", "Music"}) {
        const FilePath folder = tree.root.appending(name);
        if (::access(folder.c_str(), F_OK) == 0)
            folders.append(folder);
    }
    return folders;
}

// The benchmark's argument: workers, 0 for the default pool (one per core,
// more while the disk keeps them waiting).
int workers(const benchmark::State& state)
{
    return int(state.range(0));
}

LargeFilesService scanner(int threads)
{
    return LargeFilesService(scannedFolders(), LargeFilesService::defaultMinimumBytes, {.threadCount = threads});
}

// Sums the allocated size of every regular file, as the storage measurement does.
class AllocatedSum final : public ParallelTreeWalk::Visitor {
public:
    void file(const ParallelTreeWalk::Folder&, QByteArrayView, qint64 allocated) override
    {
        ++files;
        bytes += allocated;
    }
    void folderError(const FilePath&, const PlatformError&) override {}
    qint64 files = 0;
    qint64 bytes = 0;
};

// The storage measurement's walk of the scan's folders, all at once: every
// entry, hidden ones and package contents included. Returns the files seen.
qint64 allocatedSizePass(int threads)
{
    const std::optional<WalkPool> pool =
        threads > 0 ? std::nullopt : std::optional(WalkPool::forRoots(scannedFolders()));
    std::vector<std::unique_ptr<AllocatedSum>> sums;
    std::vector<ParallelTreeWalk::Visitor*> visitors;
    for (int i = 0; i < (pool ? pool->largest() : threads); ++i) {
        sums.push_back(std::make_unique<AllocatedSum>());
        visitors.push_back(sums.back().get());
    }
    ParallelTreeWalk walker(ParallelTreeWalk::Options{.pool = pool});
    walker.run(scannedFolders(), visitors);
    qint64 files = 0;
    for (const auto& sum : sums)
        files += sum->files;
    return files;
}

std::vector<QByteArray> findArguments()
{
    std::vector<QByteArray> arguments{"find"};
    for (const FilePath& folder : scannedFolders())
        arguments.push_back(folder.native());
    arguments.insert(arguments.end(), {"-xdev", "-size", "+99999999c"});
    return arguments;
}

// The processor time of all threads per run, since `before`: what the
// walk costs whatever else the machine is doing.
void reportCpu(benchmark::State& state, double before)
{
    const double used = ChildProcess::processCpuSeconds() - before;
    state.counters["CPU ms/run"] = benchmark::Counter(used * 1000, benchmark::Counter::kAvgIterations);
}

void BM_LargeFilesScan(benchmark::State& state)
{
    const int threads = workers(state);
    const LargeFilesService scanning = scanner(threads);
    qsizetype found = 0;
    const double cpuBefore = ChildProcess::processCpuSeconds();
    for (auto _ : state) {
        const std::optional<LargeFilesResult> result = scanning.scan([](const LargeFilesProgress&) {}, {});
        found = result ? result->files.size() : -1;
        benchmark::DoNotOptimize(found);
    }
    reportCpu(state, cpuBefore);
    state.counters["workers"] = threads;
    state.counters["found"] = double(found);
    state.counters["peak MiB"] = ChildProcess::mebibytes(
        ChildProcess::peakMemoryOf([threads] { scanner(threads).scan([](const LargeFilesProgress&) {}, {}); }));
    // What the forked process holds before it scans anything.
    state.counters["base MiB"] = ChildProcess::mebibytes(ChildProcess::peakMemoryOf({}));
}
BENCHMARK(BM_LargeFilesScan)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// find judges the logical size, so it also lists the tree's sparse files,
// and it enters hidden folders and packages.
void BM_FindLargeFiles(benchmark::State& state)
{
    ChildProcess::timeTool(state, findArguments());
}
BENCHMARK(BM_FindLargeFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_AllocatedSizePass(benchmark::State& state)
{
    const int threads = workers(state);
    qint64 files = 0;
    const double cpuBefore = ChildProcess::processCpuSeconds();
    for (auto _ : state) {
        files = allocatedSizePass(threads);
        benchmark::DoNotOptimize(files);
    }
    reportCpu(state, cpuBefore);
    state.counters["workers"] = threads;
    state.counters["files"] = double(files);
}
BENCHMARK(BM_AllocatedSizePass)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return runTreeBenchmarks(argc, argv, tree, {}, [] {
        std::fprintf(stderr,
                     "tree: %lld files, %lld folders, %lld hidden, %lld in packages; scanned:", (long long)tree.files,
                     (long long)tree.folders, (long long)tree.hiddenEntries, (long long)tree.packageEntries);
        for (const FilePath& scanned : scannedFolders())
            std::fprintf(stderr, " %s", scanned.lastComponent().constData());
        std::fprintf(stderr, "\n");

        // Warm the cache for everyone.
        ChildProcess::runTool(findArguments());
        allocatedSizePass(0);
        scanner(0).scan([](const LargeFilesProgress&) {}, {});
    });
}
