/*
 * Walks small trees built in temporary folders and checks what the workers report: files and
 * sizes, facts, errors, the order of roots and the reaction to a stop. Each worker has a visitor
 * of its own, so most visitors record without a lock, and the records are read or merged once the
 * run has returned. Many tests repeat one tree with several worker counts or pool setups, because
 * the result must not depend on how the work was shared out. Open errors, disk waits and edited
 * facts are injected through the walk's options, which makes them repeatable on an ordinary disk.
 */
#include "platform/ParallelTreeWalk.h"

#include "platform/ThreadPriority.h"

#include "DataFile.h"
#include "OpenDescriptors.h"
#include "ScratchMount.h"
#include "TempDir.h"

#include <QDir>
#include <atomic>
#include <cerrno>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// Records what one worker was told.
class WorkerRecorder final : public ParallelTreeWalk::Visitor {
public:
    // The path is the key for both the size and the top-level index. A second report of the same
    // path overwrites the first entry, so a duplicate shows only in fileCount, which counts calls.
    void file(const ParallelTreeWalk::Folder& folder, QByteArrayView name, qint64 bytes) override
    {
        QByteArray path = folder.path + '/' + name.toByteArray();
        files[path] = bytes;
        topLevel[path] = folder.topLevel;
        ++fileCount;
    }
    void fileFacts(const ParallelTreeWalk::Folder& folder, QByteArrayView name, const FileFacts& read) override
    {
        facts.insert_or_assign(folder.entryPath(name).native(), read);
    }
    void folderError(const FilePath& path, const PlatformError& error) override { errors[path.native()] = error.code; }
    void checkpoint(qint64 items) override
    {
        // Calling an empty std::function throws, and recorders made by walk() have no callback
        // set.
        if (onCheckpoint)
            onCheckpoint(items);
    }

    std::map<QByteArray, qint64> files;
    std::map<QByteArray, int> topLevel;
    std::map<QByteArray, int> errors;
    std::map<QByteArray, FileFacts> facts;
    qint64 fileCount = 0;
    std::function<void(qint64)> onCheckpoint;
};

// The merged records of all workers of one walk, with folder indices already turned into paths so
// that two walks can be compared even if they numbered the folders differently.
struct Walked {
    std::map<QByteArray, qint64> files;
    std::map<QByteArray, QByteArray> topLevelOf; // file -> its folder below the root ("" for none)
    std::map<QByteArray, int> errors;
    std::map<QByteArray, FileFacts> facts;
    bool finished = false;
};

// Runs one walk with a recorder for each worker and merges the records. The recorders are read
// without a lock, which relies on run() returning only when its workers are done with them.
Walked walk(const QList<FilePath>& roots, int threads, ParallelTreeWalk::Options options = {})
{
    ParallelTreeWalk walker(std::move(options));
    std::vector<std::unique_ptr<WorkerRecorder>> recorders;
    std::vector<ParallelTreeWalk::Visitor*> visitors;
    for (int i = 0; i < threads; ++i) {
        // The visitor pointers stay valid while this vector grows, because the recorders live on
        // the heap and only their owners move.
        recorders.push_back(std::make_unique<WorkerRecorder>());
        visitors.push_back(recorders.back().get());
    }
    Walked walked;
    walked.finished = walker.run(roots, visitors);
    for (const auto& recorder : recorders) {
        // Inserting keeps the entry already there, so a file reported by two workers would appear
        // once in the merged map and not be noticed here.
        walked.files.insert(recorder->files.begin(), recorder->files.end());
        walked.errors.insert(recorder->errors.begin(), recorder->errors.end());
        walked.facts.insert(recorder->facts.begin(), recorder->facts.end());
        // A negative index marks a file lying directly in a root. Other indices refer to the
        // walker's own list, so they must be resolved before the walker goes out of scope; at()
        // throws on an index outside that list.
        for (const auto& [path, index] : recorder->topLevel)
            walked.topLevelOf[path] = index < 0 ? QByteArray() : walker.topLevelFolders().at(size_t(index)).native();
    }
    return walked;
}

