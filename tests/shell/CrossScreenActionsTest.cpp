/*
 * Checks what moving large files and apps to the Trash, or excluding a file, does to the lists,
 * the selection, the cleanup history, the disk reading and the storage figures. Tests make real
 * files or folders, feed their records to the stores through the environment's services, then run
 * an action and look at the stores afterwards. Moves are asynchronous, so a test spins the event
 * loop, or finishes pending moves, before it looks. A record whose path was never created on disk
 * stands for a move that fails. The byte counting is also checked by itself, without an
 * environment.
 */
#include "EventLoop.h"
#include "TestEnvironment.h"
#include "engine/util/ByteFormatter.h"
#include "design/KVEmptyState.h"
#include "screens/storage/StorageCategoryDetailSheet.h"
#include "screens/storage/StorageRules.h"
#include "shell/CrossScreenActions.h"
#include "shell/RootScreenData.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Real moves into the temporary Trash of a temporary home folder.
class CrossScreenActionsTest : public ::testing::Test {
protected:
    void SetUp() override { env.build(); }

    // Makes a record whose `size` is independent of the small file on disk, so gigabyte totals
    // cost no space. With `create` false the path is named but nothing is made there, which is how
    // a test gets a move that fails.
    LargeFile largeFile(const QByteArray& name, qint64 size, bool create = true)
    {
        const QByteArray path =
            create ? env.home.makeFile("Downloads/" + name, 16) : env.home.file("Downloads/" + name);
        return LargeFile(FilePath(path), std::nullopt, size, std::nullopt, LargeFileKind::other);
    }

    // Lists `files` in the large-files store and selects them all.
    void listLargeFiles(const QList<LargeFile>& files)
    {
        // The service must have its files before the rescan, since the store takes its list from
        // there.
        env.largeFilesService->files = files;
        store().rescan();
        // A failed ASSERT returns from this helper alone; the calling test runs on with whatever
        // the store lists by then.
        ASSERT_TRUE(EventLoop::spinUntil([&] { return !store().hasTask(); }));
        QSet<FilePath> selection;
        for (const LargeFile& file : files)
            selection.insert(file.id_);
        // Selecting everything lets a test see that a file leaving the list also leaves the
        // selection, while one that stayed keeps its place in both.
        store().setSelection(selection);
    }

    // An app is a folder ending in ".app", not a single file. A `size` of nullopt means not
    // measured, which is different from 0, and `create` false again gives an app that can't be
    // moved.
    InstalledApp app(const QByteArray& name, std::optional<qint64> size, bool create = true)
    {
        const QByteArray path =
            create ? env.home.makeDir("Applications/" + name + ".app") : env.home.file("Applications/" + name + ".app");
        InstalledApp app;
        app.id_ = FilePath(path);
        app.name = QString::fromUtf8(name);
        app.sizeBytes = size;
        return app;
    }

    void listApps(const QList<InstalledApp>& apps)
    {
        env.appsService->apps = apps;
        // As with the large files, the service is filled first and the reload is waited for, so
        // the test starts from a settled list.
        env.environment->installedApps().reload();
        ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->installedApps().hasTask(); }));
    }

    // Runs an asynchronous action and waits for its completion.
    FileActions::TrashOutcome await(const std::function<void(QObject*, CrossScreenActions::Completion)>& start)
    {
        // The receiver has to live until the completion has run: a move whose receiver is gone
        // completes without calling back.
        QObject receiver;
        std::optional<FileActions::TrashOutcome> outcome;
        start(&receiver, [&](const FileActions::TrashOutcome& result) { outcome = result; });
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // If the wait times out, the caller gets an empty outcome along with this failure.
        EXPECT_TRUE(EventLoop::spinUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(FileActions::TrashOutcome());
    }

    QList<FilePath> listedPaths() const
    {
        QList<FilePath> paths;
        for (const LargeFile& file : env.environment->largeFiles().files())
            paths.append(file.id_);
        return paths;
    }

    LargeFilesStore& store() { return env.environment->largeFiles(); }
    CleanupHistoryStore& history() { return env.environment->cleanupHistory(); }
    CrossScreenActions& actions() { return env.environment->actions(); }

    // GoogleTest builds a new fixture for each test, so the home folder, the stores and the
    // history are not shared between tests.
    TestEnvironment env;
};

