/*
 * Checks how an AppEnvironment comes up from a preferences object alone, or with ready-made parts
 * handed in. The cases that let it build its own parts first point HOME at a temporary folder, so
 * the environment has to be constructed after the ScopedEnvironment. One case injects a counting
 * disk and two stores, and follows a disk reading from the monitor into the history. The others
 * look at a fresh environment, at an exclusion applied to a scan of files on disk, and at a cached
 * measurement that parses or does not.
 */
#include "AllocatedFile.h"
#include "EventLoop.h"
#include "TestEnvironment.h"
#include "measurement/DiskSpaceService.h"
#include "measurement/StorageBreakdownMeasurement.h"
#include "shell/CrossScreenActions.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

TEST(AppEnvironment, BuildingStartsNothing)
{
    // Declaration order matters here: locals are destroyed in reverse, so the environment goes
    // before the preferences it was given, and the folder goes last.
    TempDir home;
    ScopedEnvironment homeVariable("HOME", home.path());
    MemoryPreferences preferences;

    AppEnvironment environment(preferences);

    EXPECT_FALSE(environment.systemMonitor().isRunning());
    EXPECT_FALSE(environment.systemMonitor().wantsSampling());
    EXPECT_FALSE(environment.systemMonitor().cpu().has_value());
    EXPECT_TRUE(environment.systemMonitor().cpuHistory().isEmpty());
    EXPECT_FALSE(environment.storageBreakdown().hasPendingRun());
    EXPECT_TRUE(std::holds_alternative<StorageBreakdownStore::Idle>(environment.storageBreakdown().phase()));
    EXPECT_FALSE(environment.largeFiles().hasTask());
    EXPECT_TRUE(std::holds_alternative<LargeFilesStore::Idle>(environment.largeFiles().phase()));
    EXPECT_FALSE(environment.installedApps().hasTask());
    EXPECT_TRUE(environment.installedApps().apps().isEmpty());
    EXPECT_EQ(environment.actions().runningMoves(), 0);
    // Empty history, default settings, no exclusions.
    EXPECT_TRUE(environment.cleanupHistory().events().isEmpty());
    EXPECT_FALSE(environment.cleanupHistory().lastScanDate().has_value());
    EXPECT_TRUE(environment.settings().measuresStorageAtLaunch());
    EXPECT_TRUE(environment.exclusions().rules().isEmpty());
    // Nothing was written.
    EXPECT_TRUE(preferences.values().isEmpty());
}

TEST(AppEnvironment, TheDiskReportedIsTheHomeFolders)
{
    TempDir home;
    ScopedEnvironment homeVariable("HOME", home.path());
    MemoryPreferences preferences;

    AppEnvironment environment(preferences);

    // The cast yields null for another kind of service, and the ASSERT then ends the test before
    // the pointer is used.
    const auto* service = dynamic_cast<const DiskSpaceService*>(environment.diskSpaceService().get());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->targetURL(), FilePath(home.path()));
    EXPECT_GT(environment.systemMonitor().diskSpace().totalBytes, 0);
}

TEST(AppEnvironment, InjectedStoresAreTheOnesUsed)
{
    TestEnvironment test;
    // Kept apart from test.preferences, so the key found at the end can only have come from the
    // injected history.
    MemoryPreferences historyPreferences;
    auto history = std::make_unique<CleanupHistoryStore>(historyPreferences);
    // Taken before the unique_ptr is moved away; the address is what later proves that the same
    // object is in use.
    CleanupHistoryStore* injectedHistory = history.get();
    auto largeFiles = std::make_unique<LargeFilesStore>(test.largeFilesService, nullptr);
    LargeFilesStore* injectedLargeFiles = largeFiles.get();
    AppEnvironment::Injected injected;
    injected.diskSpaceService = test.disk;
    injected.cleanupHistory = std::move(history);
    injected.largeFiles = std::move(largeFiles);

    AppEnvironment environment(test.preferences, std::move(injected));

    EXPECT_EQ(&environment.cleanupHistory(), injectedHistory);
    EXPECT_EQ(&environment.largeFiles(), injectedLargeFiles);
    EXPECT_EQ(environment.diskSpaceService(), test.disk);
    // The monitor reads the injected disk and records into the injected history.
    const int readings = test.disk->readings;
    environment.systemMonitor().refreshDiskSpace();
    EXPECT_EQ(test.disk->readings, readings + 1);
    ASSERT_EQ(injectedHistory->storageSnapshots().size(), 1);
    // Asking the disk here counts as a reading too, so this has to follow the check of the count.
    EXPECT_EQ(injectedHistory->storageSnapshots().first().freeBytes, test.disk->getDiskSpace().freeBytes);
    EXPECT_TRUE(historyPreferences.contains(CleanupHistoryStore::storageKey));
}

TEST(AppEnvironment, ABuiltLargeFilesStoreFiltersThroughTheExclusions)
{
    TempDir home;
    ScopedEnvironment homeVariable("HOME", home.path());
    const QByteArray excluded = home.makeFile("Downloads/excluded.iso");
    const QByteArray kept = home.makeFile("Downloads/kept.iso");
    // Both files get the same allocated size, which leaves the exclusion as the one thing that can
    // tell them apart.
    ASSERT_TRUE(allocateFile(excluded, 101'000'000));
    ASSERT_TRUE(allocateFile(kept, 101'000'000));
    MemoryPreferences preferences;
    AppEnvironment environment(preferences);
    environment.exclusions().add(ExclusionRule::file(FilePath(excluded)));

    environment.largeFiles().rescan();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !environment.largeFiles().hasTask(); }));

    ASSERT_EQ(environment.largeFiles().files().size(), 1);
    EXPECT_EQ(environment.largeFiles().files().first().id_, FilePath(kept));
}

TEST(AppEnvironment, ARestoredMeasurementIsReadyAndABrokenOneIdle)
{
    StorageBreakdownMeasurement measurement;
    measurement.sizes = {{StorageCategory::documents, 42}};
    measurement.measuredAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4), Qt::UTC);
    struct Case {
        QByteArray stored;
        bool ready;
    };
    for (const Case& c : {Case{QJsonDocument(measurement.toJson()).toJson(), true}, Case{"{not json", false}}) {
        TempDir home;
        ScopedEnvironment homeVariable("HOME", home.path());
        MemoryPreferences preferences;
        // Stored before the environment exists: the phase is checked right after construction,
        // with no call in between that would load the cache.
        preferences.setData(StorageBreakdownStore::cacheKey, c.stored);

        AppEnvironment environment(preferences);

        EXPECT_EQ(std::holds_alternative<StorageBreakdownStore::Ready>(environment.storageBreakdown().phase()),
                  c.ready);
        // The measurement holds one category, so a restored one gives 1 size; text that does not
        // parse gives 0, not a partial result.
        EXPECT_EQ(environment.storageBreakdown().sizes().size(), c.ready ? 1u : 0u);
        EXPECT_FALSE(environment.storageBreakdown().hasPendingRun());
    }
}

} // namespace
