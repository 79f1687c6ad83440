#include "measurement/LargeFilesService.h"
#include "platform/ManualClock.h"
#include "FakeFileFacts.h"
#include "FaultyWalker.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <unistd.h>

namespace {

struct Scan {
    std::optional<LargeFilesResult> result;
    std::vector<LargeFilesProgress> reports;
};

Scan run(const LargeFilesService& service, std::stop_token stop = {})
{
    Scan scan;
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

constexpr qint64 minimum = LargeFilesService::defaultMinimumBytes;

// Gives the file at `path` these sizes, whatever it holds.
void setSizes(FakeFileFacts& facts, const QByteArray& path, qint64 logical, std::optional<qint64> allocated)
{
    facts.set(path, [=](FileFacts& read) {
        read.logicalSize = logical;
        read.allocatedSize = allocated;
    });
}

} // namespace

TEST(LargeFilesService, FindsFilesByAllocatedSizeLargestFirst)
{
    TempDir home;
    home.makeFile("Downloads/exact.iso");
    home.makeFile("Downloads/short.zip");
    home.makeFile("Downloads/sparse.img");
    home.makeFile("Downloads/unknown-allocation.mov");
    home.makeFile("Downloads/sub/deeper/film.mkv");
    home.makeFile("Music/same-size.bin");
    home.makeFile("Downloads/.stash/hidden.bin");
    home.makeFile(".Trash/trashed.bin");
    home.makeFile("Downloads/Tool.app/Contents/payload.bin");
    home.makeFile("Downloads/Library.bundle/inner.bin");
    ASSERT_EQ(::symlink(home.file("Downloads/exact.iso").constData(), home.file("Music/link.iso").constData()), 0);

    auto facts = std::make_shared<FakeFileFacts>();
    setSizes(*facts, home.file("Downloads/exact.iso"), minimum, minimum);
    setSizes(*facts, home.file("Downloads/short.zip"), minimum, minimum - 1);
    // A large logical size with almost nothing allocated is not large.
    setSizes(*facts, home.file("Downloads/sparse.img"), 5 * minimum, 4096);
    // Without an allocated size the logical size decides.
    setSizes(*facts, home.file("Downloads/unknown-allocation.mov"), 3 * minimum, std::nullopt);
    setSizes(*facts, home.file("Downloads/sub/deeper/film.mkv"), 2 * minimum, 2 * minimum);
    setSizes(*facts, home.file("Music/same-size.bin"), minimum, minimum);
    for (const char* unseen : {"Downloads/.stash/hidden.bin", ".Trash/trashed.bin", "Downloads/Tool.app/Contents/payload.bin",
                               "Downloads/Library.bundle/inner.bin"})
        setSizes(*facts, home.file(unseen), 9 * minimum, 9 * minimum);
    const LargeFilesService service({{FilePath(home.file("Downloads")), FilePath(home.file("Music")),
                                      FilePath(home.file("Missing"))}},
                                    minimum, {.facts = facts});
    const Scan scan = run(service);
    ASSERT_TRUE(scan.result.has_value());
    // Equal sizes keep the order found: Downloads before Music.
    EXPECT_EQ(names(scan.result->files),
              QStringList({"unknown-allocation.mov", "film.mkv", "exact.iso", "same-size.bin"}));
    EXPECT_EQ(scan.result->unreadableFolders, 0);
    const LargeFile& film = scan.result->files[1];
    EXPECT_EQ(film.url, FilePath(home.file("Downloads/sub/deeper/film.mkv")));
    EXPECT_EQ(film.kind, LargeFileKind::video);
    EXPECT_TRUE(film.modifiedAt.has_value());
    EXPECT_EQ(scan.result->files[2].kind, LargeFileKind::diskImage);
}

TEST(LargeFilesService, ReportsEachFolderStartThenFindsEvery200Milliseconds)
{
    TempDir home;
    auto facts = std::make_shared<FakeFileFacts>();
    for (int i = 0; i < 10; ++i)
        setSizes(*facts, home.makeFile("Downloads/big" + QByteArray::number(i)), minimum + i, minimum + i);
    setSizes(*facts, home.makeFile("Movies/clip.mov"), minimum, minimum);
    ManualClock clock;
    facts->onRead = [&](const FilePath&) { clock.advanceMilliseconds(50); }; // each file read takes 50 ms

    const LargeFilesService service({{FilePath(home.file("Downloads")), FilePath(home.file("Empty")),
                                      FilePath(home.file("Movies"))}},
                                    minimum, {.facts = facts, .clock = &clock});
    home.makeDir("Empty");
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
    EXPECT_EQ(folders, (std::vector<QByteArray>{"Downloads", "Downloads", "Downloads", "Downloads", "Empty",
                                                "Movies", "Movies"}));
    EXPECT_EQ(scan.reports[4].foundBytes, 10 * minimum + 45);
    EXPECT_DOUBLE_EQ(scan.result->duration, 0.55);
}

TEST(LargeFilesService, LooksAtTheStopEvery500Entries)
{
    TempDir home;
    for (int i = 0; i < 1000; ++i)
        home.makeFile("Downloads/f" + QByteArray::number(i));
    for (int i = 0; i < 499; ++i)
        home.makeFile("Desktop/f" + QByteArray::number(i));
    home.makeDir("Documents");

    {
        // Stopped at the first entry, a walk goes on to its 500th, which it does not read.
        std::stop_source stop;
        auto facts = std::make_shared<FakeFileFacts>();
        facts->onRead = [&](const FilePath&) { stop.request_stop(); };
        const LargeFilesService service({{FilePath(home.file("Downloads"))}}, 0, {.facts = facts});
        const Scan scan = run(service, stop.get_token());
        EXPECT_FALSE(scan.result.has_value());
        EXPECT_EQ(facts->totalReads(), 499);
    }
    {
        // A folder of 499 entries is walked to its end; the stop is seen
        // before the next folder, which is never reported.
        std::stop_source stop;
        auto facts = std::make_shared<FakeFileFacts>();
        facts->onRead = [&](const FilePath&) { stop.request_stop(); };
        const LargeFilesService service({{FilePath(home.file("Desktop")), FilePath(home.file("Documents"))}}, 0,
                                        {.facts = facts});
        const Scan scan = run(service, stop.get_token());
        EXPECT_FALSE(scan.result.has_value());
        EXPECT_EQ(facts->totalReads(), 499);
        for (const LargeFilesProgress& report : scan.reports)
            EXPECT_EQ(report.location, FilePath(home.file("Desktop")));
    }
}

TEST(LargeFilesService, CountsUnreadableFoldersAndWalksOn)
{
    TempDir home;
    home.makeFile("Documents/locked/secret.bin");
    home.makeFile("Documents/open/visible.bin");
    auto facts = std::make_shared<FakeFileFacts>();
    setSizes(*facts, home.file("Documents/locked/secret.bin"), minimum, minimum);
    setSizes(*facts, home.file("Documents/open/visible.bin"), minimum, minimum);
    auto walker = std::make_shared<FaultyWalker>();
    walker->failures = {{home.file("Documents/locked"), EACCES}};
    const LargeFilesService service({{FilePath(home.file("Documents"))}}, minimum, {.walker = walker, .facts = facts});
    const Scan scan = run(service);
    ASSERT_TRUE(scan.result.has_value());
    EXPECT_EQ(scan.result->unreadableFolders, 1);
    EXPECT_EQ(names(scan.result->files), QStringList({"visible.bin"}));
}

TEST(LargeFilesService, NothingToWalkGivesAnEmptyResultWithoutReports)
{
    TempDir home;
    for (const std::optional<QList<FilePath>>& locations :
         {std::optional<QList<FilePath>>(QList<FilePath>{}),
          std::optional<QList<FilePath>>(QList<FilePath>{FilePath(home.file("Downloads")), FilePath(home.file("Music"))})}) {
        const LargeFilesService service(locations, minimum);
        const Scan scan = run(service);
        ASSERT_TRUE(scan.result.has_value());
        EXPECT_TRUE(scan.result->files.isEmpty());
        EXPECT_EQ(scan.result->unreadableFolders, 0);
        EXPECT_TRUE(scan.reports.empty());
    }
    EXPECT_EQ(LargeFilesService::defaultLocations(FilePath("/home/u")),
              QList<FilePath>({FilePath("/home/u/Downloads"), FilePath("/home/u/Desktop"), FilePath("/home/u/Documents"),
                               FilePath("/home/u/Movies"), FilePath("/home/u/Pictures"), FilePath("/home/u/Music")}));
}
