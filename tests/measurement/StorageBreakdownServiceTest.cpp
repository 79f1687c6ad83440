/*
 * Runs the measuring service on real files in a temporary home folder and compares sizes, top
 * lists, reports and error counts with what was put there. The fixture builds each service with
 * replaced folder locations, clock and folder-open errors, so that neither the machine's own
 * applications nor real time or permissions decide a result. Its measure helper gathers the
 * progress reports in the order they arrive and returns them with the measurement, which is empty
 * after a stop. The worker count is varied where the outcome must not depend on it.
 */
#include "measurement/StorageBreakdownService.h"

#include "DataFile.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "platform/ManualClock.h"
#include "platform/WalkPool.h"

#include <QRandomGenerator>
#include <cerrno>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using Report = std::tuple<StorageCategory, qint64, bool>;

// A clock whose uptime moves 300 ms at every look, so every look may report.
class SteppingClock final : public Clock {
public:
    qint64 uptimeNanoseconds() const override { return uptime += 300'000'000; }
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC); }

private:
    mutable std::atomic<qint64> uptime{0};
};

// A home folder in a temporary folder; /Applications stands at "SystemApplications".
class StorageBreakdownServiceTest : public ::testing::Test {
protected:
    FilePath home() const { return FilePath(dir.file("home")); }

    // A null clock selects clock_, which stands still unless it is moved. The fault function gives
    // the errno with which opening a folder should fail, 0 for none. The service gets a pointer to
    // the clock, so the clock has to outlive its use.
    StorageBreakdownService service(int threads = 1, const Clock* clock = nullptr,
                                    std::function<int(const FilePath&)> fault = {}) const
    {
        StorageBreakdownService::Options options;
        options.home = home();
        const FilePath systemApplications(dir.file("SystemApplications"));
        // Takes the category's usual folders under the temporary home and swaps /Applications for
        // a folder beside it; otherwise the applications installed on the machine would enter the
        // sums. Both paths are held by value.
        options.locations = [home = home(), systemApplications](StorageCategory category) {
            QList<FilePath> folders = category.locations(home);
            for (FilePath& folder : folders) {
                if (folder == FilePath("/Applications"))
                    folder = systemApplications;
            }
            return folders;
        };
        options.threadCount = threads;
        options.clock = clock ? clock : &clock_;
        options.openFault = std::move(fault);
        return StorageBreakdownService(options);
    }

    struct Run {
        std::optional<StorageBreakdownMeasurement> measurement;
        std::vector<Report> reports;
    };

    // onReport runs while the mutex is held, so reports are handled one at a time. The reference
    // it gets is good for that call only: the vector may move its elements when the next report is
    // added. The default stop token never asks for a stop.
    static Run measure(const StorageBreakdownService& service, std::function<void(const Report&)> onReport = {},
                       std::stop_token stop = {})
    {
        Run run;
        std::mutex mutex;
        run.measurement = service.measure(
            [&](StorageCategory category, qint64 bytes, bool done) {
                std::lock_guard lock(mutex);
                run.reports.emplace_back(category, bytes, done);
                if (onReport)
                    onReport(run.reports.back());
            },
            stop);
        return run;
    }

    QByteArray file(const QByteArray& relative, qint64 size) const
    {
        return DataFile::make(dir, "home/" + relative, size);
    }

    TempDir dir;
    ManualClock clock_;
};

// Expected sizes are read back from the files, because the space a file takes on disk depends on
// the file system and can differ from its length.
qint64 allocated(const QByteArray& path)
{
    return DataFile::allocatedBytes(path);
}

} // namespace

TEST_F(StorageBreakdownServiceTest, EmptyHomeGivesEveryCategoryZeroWithAStartAndADoneReport)
{
    // Only the home folder exists, without the folders of the categories. A missing folder counts
    // as zero bytes and as neither unreadable nor protected.
    dir.makeDir("home");
    const Run run = measure(service());
    ASSERT_TRUE(run.measurement);
    std::vector<Report> expected;
    for (StorageCategory category : StorageCategory::allCases()) {
        expected.emplace_back(category, 0, false);
        expected.emplace_back(category, 0, true);
        EXPECT_EQ(run.measurement->sizes.at(category), 0);
        EXPECT_EQ(run.measurement->details->at(category), StorageCategoryDetail{});
    }
    EXPECT_EQ(run.reports, expected);
    EXPECT_EQ(run.measurement->unreadableFolders, 0);
    EXPECT_EQ(run.measurement->protectedFolders, 0);
    EXPECT_EQ(run.measurement->measuredAt, clock_.now());
}