// The ways a walk's workers can be set up: visitors, and what the options say.
struct Workers {
    const char* name;
    int visitors;
    // Without a pool, a worker runs for every visitor from the start.
    std::optional<WalkPool> pool;
    bool everyoneWaits = false; // the pool grows at every look

    // Replaces the pool in the options even when this setup has none. The short tick is set only
    // for the growing pool, so that it gets to look, and grow, within the brief walk of a small
    // tree.
    void apply(ParallelTreeWalk::Options& options) const
    {
        options.pool = pool;
        if (everyoneWaits) {
            options.poolTick = std::chrono::milliseconds(1);
            options.waitsOnDisk = [](int) { return true; };
        }
    }
};

// One worker; the default pool for this machine; the largest pool, all
// running from the start; a pool from one worker up that grows at every look.
std::vector<Workers> poolSizes(const QList<FilePath>& roots)
{
    // This setup depends on the machine, so it gets as many visitors as the pool may ever have
    // workers.
    const WalkPool machine = WalkPool::forRoots(roots);
    return {
        {"one worker", 1, std::nullopt},
        {"the default pool", machine.largest(), machine},
        {"the largest pool", WalkPool::mostThreads, std::nullopt},
        {"a growing pool", WalkPool::mostThreads, WalkPool{1, false}, true},
    };
}

int niceOfThisThread()
{
    errno = 0;
    // On Linux the nice value belongs to the thread, and PRIO_PROCESS accepts a thread id. The
    // process id would give the main thread's value instead of the caller's.
    return ::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)));
}

} // namespace

TEST(ParallelTreeWalk, ReportsEveryRegularFileWithItsAllocatedSizeAndItsFolderBelowTheRoot)
{
    TempDir dir;
    const QByteArray root = dir.makeDir("root");
    const QByteArray loose = DataFile::make(dir, "root/loose.bin", 5000);
    const QByteArray deep = DataFile::make(dir, "root/Tool.app/Contents/MacOS/tool", 9000);
    const QByteArray hidden = DataFile::make(dir, "root/.hidden/.cache", 100);
    const QByteArray empty = DataFile::make(dir, "root/Tool.app/empty", 0);
    // This file lies outside the root and can be reached only through the two links below. If
    // either were followed or reported as a file, the walk would return more than the four
    // expected entries.
    DataFile::make(dir, "outside/target.bin", 7000);
    ASSERT_EQ(::symlink(dir.file("outside").constData(), dir.file("root/folderLink").constData()), 0);
    ASSERT_EQ(::symlink(dir.file("outside/target.bin").constData(), dir.file("root/fileLink").constData()), 0);

    for (int threads : {1, 4}) {
        const Walked walked = walk({FilePath(root)}, threads);
        EXPECT_TRUE(walked.finished);
        const std::map<QByteArray, qint64> expected{
            {loose, DataFile::allocatedBytes(loose)},
            {deep, DataFile::allocatedBytes(deep)},
            {hidden, DataFile::allocatedBytes(hidden)},
            {empty, 0},
        };
        EXPECT_EQ(walked.files, expected) << threads << " workers";
        // Guards the comparison above against passing with zero on both sides.
        EXPECT_GT(walked.files.at(deep), 0);
        EXPECT_EQ(walked.topLevelOf.at(loose), QByteArray());
        // The file lies three folders further down, yet it is counted under the first folder below
        // the root.
        EXPECT_EQ(walked.topLevelOf.at(deep), root + "/Tool.app");
        EXPECT_EQ(walked.topLevelOf.at(hidden), root + "/.hidden");
        EXPECT_TRUE(walked.errors.empty());
    }
}

