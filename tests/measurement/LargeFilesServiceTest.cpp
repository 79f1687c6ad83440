/*
 * Runs the large file scan over real temporary folders while substituting the sizes it reads, so
 * that no test has to write large files. FakeSizes hooks into the service through the factsEdit
 * option, replaces the sizes of known paths and counts reads; run() starts a scan and gathers its
 * result and progress reports. Several tests repeat the same scan with different worker counts,
 * because the files found and their order must not depend on threading. Others drive time with a
 * manual clock, request a stop from inside a file read, or inject errors on opening a folder.
 */
#include "measurement/LargeFilesService.h"
#include "platform/ManualClock.h"
#include "platform/ParallelTreeWalk.h"
#include "DataFile.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <unistd.h>

namespace {

// A scan that was stopped leaves result empty, which differs from a finished scan that found
// nothing: that one has a result with an empty file list. The reports are kept in the order they
// were delivered.
struct Scan {
    std::optional<LargeFilesResult> result;
    std::vector<LargeFilesProgress> reports;
};

Scan run(const LargeFilesService& service, std::stop_token stop = {})
{
    Scan scan;
    // The callback appends to the vector without a lock, so it relies on reports being delivered
    // one at a time, even when many workers walk.
    scan.result = service.scan([&](const LargeFilesProgress& report) { scan.reports.push_back(report); }, stop);
    return scan;
}

QStringList names(const QList<LargeFile>& files)
{
    QStringList out;
    for (const LargeFile& file : files)
        out << file.name;
    return out;
}

// Sizes in these tests are written relative to the service's own threshold, so they stay just
// above or below it if the default changes.
constexpr qint64 minimum = LargeFilesService::defaultMinimumBytes;

// Any sizes for the files of a test, whatever they hold, and a count of the
// files whose facts were read. Safe to use from several workers.
class FakeSizes {
public:
    // Gives the file at `path` these sizes.
    void set(const QByteArray& path, qint64 logical, std::optional<qint64> allocated)
    {
        // This write takes no lock. The tests fill the map before they start the scan whose
        // workers read it, and that order has to be kept.
        sizeByPath[path] = {logical, allocated};
    }
    // Called on every read, under the lock (to move a clock, or stop a scan).
    std::function<void(const FilePath&)> onRead;

    int reads() const
    {
        std::lock_guard lock(mutex);
        return readCount;
    }

    std::function<void(const FilePath&, FileFacts&)> edit()
    {
        // The returned function holds a pointer to this object, which must outlive every scan that
        // uses it. Reads are counted even for paths without a set size; those keep the facts read
        // from the disk.
        return [this](const FilePath& path, FileFacts& facts) {
            std::lock_guard lock(mutex);
            ++readCount;
            // The hook runs with the mutex held, so calls to it never overlap and it needs no lock
            // of its own. It must not call reads(), which would lock the same non-recursive mutex
            // again.
            if (onRead)
                onRead(path);
            const auto sizes = sizeByPath.find(path.native());
            if (sizes != sizeByPath.end()) {
                facts.logicalSize = sizes->second.first;
                facts.allocatedSize = sizes->second.second;
            }
        };
    }

private:
    std::map<QByteArray, std::pair<qint64, std::optional<qint64>>> sizeByPath;
    mutable std::mutex mutex;
    int readCount = 0;
};

const int allCores = ParallelTreeWalk::defaultThreadCount();
// threadCount 0: the default pool, which may grow to this many.
constexpr int defaultPool = 0;
// The default pool is requested with 0, which says nothing about its real size. This is the upper
// bound to compare against when a test limits work per worker.
const int defaultPoolMost = WalkPool{allCores, false}.largest();

} // namespace

