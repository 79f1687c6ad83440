// One folder of 100,000 files against the same number of files spread over
// 100 folders of 1,000, walked by the parallel walk (every regular file
// stat'ed, as the large-files scan and the storage measurement do) with one
// worker and with one per hardware thread. The walk hands folders to its
// workers, so a single folder is read by one worker however many there are:
// the gap between the two trees with every worker is what splitting the
// reading of one folder could win at most. Warm cache (the files were just
// written); the trees go to $KUVRO_BENCH_DIR (default: the system's
// temporary folder) and are removed at the end.

#include "platform/ParallelTreeWalk.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int fileCount = 100'000;

std::unique_ptr<QTemporaryDir> trees;

FilePath flatTree()
{
    return FilePath(QFile::encodeName(trees->filePath(QStringLiteral("flat"))));
}

FilePath spreadTree()
{
    return FilePath(QFile::encodeName(trees->filePath(QStringLiteral("spread"))));
}

void makeFiles(const QByteArray& folder, int count)
{
    QDir().mkpath(QFile::decodeName(folder));
    for (int i = 0; i < count; ++i) {
        const QByteArray path = folder + "/file-" + QByteArray::number(i) + ".bin";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

void makeTrees()
{
    const char* base = std::getenv("KUVRO_BENCH_DIR");
    trees = std::make_unique<QTemporaryDir>(base ? QFile::decodeName(base) + QStringLiteral("/flat-XXXXXX")
                                                 : QDir::tempPath() + QStringLiteral("/flat-XXXXXX"));
    makeFiles(flatTree().native(), fileCount);
    for (int folder = 0; folder < 100; ++folder)
        makeFiles(spreadTree().native() + "/folder-" + QByteArray::number(folder), fileCount / 100);
}

class CountingVisitor final : public ParallelTreeWalk::Visitor {
public:
    void file(const ParallelTreeWalk::Folder&, QByteArrayView, qint64) override { ++files; }
    void folderError(const FilePath&, const PlatformError&) override {}
    qint64 files = 0;
};

// range(0): 0 the single folder, 1 the spread tree; range(1): workers (0: one per hardware thread).
void BM_WalkOneBigFolder(benchmark::State& state)
{
    const FilePath root = state.range(0) == 0 ? flatTree() : spreadTree();
    const int workers = state.range(1) == 0 ? ParallelTreeWalk::defaultThreadCount() : int(state.range(1));
    ParallelTreeWalk::Options options;
    options.factsMinimumBytes = 100'000'000;
    qint64 files = 0;
    for (auto _ : state) {
        std::vector<CountingVisitor> visitors(static_cast<size_t>(workers));
        std::vector<ParallelTreeWalk::Visitor*> pointers;
        for (CountingVisitor& visitor : visitors)
            pointers.push_back(&visitor);
        ParallelTreeWalk(options).run({root}, pointers);
        files = 0;
        for (const CountingVisitor& visitor : visitors)
            files += visitor.files;
    }
    if (files != fileCount)
        state.SkipWithError("not every file was walked");
    state.counters["files"] = double(files);
    state.counters["workers"] = workers;
    state.counters["files/s"] =
        benchmark::Counter(double(files) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(state.range(0) == 0 ? "one folder" : "100 folders");
}
BENCHMARK(BM_WalkOneBigFolder)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    makeTrees();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    trees.reset();
    return 0;
}