TEST(ParallelTreeWalk, FollowsARootThatIsALinkAndNamesFilesBelowTheRootAsGiven)
{
    TempDir dir;
    const QByteArray target = DataFile::make(dir, "real/sub/a.bin", 3000);
    const QByteArray link = dir.file("link");
    ASSERT_EQ(::symlink(dir.file("real").constData(), link.constData()), 0);

    // The trailing slash must not be doubled in the reported paths, and the link's name must not
    // be replaced by that of its target.
    const Walked walked = walk({FilePath(link + "/")}, 2);
    ASSERT_EQ(walked.files.size(), 1u);
    EXPECT_EQ(walked.files.begin()->first, link + "/sub/a.bin");
    EXPECT_EQ(walked.files.begin()->second, DataFile::allocatedBytes(target));
    EXPECT_EQ(walked.topLevelOf.begin()->second, link + "/sub");
}

TEST(ParallelTreeWalk, ReportsFoldersThatCannotBeOpenedAndGoesOn)
{
    TempDir dir;
    const QByteArray root = dir.makeDir("root");
    DataFile::make(dir, "root/locked/inner/secret.bin", 100);
    const QByteArray open = DataFile::make(dir, "root/open/file.bin", 100);
    const QByteArray locked = root + "/locked";

    for (int threads : {1, 3}) {
        ParallelTreeWalk::Options options;
        // A nonzero result makes opening that folder fail with this errno value. Taking away
        // permissions would not do, since they do not stop a test run as root.
        options.openFault = [&](const FilePath& path) { return path.native() == locked ? EACCES : 0; };
        const Walked walked = walk({FilePath(root)}, threads, options);
        EXPECT_TRUE(walked.finished);
        // Exactly one error is expected: nothing below the locked folder is reached, so its inner
        // folder gives no error of its own.
        EXPECT_EQ(walked.errors, (std::map<QByteArray, int>{{locked, EACCES}}));
        EXPECT_EQ(walked.files.size(), 1u);
        EXPECT_TRUE(walked.files.contains(open));
    }

    // A root that does not exist or is not a folder is an error of its own.
    const QByteArray file = DataFile::make(dir, "plain.bin", 10);
    const Walked missing = walk({FilePath(dir.file("missing")), FilePath(file)}, 2);
    EXPECT_EQ(missing.errors, (std::map<QByteArray, int>{{dir.file("missing"), ENOENT}, {file, ENOTDIR}}));
}

TEST(ParallelTreeWalk, StopsBeforeTheNextEntryOnceAStopIsRequested)
{
    TempDir dir;
    for (int i = 0; i < 3000; ++i)
        dir.makeFile("root/f" + QByteArray::number(i));
    // Compared with the count after all the walks, to show that stopped walks close their folders
    // too.
    const int descriptorsBefore = openDescriptors();

    std::vector<Workers> setups = poolSizes({FilePath(dir.file("root"))});
    setups.push_back({"four workers", 4, std::nullopt});
    for (const Workers& setup : setups) {
        std::stop_source stop;
        ParallelTreeWalk::Options options;
        setup.apply(options);
        ParallelTreeWalk walker(options);
        std::vector<std::unique_ptr<WorkerRecorder>> recorders;
        std::vector<ParallelTreeWalk::Visitor*> visitors;
        for (int i = 0; i < setup.visitors; ++i) {
            recorders.push_back(std::make_unique<WorkerRecorder>());
            WorkerRecorder* recorder = recorders.back().get();
            // The first checkpoint requests the stop. It comes at the 500th entry, before that
            // entry is reported as a file, which leaves the 499 files counted below.
            recorder->onCheckpoint = [&](qint64) { stop.request_stop(); };
            visitors.push_back(recorder);
        }
        EXPECT_FALSE(walker.run({FilePath(dir.file("root"))}, visitors, stop.get_token()));
        qint64 files = 0;
        for (const auto& recorder : recorders)
            files += recorder->fileCount;
        // One folder is read by one worker: it stops at its 500th entry.
        EXPECT_EQ(files, 499) << setup.name;
    }
    EXPECT_EQ(openDescriptors(), descriptorsBefore);
}

