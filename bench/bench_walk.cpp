// Walks of a generated home folder: the whole cleanup scan (four rules, no
// pauses), the directory walker alone, the walker reading every entry's
// facts, and `find` over the same folders beside each for scale. The
// large-files scan has its own program (bench_large_files).
// The tree is generated once per run into $KUVRO_BENCH_DIR (default: the
// system's temporary folder) and removed at the end. Figures are for a
// warm cache: the tree was just written.

#include "TreeBenchmarks.h"
#include "TreeGenerator.h"

#include "engine/safety/SafetyPolicy.h"
#include "engine/scan/HeavyFilesRule.h"
#include "engine/scan/OldDownloadsRule.h"
#include "engine/scan/OldInstallerRule.h"
#include "engine/scan/SafeCacheRule.h"
#include "engine/scan/ScanService.h"
#include "platform/DirectoryWalker.h"
#include "platform/SystemFileFacts.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QList>
#include <vector>

extern char** environ;

namespace {
GeneratedTree tree;

FilePath inTree(const char* relative)
{
    return tree.root.appending(relative);
}

// Visible entries below `folder`, package contents left out: what one rule walks.
qint64 entriesBelow(const FilePath& folder)
{
    qint64 entries = 0;
    DirectoryWalker::system()->walk(folder, {true, true},
                                    [&](const DirectoryEntry&) {
                                        ++entries;
                                        return DirectoryWalker::Step::proceed;
                                    },
                                    {});
    return entries;
}

double peakMemoryMegabytes()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void report(benchmark::State& state, qint64 entriesPerWalk)
{
    state.counters["entries"] = double(entriesPerWalk);
    state.counters["files/s"] =
        benchmark::Counter(double(entriesPerWalk), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak MB"] = peakMemoryMegabytes();
}

// `find -xdev` over `folders`, with the `tests` that follow, printing to
// /dev/null, once per iteration.
void runFind(benchmark::State& state, const QList<QByteArray>& folders, const QList<QByteArray>& tests = {})
{
    std::vector<char*> arguments = {const_cast<char*>("find")};
    for (const QByteArray& folder : folders)
        arguments.push_back(const_cast<char*>(folder.constData()));
    arguments.push_back(const_cast<char*>("-xdev"));
    for (const QByteArray& test : tests)
        arguments.push_back(const_cast<char*>(test.constData()));
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t child = 0;
        if (::posix_spawnp(&child, "find", &actions, nullptr, arguments.data(), environ) != 0) {
            state.SkipWithError("find could not be started");
            break;
        }
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

// The cleanup scan of the generated home: old installers, old downloads
// (Downloads), heavy files (Downloads, Desktop, Movies) and safe caches, with
// no pauses. "entries" counts every entry a rule visits: Downloads three
// times. With range(0) 1 the rules share their walks as a scan of the app
// builds them (Downloads listed once); with 0 each rule walks alone.
void BM_Scan(benchmark::State& state)
{
    const bool sharesWalks = state.range(0) != 0;
    const auto policy = std::make_shared<const SafetyPolicy>(tree.root);
    const auto walks = sharesWalks ? std::make_shared<SharedFolderWalks>() : nullptr;
    ScanEnvironment environment;
    environment.sharedWalks = walks;
    const QList<SafeCacheRule::CacheRoot> cacheRoots = SafeCacheRule::defaultCacheRoots(tree.root);
    const QList<std::shared_ptr<const ScanRule>> rules = {
        std::make_shared<const OldInstallerRule>(inTree("Downloads"), 7, policy, std::nullopt, environment),
        std::make_shared<const OldDownloadsRule>(inTree("Downloads"), 30, policy, std::nullopt, environment),
        std::make_shared<const HeavyFilesRule>(
            QList<FilePath>{inTree("Downloads"), inTree("Desktop"), inTree("Movies")},
            HeavyFilesRule::defaultMinSizeBytes, policy, environment),
        std::make_shared<const SafeCacheRule>(cacheRoots, policy),
    };
    const ScanService service(rules, walks, [](std::chrono::milliseconds, std::stop_token) {});
    qint64 cacheEntries = 0;
    for (const SafeCacheRule::CacheRoot& root : cacheRoots) {
        for (const QByteArray& name : root.allowlistedNames)
            cacheEntries += entriesBelow(root.directory.appending(QByteArrayView(name)));
    }
    const qint64 entries = 3 * entriesBelow(inTree("Downloads")) + entriesBelow(inTree("Desktop"))
                           + entriesBelow(inTree("Movies")) + cacheEntries;
    qsizetype found = 0;
    for (auto _ : state) {
        const ScanResult result = service.scan([](const ScanProgress&) {}, std::stop_token());
        found = result.items.size();
        benchmark::DoNotOptimize(found);
    }
    report(state, entries);
    state.counters["items"] = double(found);
}
BENCHMARK(BM_Scan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scan service when a rule offers every file it meets: range(0) empty
// files in one folder of a home of their own, each a heavy file (no
// minimum size) that the safety policy is asked about. The time per
// candidate is the policy's share of a scan that finds many items.
void BM_ScanManyCandidates(benchmark::State& state)
{
    const qint64 candidates = state.range(0);
    const std::optional<FilePath> home = TreeGenerator::makeScratchFolder();
    if (!home) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const FilePath folder = home->appending("Downloads");
    ::mkdir(folder.c_str(), 0755);
    for (qint64 i = 0; i < candidates; ++i) {
        const FilePath file = folder.appending(QByteArrayView(QByteArray("file-") + QByteArray::number(i) + ".bin"));
        ::close(::open(file.c_str(), O_CREAT | O_WRONLY, 0644));
    }
    const auto policy = std::make_shared<const SafetyPolicy>(*home);
    const ScanService service({std::make_shared<const HeavyFilesRule>(QList<FilePath>{folder}, 0, policy)},
                              [](std::chrono::milliseconds, std::stop_token) {});
    qsizetype found = 0;
    for (auto _ : state) {
        const ScanResult result = service.scan([](const ScanProgress&) {}, std::stop_token());
        found = result.items.size();
        benchmark::DoNotOptimize(found);
    }
    TreeGenerator::remove(*home);
    state.counters["items"] = double(found);
    state.counters["per item"] =
        benchmark::Counter(double(found), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScanManyCandidates)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// find over the folders the scan reads, each once.
void BM_FindScanFolders(benchmark::State& state)
{
    runFind(state, {inTree("Downloads").native(), inTree("Desktop").native(), inTree("Movies").native(),
                    inTree("Library/Caches").native()});
    qint64 entries = 0;
    for (const char* folder : {"Downloads", "Desktop", "Movies", "Library/Caches"})
        entries += entriesBelow(inTree(folder));
    report(state, entries);
}
BENCHMARK(BM_FindScanFolders)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole tree as the scan rules walk it: hidden entries and package
// contents skipped.
void BM_Walk(benchmark::State& state)
{
    const DirectoryWalker::Options options{true, true};
    qint64 entries = 0;
    for (auto _ : state) {
        entries = 0;
        DirectoryWalker::system()->walk(
            tree.root, options,
            [&](const DirectoryEntry&) {
                ++entries;
                return DirectoryWalker::Step::proceed;
            },
            [](const FilePath&, const PlatformError&) { return true; });
        benchmark::DoNotOptimize(entries);
    }
    report(state, entries);
}
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same walk reading the facts of every entry (one statx each).
void BM_WalkWithFacts(benchmark::State& state)
{
    const DirectoryWalker::Options options{true, true};
    const SystemFileFacts facts;
    qint64 entries = 0;
    for (auto _ : state) {
        entries = 0;
        qint64 bytes = 0;
        DirectoryWalker::system()->walk(
            tree.root, options,
            [&](const DirectoryEntry& entry) {
                ++entries;
                if (const auto read = facts.facts(entry))
                    bytes += read->allocatedSize.value_or(read->logicalSize);
                return DirectoryWalker::Step::proceed;
            },
            [](const FilePath&, const PlatformError&) { return true; });
        benchmark::DoNotOptimize(bytes);
    }
    report(state, entries);
}
BENCHMARK(BM_WalkWithFacts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole tree with find: what the system's own walker does with the same
// folders. Its entry count includes the hidden entries and package contents
// the walks above skip.
void BM_Find(benchmark::State& state)
{
    runFind(state, {tree.root.native()});
    report(state, tree.files + tree.folders + tree.hiddenEntries + tree.packageEntries + tree.symbolicLinks);
}
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond)->UseRealTime();
}

int main(int argc, char** argv)
{
    return runTreeBenchmarks(argc, argv, tree, {}, [] {
        std::fprintf(stderr, "tree: %lld files, %lld folders, %lld hidden, %lld in packages, %lld links\n",
                     (long long)tree.files, (long long)tree.folders, (long long)tree.hiddenEntries,
                     (long long)tree.packageEntries, (long long)tree.symbolicLinks);
    });
}
