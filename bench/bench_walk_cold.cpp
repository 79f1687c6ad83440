// The storage measurement's walk of a whole generated home folder
// (StorageBreakdownService::allocatedSize) with the page, dentry and inode
// caches dropped before every run, as on the first start after booting:
// at the default pool and at 8, 32 and 64 workers, beside a raw walk
// (getdents64 and statx, nothing else; RawTreeWalk) at 8, 32 and 64
// threads over the same tree in the same run. The same walks then run warm.
//
// Dropping the caches needs root (/proc/sys/vm/drop_caches); otherwise every
// figure is warm, and the program says so first. Each cold figure is a single
// walk: the benchmark repeats it (3 times by default, --benchmark_repetitions
// to change it) and reports the median. "peak MiB" is the peak memory of a
// child process that makes one walk (cold when caches can be dropped).
//
// The tree goes to $KUVRO_BENCH_DIR (default: the system's temporary folder;
// it must be on a disk for the cold figures to mean anything) and is removed
// at the end. It has about 300,000 files in 30,000 folders;
// KUVRO_BENCH_FOLDERS sets the number of folders (11 files each on average).

#include "ChildProcess.h"
#include "RawTreeWalk.h"
#include "TreeBenchmarks.h"
#include "TreeGenerator.h"

#include "measurement/StorageBreakdownService.h"
#include "platform/WalkPool.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <stop_token>
#include <thread>
#include <unistd.h>

namespace {

GeneratedTree tree;
bool canDropCaches = false;

// Writes back what is dirty, then drops the page cache, dentries and
// inodes. False when this process may not.
bool dropCaches()
{
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool dropped = ::write(fd, "3\n", 2) == 2;
    ::close(fd);
    return dropped;
}

StorageBreakdownService service(int threads)
{
    StorageBreakdownService::Options options;
    options.home = tree.root;
    options.threadCount = threads;
    return StorageBreakdownService(options);
}

// Arguments of every benchmark here: workers (0: the default pool), and
// whether the caches are dropped before each run.
int threadsOf(const benchmark::State& state)
{
    return int(state.range(0));
}

bool coldRun(const benchmark::State& state)
{
    return state.range(1) != 0 && canDropCaches;
}

// Runs `walk` once per iteration, after dropping the caches when the run is
// cold; the processor time of the walks alone goes to "CPU ms/run".
template <typename Walk>
void timeWalks(benchmark::State& state, Walk walk)
{
    double cpu = 0;
    for (auto _ : state) {
        if (coldRun(state)) {
            state.PauseTiming();
            dropCaches();
            state.ResumeTiming();
        }
        const double before = ChildProcess::processCpuSeconds();
        walk();
        cpu += ChildProcess::processCpuSeconds() - before;
    }
    state.counters["CPU ms/run"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["cold"] = coldRun(state) ? 1 : 0;
}

void reportFiles(benchmark::State& state, qint64 files, qint64 bytes)
{
    state.counters["files"] = double(files);
    state.counters["files/s"] = benchmark::Counter(double(files), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_StorageWalk(benchmark::State& state)
{
    const int threads = threadsOf(state);
    const StorageBreakdownService measuring = service(threads);
    qint64 bytes = 0;
    timeWalks(state, [&] {
        const auto walked = measuring.allocatedSize(tree.root);
        bytes = walked ? walked->bytes : -1;
        benchmark::DoNotOptimize(bytes);
    });
    reportFiles(state, tree.files, bytes);
    const bool cold = coldRun(state);
    state.counters["peak MiB"] = ChildProcess::mebibytes(ChildProcess::peakMemoryOf([threads, cold] {
        if (cold)
            dropCaches();
        service(threads).allocatedSize(tree.root);
    }));
    // What the forked process holds before it walks anything.
    state.counters["base MiB"] = ChildProcess::mebibytes(ChildProcess::peakMemoryOf({}));
}

void BM_RawWalk(benchmark::State& state)
{
    const int threads = threadsOf(state);
    RawTreeWalk::Totals totals;
    timeWalks(state, [&] {
        totals = RawTreeWalk::run(tree.root, threads);
        benchmark::DoNotOptimize(totals);
    });
    reportFiles(state, totals.files, totals.allocatedBytes);
}

// A stop requested 100 ms into the storage walk: "stop ms" is the time from
// the request until the walk has returned, its workers joined.
void BM_StopStorageWalk(benchmark::State& state)
{
    const StorageBreakdownService measuring = service(threadsOf(state));
    double stopSeconds = 0;
    timeWalks(state, [&] {
        std::stop_source stop;
        std::atomic<std::chrono::steady_clock::rep> requestedAt{0};
        std::jthread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            requestedAt.store(std::chrono::steady_clock::now().time_since_epoch().count());
            stop.request_stop();
        });
        const auto walked = measuring.allocatedSize(tree.root, stop.get_token());
        const auto returnedAt = std::chrono::steady_clock::now().time_since_epoch().count();
        stopper.join();
        if (walked)
            state.SkipWithError("the walk ended before the stop");
        stopSeconds += double(returnedAt - requestedAt.load()) * std::chrono::steady_clock::period::num
                       / std::chrono::steady_clock::period::den;
    });
    state.counters["stop ms"] = benchmark::Counter(stopSeconds * 1000, benchmark::Counter::kAvgIterations);
}

void coldAndWarm(benchmark::internal::Benchmark* benchmark, std::initializer_list<int> threadCounts)
{
    benchmark->ArgNames({"threads", "cold"})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark->Repetitions(3)->ReportAggregatesOnly(true)->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    for (int cold : {1, 0}) {
        for (int threads : threadCounts)
            benchmark->Args({threads, cold});
    }
}

BENCHMARK(BM_StorageWalk)->Apply([](benchmark::internal::Benchmark* b) { coldAndWarm(b, {0, 8, 32, 64}); });
BENCHMARK(BM_RawWalk)->Apply([](benchmark::internal::Benchmark* b) { coldAndWarm(b, {8, 32, 64}); });
BENCHMARK(BM_StopStorageWalk)
    ->ArgNames({"threads", "cold"})
    ->Args({0, 1})
    ->Args({64, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    TreeSpec spec;
    spec.folders = 27000;
    spec.averageFilesPerFolder = 11;
    return runTreeBenchmarks(argc, argv, tree, spec, [] {
        canDropCaches = ::geteuid() == 0 && dropCaches();
        const RawTreeWalk::Totals totals = RawTreeWalk::run(tree.root, 1);
        tree.files = totals.files;
        std::fprintf(stderr, "tree: %lld regular files, %lld folders (every entry, hidden and in packages too)\n",
                     (long long)totals.files, (long long)totals.folders);
        const WalkPool pool = WalkPool::forRoots({tree.root});
        std::fprintf(stderr, "default pool: %d cores, %s disk: %d workers, up to %d\n", pool.cores,
                     pool.rotational ? "rotational" : "solid-state", pool.threads(0), pool.largest());
        if (canDropCaches)
            std::fprintf(stderr, "cold: caches dropped before every run with cold:1\n");
        else
            std::fprintf(stderr, "WARM: caches cannot be dropped (needs root); every figure is for a warm cache\n");
    });
}