TEST(ParallelTreeWalk, GivesTheSameFilesWithAnyNumberOfWorkersAndClosesEveryFolder)
{
    TempDir dir;
    // Wide and deep: many folders wait at once, which exercises the shared
    // descriptors and stealing between workers.
    for (int a = 0; a < 40; ++a)
        for (int b = 0; b < 10; ++b)
            dir.makeFile("root/a" + QByteArray::number(a) + "/b" + QByteArray::number(b) + "/c/file", 0);
    QByteArray deep = "root/deep";
    for (int level = 0; level < 60; ++level)
        deep += "/d" + QByteArray::number(level);
    dir.makeFile(deep + "/bottom", 0);
    const int descriptorsBefore = openDescriptors();

    // This walk by a single worker is the reference for all the others. Its own count is checked
    // first: 40 times 10 files plus the one at the bottom of the deep chain make 401.
    const Walked one = walk({FilePath(dir.file("root"))}, 1);
    EXPECT_EQ(one.files.size(), 401u);
    std::vector<Workers> setups = poolSizes({FilePath(dir.file("root"))});
    setups.push_back({"two workers", 2, std::nullopt});
    setups.push_back({"eight workers", 8, std::nullopt});
    for (const Workers& setup : setups) {
        // Both limits are far below the 41 folders lying directly in the root, so the walk has to
        // cope with many waiting folders that it may not hold.
        for (int held : {0, 2}) {
            ParallelTreeWalk::Options options;
            options.maxHeldFolders = held;
            setup.apply(options);
            const Walked many = walk({FilePath(dir.file("root"))}, setup.visitors, options);
            EXPECT_TRUE(many.finished);
            EXPECT_EQ(many.files, one.files) << setup.name << ", " << held << " held";
            EXPECT_EQ(many.topLevelOf, one.topLevelOf) << setup.name;
        }
    }
    EXPECT_EQ(openDescriptors(), descriptorsBefore);
}

TEST(ParallelTreeWalk, SkipsHiddenNamesAndPackageContentsOnlyWhenAsked)
{
    TempDir dir;
    const QByteArray root = dir.makeDir("root");
    const QByteArray plain = DataFile::make(dir, "root/sub/plain.bin", 100);
    const QByteArray hiddenFile = DataFile::make(dir, "root/sub/.hidden.bin", 100);
    const QByteArray inHidden = DataFile::make(dir, "root/.cache/inside.bin", 100);
    const QByteArray inPackage = DataFile::make(dir, "root/Tool.app/Contents/tool", 100);
    // The upper-case ending checks that package names are matched without regard to case.
    const QByteArray inUpperPackage = DataFile::make(dir, "root/Notes.RTFD/text.rtf", 100);
    // Only folders are packages: a file with a package name is a file.
    const QByteArray packageNamedFile = DataFile::make(dir, "root/archive.pkg", 100);
    // A dot inside a name makes the folder neither hidden nor a package, so this file is expected
    // in every case.
    const QByteArray dottedFolder = DataFile::make(dir, "root/v1.2/file", 100);

    const QByteArray every[] = {plain, hiddenFile, inHidden, inPackage, inUpperPackage, packageNamedFile, dottedFolder};
    struct Case {
        bool hidden;
        bool packages;
        // The files that must be missing from the walk. A file with a plain name belongs here too
        // if a folder above it is skipped, as with the one in .cache.
        std::set<QByteArray> unseen;
    };
    const Case cases[] = {
        {false, false, {}},
        {true, false, {hiddenFile, inHidden}},
        {false, true, {inPackage, inUpperPackage}},
        {true, true, {hiddenFile, inHidden, inPackage, inUpperPackage}},
    };
    for (const Case& test : cases) {
        for (int threads : {1, 4}) {
            ParallelTreeWalk::Options options;
            options.skipsHiddenNames = test.hidden;
            options.skipsPackageFolders = test.packages;
            const Walked walked = walk({FilePath(root)}, threads, options);
            // The expected set is the full list without the unseen files. With both options on,
            // four of the seven drop out and leave the plain file, the one named like a package
            // and the one in the dotted folder.
            std::set<QByteArray> expected;
            for (const QByteArray& path : every) {
                if (!test.unseen.contains(path))
                    expected.insert(path);
            }
            std::set<QByteArray> seen;
            for (const auto& [path, bytes] : walked.files)
                seen.insert(path);
            EXPECT_EQ(seen, expected) << test.hidden << test.packages << ", " << threads << " workers";
        }
    }
    // A root is walked whatever its name.
    const QByteArray hiddenRoot = DataFile::make(dir, ".root.app/file", 100);
    ParallelTreeWalk::Options options;
    options.skipsHiddenNames = true;
    options.skipsPackageFolders = true;
    EXPECT_EQ(walk({FilePath(dir.file(".root.app"))}, 2, options).files.size(), 1u);
    EXPECT_TRUE(walk({FilePath(dir.file(".root.app"))}, 2, options).files.contains(hiddenRoot));
}