TEST(LargeFilesService, FindsFilesByAllocatedSizeLargestFirstThenByPath)
{
    TempDir home;
    home.makeFile("Downloads/exact.iso");
    home.makeFile("Downloads/short.zip");
    home.makeFile("Downloads/sparse.img");
    home.makeFile("Downloads/unknown-allocation.mov");
    home.makeFile("Downloads/sub/deeper/film.mkv");
    home.makeFile("Music/same-size.bin");
    home.makeFile("Downloads/.stash/hidden.bin");
    home.makeFile("Downloads/.hidden-large.bin");
    home.makeFile(".Trash/trashed.bin");
    home.makeFile("Downloads/Tool.app/Contents/payload.bin");
    home.makeFile("Downloads/Library.bundle/inner.bin");
    ASSERT_EQ(::symlink(home.file("Downloads/exact.iso").constData(), home.file("Music/link.iso").constData()), 0);

    FakeSizes sizes;
    sizes.set(home.file("Downloads/exact.iso"), minimum, minimum);
    // One byte below the threshold is left out, while exact.iso at exactly the threshold is found:
    // the limit is inclusive.
    sizes.set(home.file("Downloads/short.zip"), minimum, minimum - 1);
    // A large logical size with almost nothing allocated is not large.
    sizes.set(home.file("Downloads/sparse.img"), 5 * minimum, 4096);
    // Without an allocated size the logical size decides.
    sizes.set(home.file("Downloads/unknown-allocation.mov"), 3 * minimum, std::nullopt);
    sizes.set(home.file("Downloads/sub/deeper/film.mkv"), 2 * minimum, 2 * minimum);
    sizes.set(home.file("Music/same-size.bin"), minimum, minimum);
    // At nine times the threshold these files would head the result, so if the walk entered a
    // hidden folder, the Trash or a package, the list comparison below would fail at its first
    // entry.
    for (const char* unseen : {"Downloads/.stash/hidden.bin", "Downloads/.hidden-large.bin", ".Trash/trashed.bin",
                               "Downloads/Tool.app/Contents/payload.bin", "Downloads/Library.bundle/inner.bin"})
        sizes.set(home.file(unseen), 9 * minimum, 9 * minimum);
    for (int threads : {1, allCores, defaultPool, WalkPool::mostThreads}) {
        // Music is walked first, yet of two equal sizes the smaller path leads.
        const LargeFilesService service(
            {{FilePath(home.file("Music")), FilePath(home.file("Downloads")), FilePath(home.file("Missing"))}}, minimum,
            {.threadCount = threads, .factsEdit = sizes.edit()});
        const Scan scan = run(service);
        ASSERT_TRUE(scan.result.has_value());
        // The sizes are 3, 2, 1 and 1 times the threshold. The last two tie, and
        // "Downloads/exact.iso" sorts before "Music/same-size.bin" by path.
        EXPECT_EQ(names(scan.result->files),
                  QStringList({"unknown-allocation.mov", "film.mkv", "exact.iso", "same-size.bin"}))
            << threads << " workers";
        // The location "Missing" was never created. It adds no files and is not counted as
        // unreadable either.
        EXPECT_EQ(scan.result->unreadableFolders, 0);
        const LargeFile& film = scan.result->files[1];
        EXPECT_EQ(film.id_, FilePath(home.file("Downloads/sub/deeper/film.mkv")));
        EXPECT_EQ(film.kind, LargeFileKind::video);
        EXPECT_TRUE(film.modifiedAt.has_value());
        EXPECT_EQ(scan.result->files[0].sizeBytes, 3 * minimum);
        EXPECT_EQ(scan.result->files[2].kind, LargeFileKind::diskImage);
    }
}

TEST(LargeFilesService, ReportsEachFolderStartThenFindsEvery200Milliseconds)
{
    TempDir home;
    FakeSizes sizes;
    for (int i = 0; i < 10; ++i)
        sizes.set(home.makeFile("Downloads/big" + QByteArray::number(i)), minimum + i, minimum + i);
    sizes.set(home.makeFile("Movies/clip.mov"), minimum, minimum);
    ManualClock clock;
    // Time moves only when a file is read, so the schedule follows from the number of reads. With
    // one worker the finds in Downloads fall at 50, 100, up to 500 ms: the first is reported at
    // 50, the fifth at 250 and the ninth at 450. The tenth comes only 50 ms later and is not
    // reported by itself.
    sizes.onRead = [&](const FilePath&) { clock.advanceMilliseconds(50); }; // each file read takes 50 ms
    home.makeDir("Empty");

    const LargeFilesService service(
        {{FilePath(home.file("Downloads")), FilePath(home.file("Empty")), FilePath(home.file("Movies"))}}, minimum,
        {.threadCount = 1, .clock = &clock, .factsEdit = sizes.edit()});
    const Scan scan = run(service);
    ASSERT_TRUE(scan.result.has_value());

    std::vector<qsizetype> counts;
    std::vector<QByteArray> folders;
    for (const LargeFilesProgress& report : scan.reports) {
        counts.push_back(report.foundCount);
        folders.push_back(report.location.lastComponent());
    }
    // Downloads: start, the first find at once, then the 5th and 9th (200 ms
    // apart); Empty: its start with the totals so far; Movies: start, first find.
    EXPECT_EQ(counts, (std::vector<qsizetype>{0, 1, 5, 9, 10, 10, 11}));
    EXPECT_EQ(folders, (std::vector<QByteArray>{"Downloads", "Downloads", "Downloads", "Downloads", "Empty", "Movies",
                                                "Movies"}));
    // The report at index 4 is the start of Empty, after all ten files of Downloads. Their sizes
    // are the threshold plus 0 to 9, and 0 + 1 + ... + 9 = 45. Byte totals of earlier reports
    // depend on the order in which the directory lists its files, so they are not compared.
    EXPECT_EQ(scan.reports[4].foundBytes, 10 * minimum + 45);
    // Eleven reads of 50 ms each make 550 ms; the empty folder adds no time.
    EXPECT_DOUBLE_EQ(scan.result->duration, 0.55);
}