TEST_F(StorageBreakdownServiceTest, SumsFilesOfEveryFolderAndKeepsTheirLargestFilesAndChildren)
{
    const QByteArray loose = file("Downloads/loose.zip", 70'000);
    const QByteArray inApp = file("Downloads/Tool.app/Contents/Resources/deep/data.bin", 50'000);
    const QByteArray appTop = file("Downloads/Tool.app/Info.plist", 9'000);
    const QByteArray hidden = file("Downloads/.stash/.secret", 30'000);
    file("Downloads/empty/zero", 0);
    file("outside/big.bin", 400'000);
    // Both links lead to 400'000 bytes, more than any file in Downloads holds. If either were
    // followed, it would change the sum and come first in the file list.
    ASSERT_EQ(::symlink(dir.file("home/outside").constData(), dir.file("home/Downloads/folderLink").constData()), 0);
    ASSERT_EQ(::symlink(dir.file("home/outside/big.bin").constData(), dir.file("home/Downloads/fileLink").constData()),
              0);
    const QByteArray desktop = file("Desktop/note.txt", 5'000);
    const QByteArray documents = file("Documents/a/b.txt", 6'000);
    // The applications category has two roots, the system folder and the one in the home. Their
    // sizes are added, and their apps share one list of children.
    const QByteArray system = DataFile::make(dir, "SystemApplications/Big.app/Contents/bin", 20'000);
    const QByteArray user = file("Applications/Small.app/bin", 10'000);

    for (int threads : {1, 4}) {
        const Run run = measure(service(threads));
        ASSERT_TRUE(run.measurement);
        const StorageBreakdownMeasurement& m = *run.measurement;
        const QByteArray downloads = dir.file("home/Downloads");
        EXPECT_EQ(m.sizes.at(StorageCategory::downloads),
                  allocated(loose) + allocated(inApp) + allocated(appTop) + allocated(hidden));
        const StorageCategoryDetail& detail = m.details->at(StorageCategory::downloads);
        // Ranked by size whatever the depth: 70'000, 50'000, 30'000 and 9'000 bytes were written.
        // Hidden files count, and so do files inside an app folder.
        EXPECT_EQ(detail.largestFiles, (QList<MeasuredItem>{
                                           {FilePath(loose), allocated(loose), false},
                                           {FilePath(inApp), allocated(inApp), false},
                                           {FilePath(hidden), allocated(hidden), false},
                                           {FilePath(appTop), allocated(appTop), false},
                                       }));
        // The loose file belongs to no child; the empty folder never enters.
        EXPECT_EQ(detail.largestChildren,
                  (QList<MeasuredItem>{
                      {FilePath(downloads + "/Tool.app"), allocated(inApp) + allocated(appTop), true},
                      {FilePath(downloads + "/.stash"), allocated(hidden), true},
                  }));
        EXPECT_EQ(m.sizes.at(StorageCategory::documents), allocated(desktop) + allocated(documents));
        EXPECT_EQ(m.sizes.at(StorageCategory::applications), allocated(system) + allocated(user));
        EXPECT_EQ(m.details->at(StorageCategory::applications).largestChildren.size(), 2);
        EXPECT_EQ(m.sizes.at(StorageCategory::media), 0);
        EXPECT_EQ(run.reports.back(), Report(StorageCategory::allCases().last(), 0, true));
    }
}

TEST_F(StorageBreakdownServiceTest, KeepsTheTenLargestRankedByBytesThenPath)
{
    const auto item = [](const char* path, qint64 bytes) { return MeasuredItem{FilePath(path), bytes, false}; };

    // Eleven of equal size: the ten first by path stay, whatever the offering order.
    QList<MeasuredItem> list;
    for (const char* path : {"/k", "/a", "/j", "/b", "/i", "/c", "/h", "/d", "/g", "/e", "/f"})
        StorageBreakdownService::keepLargest(list, item(path, 7));
    QList<MeasuredItem> expected;
    for (const char* path : {"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h", "/i", "/j"})
        expected.append(item(path, 7));
    EXPECT_EQ(list, expected);

    // Full list, smallest 5: another 5 ranking after it stays out, a 6 enters
    // among the 6s by its path and pushes the last one out.
    list.clear();
    // Eight items of 100, then /m6 and /m5, fill the list exactly. /z5 ties with /m5 on bytes and
    // loses on path. /a6 then ties with /m6, takes index 8 before it, and /m5 falls off the end.
    for (int i = 0; i < 8; ++i)
        StorageBreakdownService::keepLargest(list, item(QByteArray("/big" + QByteArray::number(i)).constData(), 100));
    StorageBreakdownService::keepLargest(list, item("/m6", 6));
    StorageBreakdownService::keepLargest(list, item("/m5", 5));
    StorageBreakdownService::keepLargest(list, item("/z5", 5));
    EXPECT_EQ(list.size(), 10);
    EXPECT_EQ(list.last(), item("/m5", 5));
    StorageBreakdownService::keepLargest(list, item("/a6", 6));
    EXPECT_EQ(list.at(8), item("/a6", 6));
    EXPECT_EQ(list.at(9), item("/m6", 6));

    // Nothing below 1 byte ever enters.
    QList<MeasuredItem> small;
    StorageBreakdownService::keepLargest(small, item("/zero", 0));
    StorageBreakdownService::keepLargest(small, item("/negative", -5));
    EXPECT_TRUE(small.isEmpty());
}

TEST_F(StorageBreakdownServiceTest, ClassifiesFolderErrorsAsProtectedOrUnreadable)
{
    const FilePath home("/home/ann");
    const PlatformError eperm = PlatformError::posix(EPERM);
    const PlatformError eacces = PlatformError::posix(EACCES);
    // EPERM counts as protected wherever it occurs, EACCES and EIO only strictly inside Library in
    // the home: Library itself and LibraryOld are outside, and a dot in the path does not hide
    // that Mail is inside. A Cocoa error is judged by the POSIX error it wraps. The number EPERM
    // in another domain does not count.
    const struct {
        const char* path;
        PlatformError error;
        bool isProtected;
    } cases[] = {
        {"/srv/data", eperm, true},
        {"/srv/data", eacces, false},
        {"/home/ann/Library/Caches/x", eacces, true},
        {"/home/ann/Library/./Mail", PlatformError::posix(EIO), true},
        {"/home/ann/Library", eacces, false},
        {"/home/ann/LibraryOld/x", eacces, false},
        {"/srv/data", PlatformError::cocoa(PlatformError::fileReadNoPermission, "no", eperm), true},
        {"/srv/data", PlatformError::cocoa(PlatformError::fileReadNoPermission, "no", eacces), false},
        {"/srv/data", PlatformError::cocoa(PlatformError::fileReadNoPermission, "no"), false},
        {"/srv/data", PlatformError{QStringLiteral("OtherDomain"), EPERM, {}, {}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StorageBreakdownService::isProtected(FilePath(c.path), c.error, home), c.isProtected) << c.path;
    EXPECT_FALSE(StorageBreakdownService::isProtected(FilePath("/home/ann/Library/x"), eacces, std::nullopt));
}

TEST_F(StorageBreakdownServiceTest, CountsFolderErrorsOfEveryWalk)
{
    file("Downloads/denied/a.bin", 100);
    file("Downloads/forbidden/b.bin", 100);
    file("Library/Caches/app/c.bin", 100);
    file("Documents/d.bin", 100);
    const QByteArray downloads = dir.file("home/Downloads");
    const QByteArray documents = dir.file("home/Documents");
    const QByteArray cacheFolder = dir.file("home/Library/Caches/app");
    const auto fault = [&](const FilePath& path) {
        // Three folders fail with the same EACCES, and only the one below Library counts as
        // protected, so here the place decides. Documents is itself the root of a walk: a failure
        // there is counted like one further down.
        if (path.native() == downloads + "/denied" || path.native() == cacheFolder || path.native() == documents)
            return EACCES;
        if (path.native() == downloads + "/forbidden")
            return EPERM;
        return 0;
    };
    const Run run = measure(service(2, nullptr, fault));
    ASSERT_TRUE(run.measurement);
    // denied and the Documents root: unreadable; forbidden and anything in ~/Library/: protected.
    EXPECT_EQ(run.measurement->unreadableFolders, 2);
    EXPECT_EQ(run.measurement->protectedFolders, 2);
    EXPECT_EQ(run.measurement->sizes.at(StorageCategory::downloads), 0);
}

TEST_F(StorageBreakdownServiceTest, ReportsAtEveryFiveHundredthEntryWhenTheClockAllows)
{
    constexpr int files = 1200;
    QByteArray any;
    for (int i = 0; i < files; ++i)
        any = file("Downloads/f" + QByteArray::number(i), 100);
    const qint64 each = allocated(any);

    SteppingClock stepping;
    const Run run = measure(service(1, &stepping));
    ASSERT_TRUE(run.measurement);
    // Skips the start and done reports of applications, which comes first. The look at entry 500
    // reports the 499 files before it, the look at entry 1000 the 999 before it. Entry 1500 is
    // never reached, so the done report with 1200 files follows.
    const std::vector<Report> downloads(run.reports.begin() + 2, run.reports.begin() + 6);
    EXPECT_EQ(downloads, (std::vector<Report>{
                             {StorageCategory::downloads, 0, false},
                             {StorageCategory::downloads, 499 * each, false},
                             {StorageCategory::downloads, 999 * each, false},
                             {StorageCategory::downloads, files * each, true},
                         }));

    // A clock that does not move reports at the first look only.
    const Run still = measure(service(1));
    // Start, one running report and done make three. The look at entry 1000 finds that no time has
    // passed since the last report and stays silent.
    EXPECT_EQ(std::count_if(still.reports.begin(), still.reports.end(),
                            [](const Report& r) { return std::get<0>(r) == StorageCategory::downloads; }),
              3);
}

TEST_F(StorageBreakdownServiceTest, AWalkOfFewerThanFiveHundredEntriesMakesNoRunningReport)
{
    for (int i = 0; i < 499; ++i)
        file("Downloads/f" + QByteArray::number(i), 0);
    // With this clock a single look would be enough for a report, so two reports per category show
    // that the walk never came to one.
    SteppingClock stepping;
    const Run run = measure(service(1, &stepping));
    EXPECT_EQ(run.reports.size(), 2u * StorageCategory::caseCount) << "a start and a done report per category";
}

TEST_F(StorageBreakdownServiceTest, StopsWithinFiveHundredEntriesOrBeforeTheNextCategory)
{
    // One byte each, so that running sums are above zero: the first callback below tells a running
    // report from the start report by that.
    for (int i = 0; i < 3000; ++i)
        file("Downloads/f" + QByteArray::number(i), 1);
    SteppingClock stepping;

    // Stopped while walking: no further report, no result.
    std::stop_source walking;
    const Run stoppedInWalk = measure(
        service(1, &stepping),
        [&](const Report& report) {
            if (std::get<0>(report) == StorageCategory::downloads && !std::get<2>(report) && std::get<1>(report) == 0)
                return;
            // The stop is asked from within the first running report. Some 2500 entries are left,
            // yet neither a second running report nor a done report may follow.
            if (std::get<0>(report) == StorageCategory::downloads)
                walking.request_stop();
        },
        walking.get_token());
    EXPECT_FALSE(stoppedInWalk.measurement);
    EXPECT_EQ(stoppedInWalk.reports.size(), 4u); // applications start and done, downloads start, one running

    // Stopped between two categories: the next one never starts.
    std::stop_source between;
    // The done report of applications asks for the stop, and it has to be noticed before downloads
    // begins. Four workers must not have started the next category ahead of time.
    const Run stoppedBetween = measure(
        service(4),
        [&](const Report& report) {
            if (std::get<0>(report) == StorageCategory::applications && std::get<2>(report))
                between.request_stop();
        },
        between.get_token());
    EXPECT_FALSE(stoppedBetween.measurement);
    EXPECT_EQ(stoppedBetween.reports, (std::vector<Report>{{StorageCategory::applications, 0, false},
                                                           {StorageCategory::applications, 0, true}}));
}

TEST_F(StorageBreakdownServiceTest, GivesTheSameResultWithOneWorkerEightTheDefaultPoolAndTheLargest)
{
    // A generated tree: nested folders, sizes with many ties, some empty files.
    QRandomGenerator random(20260301);
    // The fixed seed gives the same tree in each run. A file gets 0 to 5 times 3000 bytes, so many
    // sizes are equal and the path has to settle the ranking, not the order in which workers
    // finish. The running number keeps file names apart.
    const char* roots[] = {"Downloads", "Documents", "Desktop", "Library/Caches", "Library/Developer", "Music"};
    for (int i = 0; i < 1500; ++i) {
        QByteArray path = roots[random.bounded(6)];
        const int depth = int(random.bounded(5));
        for (int level = 0; level < depth; ++level)
            path += "/d" + QByteArray::number(random.bounded(4));
        path += "/f" + QByteArray::number(i);
        file(path, qint64(random.bounded(6)) * 3000);
    }
    // The run with one worker is the reference. Whole measurements can be compared, date included,
    // because clock_ stands still between the runs.
    const Run one = measure(service(1));
    ASSERT_TRUE(one.measurement);
    // 0: the default pool.
    for (int threads : {8, 0, WalkPool::mostThreads}) {
        const Run many = measure(service(threads));
        ASSERT_TRUE(many.measurement) << threads;
        EXPECT_EQ(*many.measurement, *one.measurement) << threads << " workers";
    }
    // Guards against agreement over an empty result: a full list and a sum above zero show that
    // the walks found the tree.
    EXPECT_EQ(one.measurement->details->at(StorageCategory::caches).largestFiles.size(), 10);
    EXPECT_GT(one.measurement->sizes.at(StorageCategory::documents), 0);
}

TEST_F(StorageBreakdownServiceTest, SizesOneFolderWithItsErrors)
{
    const QByteArray a = file("Applications/Tool.app/Contents/a", 12'000);
    const QByteArray b = file("Applications/Tool.app/b", 3'000);
    file("Applications/Tool.app/Locked/c", 3'000);
    const QByteArray locked = dir.file("home/Applications/Tool.app/Locked");
    // Only c lies in the folder that fails to open, so its bytes are missing and the folder counts
    // once as unreadable. The place is outside Library, hence not protected.
    const auto fault = [&](const FilePath& path) { return path.native() == locked ? EACCES : 0; };
    const auto result = service(3, nullptr, fault).allocatedSize(FilePath(dir.file("home/Applications/Tool.app")));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->bytes, allocated(a) + allocated(b));
    EXPECT_EQ(result->unreadableFolders, 1);
    EXPECT_EQ(result->protectedFolders, 0);

    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(service().allocatedSize(FilePath(dir.file("home/Applications")), stop.get_token()));
}

TEST_F(StorageBreakdownServiceTest, CachesCountTheUserCacheFolderAndEveryByteOnce)
{
    const QByteArray fontconfig = file(".cache/fontconfig/cache-8", 20'000);
    const QByteArray thumbnail = file(".cache/thumbnails/normal/a.png", 3'000);
    const QByteArray library = file("Library/Caches/app/c.bin", 30'000);
    const QByteArray log = file("Library/Logs/app.log", 5'000);
    const QByteArray moved = file("var/cache/v.bin", 7'000);
    DataFile::make(dir, "elsewhere/e.bin", 11'000);
    const qint64 dotCache = allocated(fontconfig) + allocated(thumbnail);
    const qint64 libraryFolders = allocated(library) + allocated(log);
    // A folder named by the variable replaces .cache only when it is an absolute path inside the
    // home; otherwise .cache is counted. When it names Library/Caches, that folder is counted
    // already and must not be added twice. Library/Logs belongs to the sum in each case.
    const struct {
        const char* name;
        std::optional<QByteArray> variable;
        qint64 expected;
    } cases[] = {
        {"unset", std::nullopt, dotCache + libraryFolders},
        {"inside home", home().appending("var/cache").native(), allocated(moved) + libraryFolders},
        {"outside home", dir.file("elsewhere"), dotCache + libraryFolders},
        {"relative", QByteArray("var/cache"), dotCache + libraryFolders},
        {"Library/Caches", home().appending("Library/Caches").native(), libraryFolders},
    };
    for (const auto& c : cases) {
        const ScopedEnvironment cacheHome("XDG_CACHE_HOME", c.variable);
        const Run run = measure(service());
        ASSERT_TRUE(run.measurement) << c.name;
        EXPECT_EQ(run.measurement->sizes.at(StorageCategory::caches), c.expected) << c.name;
        EXPECT_THAT(run.reports, ::testing::Contains(Report(StorageCategory::caches, c.expected, true))) << c.name;
    }
    // The cache folder is nobody else's: no other category counts it.
    const ScopedEnvironment unset("XDG_CACHE_HOME", std::nullopt);
    const Run run = measure(service());
    ASSERT_TRUE(run.measurement);
    qint64 everything = 0;
    for (StorageCategory category : StorageCategory::allCases())
        everything += run.measurement->sizes.at(category);
    // The sum over the categories equals that of caches alone, so no other category takes a share
    // of .cache or Library. With the variable unset, var/cache is not counted either.
    EXPECT_EQ(everything, dotCache + libraryFolders);
}