TEST(ParallelTreeWalk, HandsOverTheFactsOfFilesFromTheMinimumSizeOn)
{
    TempDir dir;
    const QByteArray root = dir.makeDir("root");
    const QByteArray small = DataFile::make(dir, "root/small.bin", 1000);
    const QByteArray large = DataFile::make(dir, "root/deep/er/large.bin", 40000);
    const QByteArray sparse = dir.makeFile("root/sparse.img", 50000); // large logically, nothing allocated
    ASSERT_EQ(::symlink(large.constData(), dir.file("root/link.bin").constData()), 0);
    const qint64 largeAllocated = DataFile::allocatedBytes(large);
    // The next two checks secure what the test builds on: the large file must reach the minimum by
    // its allocated size and the sparse one must not. On a file system that allocates otherwise,
    // the test ends here instead of misleading later.
    ASSERT_GE(largeAllocated, 40000);
    ASSERT_LT(DataFile::allocatedBytes(sparse), 40000);

    for (int threads : {1, 4}) {
        ParallelTreeWalk::Options options;
        // The allocated size is what counts. With blocks of 4096 bytes the large file takes ten,
        // 40960 bytes, and passes, while the sparse file fails despite its logical 50000.
        options.factsMinimumBytes = 40000;
        const Walked walked = walk({FilePath(root)}, threads, options);
        // Every file is still reported with its allocated size.
        EXPECT_EQ(walked.files.size(), 3u);
        ASSERT_EQ(walked.facts.size(), 1u) << threads << " workers";
        const FileFacts& facts = walked.facts.at(large);
        EXPECT_EQ(facts.logicalSize, 40000);
        EXPECT_EQ(facts.allocatedSize, largeAllocated);
        EXPECT_TRUE(facts.isRegularFile);
        EXPECT_FALSE(facts.isSymbolicLink);
        struct stat status {};
        ASSERT_EQ(::stat(large.constData(), &status), 0);
        ASSERT_TRUE(facts.modifiedAt.has_value());
        EXPECT_EQ(facts.modifiedAt->toSecsSinceEpoch(), qint64(status.st_mtim.tv_sec));
        ASSERT_TRUE(facts.addedAt.has_value());
        // The time added is compared with the inode's change time, in whole seconds like the
        // modification time above.
        EXPECT_EQ(facts.addedAt->toSecsSinceEpoch(), qint64(status.st_ctim.tv_sec));
        EXPECT_FALSE(facts.createdAt.has_value()) << "the walk asks for no birth time";
    }

    // Without an allocated size, the logical size is judged; a minimum of 0
    // takes every regular file; no minimum, none.
    ParallelTreeWalk::Options edited;
    edited.factsMinimumBytes = 40000;
    // Only the sparse file loses its allocated size. It is then judged by its logical 50000 bytes,
    // which is above 40000, so two files hand over facts instead of one.
    edited.factsEdit = [&](const FilePath& path, FileFacts& facts) {
        if (path.native() == sparse)
            facts.allocatedSize.reset();
    };
    const Walked judgedByLogical = walk({FilePath(root)}, 2, edited);
    EXPECT_EQ(judgedByLogical.facts.size(), 2u);
    EXPECT_TRUE(judgedByLogical.facts.contains(sparse));
    ParallelTreeWalk::Options everything;
    everything.factsMinimumBytes = 0;
    // The three are the small, the large and the sparse file; the link is not a regular file and
    // stays out even with a minimum of 0.
    EXPECT_EQ(walk({FilePath(root)}, 2, everything).facts.size(), 3u);
    EXPECT_TRUE(walk({FilePath(root)}, 2).facts.empty());
}