// Of three files the middle one doesn't exist, so the move partly fails. The event must hold
// 3,000,000,000 + 1,000,000,000 = 4,000,000,000 bytes and two items; the 2,000,000,000 of the
// missing file stay out, and that file stays listed and selected.
TEST_F(CrossScreenActionsTest, OnlyTheMovedFilesLeaveTheListAndCountInOneEvent)
{
    const LargeFile a = largeFile("a.mov", 3'000'000'000);
    const LargeFile gone = largeFile("gone.mov", 2'000'000'000, false);
    const LargeFile c = largeFile("c.zip", 1'000'000'000);
    listLargeFiles({a, gone, c});
    // Taken after the listing, so that a higher count later comes from the move.
    const int readings = env.disk->readings;

    const auto outcome = await([&](QObject* receiver, auto done) {
        actions().trashLargeFiles({a, gone, c}, receiver, done);
    });

    EXPECT_EQ(outcome.moved, (QList<FilePath>{a.id_, c.id_}));
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures.first().id_, gone.id_);
    EXPECT_EQ(listedPaths(), QList<FilePath>{gone.id_});
    EXPECT_EQ(store().selection(), QSet<FilePath>{gone.id_});
    ASSERT_EQ(history().events().size(), 1);
    EXPECT_EQ(history().events().first().bytesFreed, 4'000'000'000);
    EXPECT_EQ(history().events().first().itemCount, 2);
    EXPECT_EQ(history().events().first().categories, QStringList{QStringLiteral("Large Files")});
    EXPECT_EQ(history().totalReclaimedBytes(), 4'000'000'000);
    // Moving files by hand adds to the reclaimed total but does not count as a clean.
    EXPECT_FALSE(history().lastCleanDate().has_value());
    EXPECT_GT(env.disk->readings, readings);
    // The files are in the temporary Trash, with their records.
    EXPECT_TRUE(QFile::exists(QString::fromUtf8(env.home.file(".local/share/Trash/files/a.mov"))));
    // The desktop Trash layout keeps the moved file under "files" and its record under "info",
    // with ".trashinfo" added to the name.
    EXPECT_TRUE(QFile::exists(QString::fromUtf8(env.home.file(".local/share/Trash/info/c.zip.trashinfo"))));
}

TEST_F(CrossScreenActionsTest, NothingMovedLeavesListAndHistoryButRefreshesTheDisk)
{
    const LargeFile gone = largeFile("gone.mov", 2'000'000'000, false);
    listLargeFiles({gone});
    const int readings = env.disk->readings;

    const auto outcome =
        await([&](QObject* receiver, auto done) { actions().trashLargeFiles({gone}, receiver, done); });

    EXPECT_TRUE(outcome.moved.isEmpty());
    EXPECT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(listedPaths(), QList<FilePath>{gone.id_});
    EXPECT_TRUE(history().events().isEmpty());
    // Large files cause one new disk reading even when nothing moved; a failed app move causes
    // none.
    EXPECT_EQ(env.disk->readings, readings + 1);
}

// The file does move and leaves the list, but an event that freed 0 bytes is not kept.
TEST_F(CrossScreenActionsTest, MovedFilesOfNoSizeRecordNothing)
{
    const LargeFile empty = largeFile("empty.bin", 0);
    listLargeFiles({empty});

    const auto outcome =
        await([&](QObject* receiver, auto done) { actions().trashLargeFiles({empty}, receiver, done); });

    EXPECT_EQ(outcome.moved, QList<FilePath>{empty.id_});
    EXPECT_TRUE(listedPaths().isEmpty());
    EXPECT_TRUE(history().events().isEmpty());
}

TEST_F(CrossScreenActionsTest, AMoveOfAClosedWindowIsStillRecorded)
{
    const LargeFile a = largeFile("a.mov", 3'000'000'000);
    listLargeFiles({a});
    auto receiver = std::make_unique<QObject>();
    bool completed = false;

    actions().trashLargeFiles({a}, receiver.get(), [&](const FileActions::TrashOutcome&) { completed = true; });
    // Destroyed before the event loop gets to run, as when a window closes in the middle of a
    // move. The completion must then be dropped, while the list and the history are still brought
    // up to date.
    receiver.reset();
    // Waits on the count of running moves, since the completion will never come to signal the end.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return actions().runningMoves() == 0; }));

    EXPECT_FALSE(completed);
    EXPECT_TRUE(listedPaths().isEmpty());
    ASSERT_EQ(history().events().size(), 1);
    EXPECT_EQ(history().events().first().bytesFreed, 3'000'000'000);
}

TEST_F(CrossScreenActionsTest, FinishingPendingMovesRecordsThem)
{
    const LargeFile a = largeFile("a.mov", 5);
    listLargeFiles({a});

    // Neither a receiver nor a completion is needed to start a move.
    actions().trashLargeFiles({a}, nullptr, {});
    // Must return with the move done and recorded: the test doesn't spin the event loop before it
    // looks at the history.
    actions().finishPendingMoves();

    EXPECT_EQ(actions().runningMoves(), 0);
    EXPECT_EQ(history().events().size(), 1);
}

TEST_F(CrossScreenActionsTest, TheNewestEventIsFirstAndTheOldestBeyondTheCapGoes)
{
    // Fills the history exactly to its cap, one event a day at noon UTC. The dates must differ
    // because an event's id is its date, and the test tells the events apart by it.
    for (int day = 0; day < CleanupHistoryStore::maximumEvents; ++day)
        history().recordManualTrash(1, 1, QStringLiteral("Apps"),
                                    QDateTime(QDate(2025, 1, 1).addDays(day), QTime(12, 0), Qt::UTC));
    // Newest first, so the last index, the cap minus 1, is day 0 and the cap minus 2 is day 1. One
    // more event pushes out day 0 and leaves day 1 last. The id is read before the move, which
    // shifts the positions.
    const QDateTime secondOldest = history().events().at(CleanupHistoryStore::maximumEvents - 2).id_;
    const LargeFile a = largeFile("a.mov", 7);
    listLargeFiles({a});

    await([&](QObject* receiver, auto done) { actions().trashLargeFiles({a}, receiver, done); });

    ASSERT_EQ(history().events().size(), CleanupHistoryStore::maximumEvents);
    EXPECT_EQ(history().events().first().bytesFreed, 7);
    EXPECT_EQ(history().events().last().id_, secondOldest);
}

TEST_F(CrossScreenActionsTest, AnUnmeasuredAppLeavesTheListWithoutAnEvent)
{
    const InstalledApp first = app("First", std::nullopt);
    const InstalledApp second = app("Second", 50);
    listApps({first, second});
    // The listing measured both; forget the first one's size as if it were not measured yet.
    InstalledApp unmeasured = env.environment->installedApps().apps().first();
    // Changes the test's copy and not the store's own entry, so the action has to go by the app it
    // is handed.
    unmeasured.sizeBytes.reset();
    const int readings = env.disk->readings;

    const auto outcome =
        await([&](QObject* receiver, auto done) { actions().uninstallApp(unmeasured, receiver, done); });

    EXPECT_EQ(outcome.moved, QList<FilePath>{first.id_});
    ASSERT_EQ(env.environment->installedApps().apps().size(), 1);
    EXPECT_EQ(env.environment->installedApps().apps().first().id_, second.id_);
    EXPECT_TRUE(history().events().isEmpty());
    // The disk is read again although no event was recorded, because the app did move.
    EXPECT_EQ(env.disk->readings, readings + 1);
}

TEST_F(CrossScreenActionsTest, AMeasuredAppRecordsItsSizeUnderApps)
{
    const InstalledApp measured = app("Editor", 250'000'000);
    listApps({measured});

    await([&](QObject* receiver, auto done) {
        actions().uninstallApp(env.environment->installedApps().apps().first(), receiver, done);
    });

    EXPECT_TRUE(env.environment->installedApps().apps().isEmpty());
    ASSERT_EQ(history().events().size(), 1);
    EXPECT_EQ(history().events().first().bytesFreed, 250'000'000);
    EXPECT_EQ(history().events().first().itemCount, 1);
    EXPECT_EQ(history().events().first().categories, QStringList{QStringLiteral("Apps")});
}

// Unlike a failed move of large files, this one doesn't even read the disk again.
TEST_F(CrossScreenActionsTest, AFailedAppMoveChangesNothing)
{
    const InstalledApp missing = app("Missing", 100, false);
    listApps({missing});
    const int readings = env.disk->readings;

    const auto outcome = await([&](QObject* receiver, auto done) { actions().uninstallApp(missing, receiver, done); });

    EXPECT_TRUE(outcome.moved.isEmpty());
    EXPECT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(env.environment->installedApps().apps().size(), 1);
    EXPECT_TRUE(history().events().isEmpty());
    EXPECT_EQ(env.disk->readings, readings);
}

TEST_F(CrossScreenActionsTest, ExcludingAFileTwiceKeepsOneRuleAndDropsTheFile)
{
    const LargeFile a = largeFile("a.mov", 3);
    const LargeFile b = largeFile("b.mov", 2);
    listLargeFiles({a, b});
    ExclusionStore& exclusions = env.environment->exclusions();
    // The rule is there before the file is excluded. The second exclusion must add no duplicate,
    // yet still take the file off the list and out of the selection.
    exclusions.add(ExclusionRule::file(a.id_));

    actions().excludeLargeFile(a);

    ASSERT_EQ(exclusions.rules().size(), 1);
    EXPECT_EQ(exclusions.rules().first().value(), a.id_.standardized().toString());
    EXPECT_EQ(listedPaths(), QList<FilePath>{b.id_});
    EXPECT_EQ(store().selection(), QSet<FilePath>{b.id_});
    EXPECT_TRUE(history().events().isEmpty());
}

TEST_F(CrossScreenActionsTest, ExcludingStoresTheStandardizedPath)
{
    LargeFile file = largeFile("x.iso", 3);
    // The same file spelled another way: "./sub/../x.iso" comes down to "x.iso". The file was
    // never listed in the store, and excluding it must work all the same.
    file.id_ = FilePath(env.home.path() + "/Downloads/./sub/../x.iso");

    actions().excludeLargeFile(file);

    ASSERT_EQ(env.environment->exclusions().rules().size(), 1);
    EXPECT_EQ(env.environment->exclusions().rules().first().kind(), ExclusionRule::Kind::file);
    EXPECT_EQ(env.environment->exclusions().rules().first().value(),
              QString::fromUtf8(env.home.path() + "/Downloads/x.iso"));
}

// Sums the sizes of the listed files whose paths moved: with 5 and 7 listed, moving "/b" gives 7
// and moving both gives 12. A path listed twice counts once, a moved path that isn't listed adds
// nothing, and two sizes of the largest qint64 stop at that value instead of wrapping round.
TEST(CrossScreenActionsBytes, BytesFreedCountsMovedFilesOnceWithoutOverflow)
{
    const auto file = [](const char* path, qint64 size) {
        return LargeFile(FilePath(path), std::nullopt, size, std::nullopt, LargeFileKind::other);
    };
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    struct Case {
        QList<LargeFile> files;
        QList<FilePath> moved;
        qint64 expected;
    };
    const QList<Case> cases = {
        {{}, {}, 0},
        {{file("/a", 5), file("/b", 7)}, {FilePath("/b")}, 7},
        {{file("/a", 5), file("/b", 7)}, {FilePath("/a"), FilePath("/b")}, 12},
        {{file("/a", 5), file("/a", 5)}, {FilePath("/a")}, 5},
        {{file("/a", 5)}, {FilePath("/c")}, 0},
        {{file("/a", max), file("/b", max)}, {FilePath("/a"), FilePath("/b")}, max},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrossScreenActions::bytesFreed(c.files, c.moved), c.expected);
}

} // namespace

// A move of Large Files or Apps is told to everything else that lists or
// counts what moved; what failed to move is not.
TEST_F(CrossScreenActionsTest, WhatMovedIsToldToEveryOtherList)
{
    // Measured once up front, so that the count of 1 at the end proves the moves started no
    // further measurement.
    StorageBreakdownStore& breakdown = env.environment->storageBreakdown();
    breakdown.refresh();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !breakdown.hasPendingRun(); }));
    QList<PathSet> told;
    // Connected before the moves, since a signal sent earlier would be missed.
    QObject::connect(&actions(), &CrossScreenActions::pathsLeftDisk, [&](const PathSet& gone) { told.append(gone); });
    const LargeFile a = largeFile("a.mov", 3'000'000'000);
    const LargeFile gone = largeFile("gone.mov", 2'000'000'000, false);
    listLargeFiles({a, gone});
    const InstalledApp editor = app("Editor", 50);
    listApps({editor});

    await([&](QObject* receiver, auto done) { actions().trashLargeFiles({a, gone}, receiver, done); });
    await([&](QObject* receiver, auto done) { actions().uninstallApp(editor, receiver, done); });

    // One signal for each move, in the order they ran; the first holds `a` alone because `gone`
    // failed.
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0], PathSet(QList<FilePath>{a.id_}));
    EXPECT_EQ(told[1], PathSet(QList<FilePath>{editor.id_}));
    EXPECT_EQ(env.breakdownService->measurements, 1) << "nothing is measured again";
}

// The storage figures lose what a move took, on every screen and after the
// next start: a category whose listed files all left shows what is left of
// it and no details, as one never listed does.
TEST_F(CrossScreenActionsTest, WhatMovedLeavesTheStorageFiguresNowAndAfterTheNextStart)
{
    const LargeFile a = largeFile("a.mov", 600'000);
    const LargeFile b = largeFile("b.mov", 300'000);
    // Set before the refresh, which is what reads them. The two files make up 900,000 bytes of
    // Downloads, and the 100,000 expected after the move is the part of the category that no
    // listed file accounts for.
    env.breakdownService->details = std::map<StorageCategory, StorageCategoryDetail>{
        {StorageCategory::downloads, {{{a.id_, 600'000, false}, {b.id_, 300'000, false}}, {}}}};
    StorageBreakdownStore& breakdown = env.environment->storageBreakdown();
    breakdown.refresh();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !breakdown.hasPendingRun(); }));
    listLargeFiles({a, b});

    await([&](QObject* receiver, auto done) { actions().trashLargeFiles({a, b}, receiver, done); });

    const StorageData data = RootScreenData::storageData(*env.environment);
    EXPECT_EQ(StorageRules::categoryBytes(data.composition, StorageCategory::downloads), 100'000);
    const std::optional<StorageCategoryDetail> detail = data.details.at(StorageCategory::downloads);
    EXPECT_FALSE(StorageCategoryDetailSheet::showsLists(detail));
    // Built from the figures the screens get, to check that the emptied category reads as one
    // without details and not as one with empty lists.
    StorageCategoryDetailSheet sheet(StorageCategory::downloads,
                                     StorageRules::categoryBytes(data.composition, StorageCategory::downloads), detail,
                                     data.isMeasuring, DesktopActions(), std::nullopt);
    EXPECT_EQ(sheet.sizeLabel()->text(), ByteFormatter::format(100'000));
    ASSERT_NE(sheet.placeholder(), nullptr);
    EXPECT_EQ(sheet.placeholder()->titleLabel()->text(), QStringLiteral("No details yet"));

    // A second store over the same preferences stands for the next start. It is never refreshed,
    // so figures equal to the first store's must have been saved when the move was taken off.
    StorageBreakdownStore relaunched(env.breakdownService, env.preferences, env.clock);
    EXPECT_EQ(relaunched.sizes(), breakdown.sizes());
    EXPECT_EQ(relaunched.details(), breakdown.details());
}