TEST(LargeFilesService, StopsWithinOneEntryPerWorker)
{
    TempDir home;
    // The files are spread over 40 folders with 25 in each, which gives a pool of several workers
    // folders to share.
    for (int i = 0; i < 1000; ++i)
        home.makeFile("Downloads/d" + QByteArray::number(i % 40) + "/f" + QByteArray::number(i));
    for (int i = 0; i < 499; ++i)
        home.makeFile("Desktop/f" + QByteArray::number(i));
    home.makeDir("Documents");

    for (int threads : {1, allCores, defaultPool, WalkPool::mostThreads}) {
        // Stopped at the first file read, each worker reads at most one more.
        std::stop_source stop;
        // A new counter for each pass, as the limit below applies to a single scan. The stop
        // source is renewed too, because a requested stop cannot be taken back.
        FakeSizes sizes;
        sizes.onRead = [&](const FilePath&) { stop.request_stop(); };
        const LargeFilesService service({{FilePath(home.file("Downloads"))}}, 0,
                                        {.threadCount = threads, .factsEdit = sizes.edit()});
        const Scan scan = run(service, stop.get_token());
        EXPECT_FALSE(scan.result.has_value());
        // Without this lower bound, a scan that ended before reading anything would pass the test
        // as well.
        EXPECT_GE(sizes.reads(), 1);
        // A worker that was already waiting for the lock when the stop came may still finish its
        // read, hence one read per worker. For the default pool, threads is 0 and would allow no
        // read at all, so the largest size of that pool is used.
        EXPECT_LE(sizes.reads(), threads == defaultPool ? defaultPoolMost : threads) << threads << " workers";
    }
    {
        // The stop ends the folder's walk and the scan: the next folder is
        // never reported.
        std::stop_source stop;
        FakeSizes sizes;
        sizes.onRead = [&](const FilePath&) { stop.request_stop(); };
        const LargeFilesService service({{FilePath(home.file("Desktop")), FilePath(home.file("Documents"))}}, 0,
                                        {.threadCount = 1, .factsEdit = sizes.edit()});
        const Scan scan = run(service, stop.get_token());
        EXPECT_FALSE(scan.result.has_value());
        EXPECT_EQ(sizes.reads(), 1);
        // The loop below would prove nothing on an empty list, so at least the report for Desktop
        // has to be there.
        ASSERT_FALSE(scan.reports.empty());
        for (const LargeFilesProgress& report : scan.reports)
            EXPECT_EQ(report.location, FilePath(home.file("Desktop")));
    }
}

TEST(LargeFilesService, CountsEachUnreadableFolderOnceAndWalksOn)
{
    TempDir home;
    home.makeFile("Documents/locked/secret.bin");
    home.makeFile("Documents/locked/inner/deeper.bin");
    home.makeFile("Documents/also-locked/x.bin");
    home.makeFile("Documents/open/visible.bin");
    home.makeFile("Closed/any.bin");
    // A regular file in the place of a location folder, passed to the service as its third
    // location.
    const QByteArray plainFile = home.makeFile("Desktop");
    FakeSizes sizes;
    for (const char* file : {"Documents/locked/secret.bin", "Documents/locked/inner/deeper.bin",
                             "Documents/also-locked/x.bin", "Documents/open/visible.bin", "Closed/any.bin"})
        sizes.set(home.file(file), minimum, minimum);
    // The count of three comes from these folders. "Documents/locked/inner" adds nothing to it,
    // since the walk cannot get past its locked parent to reach it.
    const std::set<QByteArray> locked{home.file("Documents/locked"), home.file("Documents/also-locked"),
                                      home.file("Closed")};

    for (int threads : {1, allCores}) {
        LargeFilesService::Options options{.threadCount = threads, .factsEdit = sizes.edit()};
        // The hook returns an errno value, with 0 for no fault. Injecting EACCES gives the same
        // outcome for any user, whereas permission bits would not keep root out.
        options.openFault = [&](const FilePath& folder) { return locked.contains(folder.native()) ? EACCES : 0; };
        // A location that cannot be opened counts as one; one that is not a
        // folder holds nothing and is not unreadable.
        const LargeFilesService service(
            {{FilePath(home.file("Documents")), FilePath(home.file("Closed")), FilePath(plainFile)}}, minimum, options);
        const Scan scan = run(service);
        ASSERT_TRUE(scan.result.has_value());
        EXPECT_EQ(scan.result->unreadableFolders, 3) << threads << " workers";
        EXPECT_EQ(names(scan.result->files), QStringList({"visible.bin"}));
    }
}