TEST(ParallelTreeWalk, StartsRootsInTheOrderGivenAndOneWorkerFinishesEachBeforeTheNext)
{
    // Records, in order, the roots started and the root of every file.
    class Sequence final : public ParallelTreeWalk::Visitor {
    public:
        // Starts are recorded as negative numbers to keep them apart from the root indices of
        // files: root 0 becomes -1, root 3 becomes -4.
        void rootStarted(int root) override { events.push_back(-1 - root); }
        void file(const ParallelTreeWalk::Folder& folder, QByteArrayView, qint64) override
        {
            events.push_back(folder.root);
        }
        void folderError(const FilePath&, const PlatformError&) override {}
        std::vector<int> events;
    };
    TempDir dir;
    QList<FilePath> roots;
    // The names are out of alphabetical order, so that the order given differs from a sorted one.
    for (const char* name : {"c", "a", "b"}) {
        for (int i = 0; i < 3; ++i)
            dir.makeFile(QByteArray(name) + "/sub" + QByteArray::number(i) + "/file");
        roots.append(FilePath(dir.file(name)));
    }
    // A root that does not exist is still announced as started, hence the -4 that ends the
    // sequence with no file after it.
    roots.append(FilePath(dir.file("missing")));

    Sequence one;
    ParallelTreeWalk walker;
    ASSERT_TRUE(walker.run(roots, {&one}));
    EXPECT_EQ(one.events, (std::vector<int>{-1, 0, 0, 0, -2, 1, 1, 1, -3, 2, 2, 2, -4}));

    // Several workers start every root once.
    std::vector<std::unique_ptr<Sequence>> workers;
    std::vector<ParallelTreeWalk::Visitor*> visitors;
    for (int i = 0; i < 3; ++i) {
        workers.push_back(std::make_unique<Sequence>());
        visitors.push_back(workers.back().get());
    }
    // The same walker runs a second time, so nothing left from the first run may change what is
    // started now.
    ASSERT_TRUE(walker.run(roots, visitors));
    // A multiset keeps repeated values, so a root started by two workers would show as a second
    // entry.
    std::multiset<int> started;
    for (const auto& worker : workers) {
        for (int event : worker->events) {
            if (event < 0)
                started.insert(event);
        }
    }
    EXPECT_EQ(started, (std::multiset<int>{-1, -2, -3, -4}));
}

TEST(ParallelTreeWalk, RunsMoreWorkersWhileWorkersWaitOnTheDiskAndRestsThemWhenTheWaitingStops)
{
    // Every file takes a millisecond, as if its facts came from a slow disk.
    class SlowRecorder final : public ParallelTreeWalk::Visitor {
    public:
        SlowRecorder(std::function<void(int worker)> onFile, int worker)
            : fileCallback(std::move(onFile)), workerIndex(worker)
        {
        }
        void file(const ParallelTreeWalk::Folder&, QByteArrayView, qint64) override
        {
            // This runs on the worker's own thread, so the value read is that worker's priority.
            // The set needs no lock, as only this worker fills it and it is read after the walk
            // has ended.
            niceSeen.insert(niceOfThisThread());
            // The sleep comes before the callback, which takes the shared lock. Sleeping under
            // that lock would make the workers take turns and hide any gain from a larger pool.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            fileCallback(workerIndex);
        }
        void folderError(const FilePath&, const PlatformError&) override {}
        std::set<int> niceSeen;

    private:
        std::function<void(int)> fileCallback;
        int workerIndex;
    };
    // Far more files than the test needs, so a watcher that a busy machine
    // schedules late still finds work to size the pool for.
    constexpr int folderCount = 100;
    constexpr int filesPerFolder = 40;
    constexpr int fileCount = folderCount * filesPerFolder;
    TempDir dir;
    for (int folder = 0; folder < folderCount; ++folder)
        for (int file = 0; file < filesPerFolder; ++file)
            dir.makeFile("root/d" + QByteArray::number(folder) + "/f" + QByteArray::number(file));

    // Everyone waits on the disk until a second worker has reported a file
    // (the pool grew), then no one; the walk is stopped once a long run of
    // files came from the first worker alone (the others rest). Both are told
    // by what the workers did, not by the time it took them.
    constexpr int restedRun = 100;
    // Atomic because the question about waiting may be asked on another thread than the one that
    // changes the answer.
    std::atomic<bool> waiting{true};
    std::atomic<int> largestAsked{-1};
    std::stop_source stop;
    // Guards the records below, which all workers change through onFile. They are read without it
    // only after the walking thread has been joined.
    std::mutex mutex;
    std::vector<int> workerOf(fileCount, -1); // by the order files were reported
    int reported = 0;
    int calmFrom = -1;
    int stopAt = -1;
    int firstWorkerRun = 0;
    // Numbers the files in the order they are reported and drives the test. If worker 1 reports
    // file 12, calmFrom becomes 12 and the waiting ends. If files 30 to 129 then all come from
    // worker 0, its run reaches 100, stopAt becomes 129 and the stop is requested.
    const auto onFile = [&](int worker) {
        std::lock_guard lock(mutex);
        const int sequence = reported++;
        workerOf[size_t(sequence)] = worker;
        if (calmFrom < 0 && worker != 0) {
            calmFrom = sequence;
            waiting = false;
        }
        // Nothing is counted before the pool has grown, or the first worker's lone start would
        // pass for the others resting. After the stop, files are still recorded but no longer
        // change the outcome.
        if (calmFrom < 0 || stopAt >= 0)
            return;
        // One file from another worker starts the count anew, so only an unbroken run counts as
        // the others resting.
        firstWorkerRun = worker == 0 ? firstWorkerRun + 1 : 0;
        if (firstWorkerRun == restedRun) {
            stopAt = sequence;
            stop.request_stop();
        }
    };
    ParallelTreeWalk::Options options;
    options.pool = WalkPool{1, false};
    // Tick and calm last only a few milliseconds, so the pool can grow and shrink long before the
    // 4000 files run out.
    options.poolTick = std::chrono::milliseconds(1);
    options.poolCalm = std::chrono::milliseconds(5);
    options.waitsOnDisk = [&](int worker) {
        largestAsked = std::max(largestAsked.load(), worker);
        return waiting.load();
    };
    constexpr int visitorCount = 6;
    std::vector<std::unique_ptr<SlowRecorder>> recorders;
    std::vector<ParallelTreeWalk::Visitor*> visitors;
    for (int i = 0; i < visitorCount; ++i) {
        recorders.push_back(std::make_unique<SlowRecorder>(onFile, i));
        visitors.push_back(recorders.back().get());
    }

    // Walked from a thread a step below normal priority, as the services do.
    bool finished = true;
    int callerNice = 0;
    // The lowered priority would stay with the thread that sets it, so a separate one is used and
    // the test's own thread keeps its priority. Joining it also makes the plain variables it wrote
    // readable here.
    std::thread([&] {
        ThreadPriority::setUserInitiated();
        callerNice = niceOfThisThread();
        ParallelTreeWalk walker(options);
        finished = walker.run({FilePath(dir.file("root"))}, visitors, stop.get_token());
    }).join();

    ASSERT_GE(calmFrom, 0) << "the pool grew while workers waited";
    ASSERT_GE(stopAt, 0) << "the others rest once the waiting stopped";
    EXPECT_FALSE(finished);
    // With a stop at file 129 and six workers, files 130 to 135 may still come in, one for each
    // worker. From 136 on the slots must hold their initial -1.
    for (int sequence = stopAt + visitorCount + 1; sequence < fileCount; ++sequence) {
        // After the stop, each worker finishes at most the file it was in.
        EXPECT_EQ(workerOf[size_t(sequence)], -1) << sequence;
    }
    // The question is asked by worker index, so with six visitors the highest allowed is 5.
    EXPECT_LT(largestAsked.load(), visitorCount);
    // Workers the walk started keep the caller's priority.
    EXPECT_GE(callerNice, 5);
    // A worker that never got a file has an empty set and passes without a check.
    for (const auto& recorder : recorders) {
        for (int nice : recorder->niceSeen)
            EXPECT_EQ(nice, callerNice);
    }
}