TEST(LargeFilesService, OneWorkerAndAllCoresFindTheSameFilesInTheSameOrder)
{
    // A generated tree of 300 folders up to six deep with 2,400 files, a
    // third of them large, with many equal sizes so that the order of ties
    // matters; large files in hidden folders and packages are not found.
    TempDir home;
    FakeSizes sizes;
    std::set<QByteArray> expected;
    std::uint64_t state = 20240601;
    // A linear generator with a fixed seed yields the same tree on each run, so a failure can be
    // repeated. The shift by 33 leaves 31 bits, which fit a non-negative int; the remainders taken
    // from it are therefore valid indexes.
    const auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int(state >> 33);
    };
    const QByteArray locations[] = {"Downloads", "Desktop", "Documents", "Movies"};
    std::vector<QByteArray> folders(std::begin(locations), std::end(locations));
    for (int i = 0; i < 300; ++i) {
        const QByteArray& parent = folders[size_t(next() % int(folders.size()))];
        // About one folder in twenty is hidden and one in twenty is a package. Later folders may
        // be placed inside them, which buries ordinary folders there too.
        const int shape = next() % 20;
        const QByteArray name = shape == 0   ? ".cache" + QByteArray::number(i)
                                : shape == 1 ? "Tool" + QByteArray::number(i) + ".app"
                                             : "folder" + QByteArray::number(i);
        // parent refers to an element of the same vector, and push_back may move the elements. The
        // new path is built before that happens; parent must not be used after this line.
        folders.push_back(parent + "/" + name);
    }
    for (int i = 0; i < 2400; ++i) {
        const QByteArray& folder = folders[size_t(next() % int(folders.size()))];
        const QByteArray path =
            home.makeFile(folder + "/file" + QByteArray::number(i) + (i % 5 == 0 ? ".mp4" : ".bin"));
        const bool large = next() % 3 == 0;
        // Large files have only eight possible sizes, from the threshold up to 7 * 4096 bytes
        // above it. With hundreds of large files, many must tie and be ordered by path.
        const qint64 size = large ? minimum + (next() % 8) * 4096 : 4096;
        sizes.set(path, size, size);
        // The whole path is searched, so a file counts as hidden or packaged when any folder above
        // it is, not just its direct parent.
        const bool hidden = path.contains("/.");
        const bool inPackage = path.contains(".app/");
        if (large && !hidden && !inPackage)
            expected.insert(path);
    }
    // Guards the generator: if a change to it left few large files, the comparisons below would
    // still pass but show little.
    ASSERT_GT(expected.size(), 300u);

    QList<FilePath> paths;
    for (const QByteArray& location : locations)
        paths.append(FilePath(home.file(location)));
    const auto scanWith = [&](int threads) {
        const LargeFilesService service(paths, minimum, {.threadCount = threads, .factsEdit = sizes.edit()});
        return run(service);
    };
    // Reports start with the first folder at nothing found, never go back
    // and name the folders first in the order of the list; one worker
    // reports the folders one after the other.
    const auto checkReports = [&](const std::vector<LargeFilesProgress>& reports, int threads) {
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.front(), (LargeFilesProgress{paths.front(), 0, 0}));
        std::set<FilePath> named;
        QList<FilePath> firstNamed;
        qsizetype folder = 0;
        for (size_t i = 0; i < reports.size(); ++i) {
            // insert() reports true only for a location not seen before, so firstNamed collects
            // each folder once, in the order of its first report.
            if (named.insert(reports[i].location).second)
                firstNamed.append(reports[i].location);
            if (i > 0) {
                EXPECT_GE(reports[i].foundCount, reports[i - 1].foundCount);
                EXPECT_GE(reports[i].foundBytes, reports[i - 1].foundBytes);
            }
            if (threads == 1) {
                // With one worker the index in the list may stay or grow but never fall back.
                // Several workers may mix reports of different folders, so only the order of first
                // mention is checked for them.
                const qsizetype index = paths.indexOf(reports[i].location);
                EXPECT_GE(index, folder);
                folder = index;
            }
        }
        EXPECT_EQ(firstNamed, paths) << threads << " workers";
    };
    const Scan one = scanWith(1);
    ASSERT_TRUE(one.result.has_value());
    checkReports(one.reports, 1);
    std::set<QByteArray> found;
    for (const LargeFile& file : one.result->files)
        found.insert(file.id_.native());
    // Sets compare what was found regardless of order; the loop that follows checks the order
    // separately. Its comparison is strict, so a file listed twice in a row would fail there.
    EXPECT_EQ(found, expected);
    for (qsizetype i = 1; i < one.result->files.size(); ++i) {
        const LargeFile& before = one.result->files[i - 1];
        const LargeFile& after = one.result->files[i];
        EXPECT_TRUE(before.sizeBytes > after.sizeBytes
                    || (before.sizeBytes == after.sizeBytes && before.id_ < after.id_))
            << i;
    }

    for (int threads : {allCores, 3, defaultPool, WalkPool::mostThreads}) {
        const Scan many = scanWith(threads);
        ASSERT_TRUE(many.result.has_value());
        EXPECT_EQ(many.result->files, one.result->files) << threads << " workers";
        EXPECT_EQ(many.result->unreadableFolders, 0);
        checkReports(many.reports, threads);
        // The last report may lag behind the result, because finds made shortly after a report are
        // not reported by themselves. It must never claim more than was found.
        EXPECT_LE(many.reports.back().foundCount, many.result->files.size());
    }
}

TEST(LargeFilesService, NothingToWalkGivesAnEmptyResultWithoutReports)
{
    TempDir home;
    // Two ways of having nothing to walk: an empty list, and a list of folders that do not exist
    // in the fresh temporary home. Both count as a finished scan, not as a failed one.
    for (const std::optional<QList<FilePath>>& locations :
         {std::optional<QList<FilePath>>(QList<FilePath>{}),
          std::optional<QList<FilePath>>(
              QList<FilePath>{FilePath(home.file("Downloads")), FilePath(home.file("Music"))})}) {
        const LargeFilesService service(locations, minimum);
        const Scan scan = run(service);
        ASSERT_TRUE(scan.result.has_value());
        EXPECT_TRUE(scan.result->files.isEmpty());
        EXPECT_EQ(scan.result->unreadableFolders, 0);
        EXPECT_TRUE(scan.reports.empty());
    }
}

TEST(LargeFilesService, LooksInTheUsersOwnFolders)
{
    TempDir config;
    // Points the lookup at an empty folder, so the user-dirs.dirs file of whoever runs the test
    // has no influence and the first check sees the standard English names.
    const ScopedEnvironment userDirs("XDG_CONFIG_HOME", config.path());
    EXPECT_EQ(
        LargeFilesService::defaultLocations(FilePath("/home/u")),
        QList<FilePath>({FilePath("/home/u/Downloads"), FilePath("/home/u/Desktop"), FilePath("/home/u/Documents"),
                         FilePath("/home/u/Videos"), FilePath("/home/u/Pictures"), FilePath("/home/u/Music")}));

    DataFile::write(config, "user-dirs.dirs",
                    "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_VIDEOS_DIR=\"$HOME/Filme\"\n"
                    "XDG_DESKTOP_DIR=\"$HOME\"\n");
    // $HOME stands for the home passed in, so "$HOME/Dokumente" becomes /home/u/Dokumente. Folders
    // the file does not mention keep their standard names. A desktop set to $HOME itself gives
    // /home/u/Desktop, which keeps the entire home folder from becoming a location.
    EXPECT_EQ(
        LargeFilesService::defaultLocations(FilePath("/home/u")),
        QList<FilePath>({FilePath("/home/u/Downloads"), FilePath("/home/u/Desktop"), FilePath("/home/u/Dokumente"),
                         FilePath("/home/u/Filme"), FilePath("/home/u/Pictures"), FilePath("/home/u/Music")}));
    EXPECT_TRUE(LargeFilesService::defaultLocations(std::nullopt).isEmpty());
}