TEST(ParallelTreeWalk, AFolderRemovedAfterItWasListedIsPassedOverQuietly)
{
    // With one worker a folder is listed whole before its subfolders are read.
    class Remover final : public ParallelTreeWalk::Visitor {
    public:
        explicit Remover(const TempDir& where) : dir(where) {}
        void file(const ParallelTreeWalk::Folder& folder, QByteArrayView name, qint64) override
        {
            files.insert(folder.entryPath(name).native());
            // The folder is removed while its parent is still being listed, so the walk may
            // already have noted it and finds it gone when its turn comes. The file inside goes
            // first, because rmdir removes only empty folders.
            if (name == QByteArrayView("trigger.bin")) {
                ::unlink(dir.file("root/going/inside.bin").constData());
                ::rmdir(dir.file("root/going").constData());
            }
        }
        void folderError(const FilePath& path, const PlatformError& error) override
        {
            errors[path.native()] = error.code;
        }
        // Refers to the test's folder, which is declared before the visitor and so outlives it.
        const TempDir& dir;
        std::set<QByteArray> files;
        std::map<QByteArray, int> errors;
    };
    TempDir dir;
    const QByteArray trigger = DataFile::make(dir, "root/trigger.bin", 10);
    DataFile::make(dir, "root/going/inside.bin", 10);
    const QByteArray staying = DataFile::make(dir, "root/staying/inside.bin", 10);

    Remover remover(dir);
    ParallelTreeWalk walker;
    EXPECT_TRUE(walker.run({FilePath(dir.file("root"))}, {&remover}));
    EXPECT_EQ(remover.files, (std::set<QByteArray>{trigger, staying}));
    // Unlike a missing root, which is reported with ENOENT, a folder below a root that vanished
    // during the walk leaves no error.
    EXPECT_TRUE(remover.errors.empty());
}

TEST(ParallelTreeWalk, DoesNotEnterAnotherFileSystem)
{
    TempDir dir;
    const QByteArray local = DataFile::make(dir, "root/local/file.bin", 100);
    const QByteArray mountPoint = dir.makeDir("root/mounted");
    // The mount has to be in place before the remote file is made. Otherwise that file would land
    // on the local file system and the walk would rightly report it.
    const ScratchMount mount(mountPoint);
    if (!mount.mounted())
        GTEST_SKIP() << "cannot mount a file system here (needs root)";
    DataFile::make(dir, "root/mounted/remote.bin", 100);

    for (int threads : {1, 4}) {
        // The mounted folder is left out without an error, so a caller cannot learn from the
        // errors that something was passed over.
        const Walked walked = walk({FilePath(dir.file("root"))}, threads);
        EXPECT_EQ(walked.files, (std::map<QByteArray, qint64>{{local, DataFile::allocatedBytes(local)}}));
        EXPECT_TRUE(walked.errors.empty());
    }
    // A root on another file system is walked: the rule is about what lies below a root.
    const Walked fromTheMount = walk({FilePath(mountPoint)}, 2);
    EXPECT_EQ(fromTheMount.files.size(), 1u);
}
