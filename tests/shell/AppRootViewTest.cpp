#include "EventLoop.h"
#include "ModelSignalLog.h"
#include "TestEnvironment.h"
#include "design/KVNavBar.h"
#include "design/KVNavTabButton.h"
#include "measurement/StorageBreakdownMeasurement.h"
#include "AllocatedFile.h"
#include "screens/apps/AppsView.h"
#include "screens/largefiles/LargeFilesListModel.h"
#include "screens/largefiles/LargeFilesView.h"
#include "screens/cleanup/CleaningViewModel.h"
#include "screens/cleanup/CleanupIdleView.h"
#include "screens/cleanup/CleanupView.h"
#include "design/KVMetricBlock.h"
#include "screens/overview/OverviewView.h"
#include "screens/storage/StorageCategoryDetailSheet.h"
#include "screens/storage/StorageView.h"
#include "shell/RootScreenData.h"
#include "shell/AppRootView.h"
#include "shell/CrossScreenActions.h"

#include <QCoreApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class AppRootViewTest : public ::testing::Test {
protected:
    // Opens the view as a window would.
    AppRootView& open(KVNavTab tab = KVNavTab::overview)
    {
        if (!env.environment)
            env.build();
        view = std::make_unique<AppRootView>(*env.environment, tab);
        view->handleAppear();
        return *view;
    }

    void click(KVNavTab tab) { view->navBar()->button(tab)->click(); }

    TestEnvironment env;
    std::unique_ptr<AppRootView> view;
};

TEST_F(AppRootViewTest, MeasuresAtLaunchOnlyWhenOnAndTheFiguresAreStale)
{
    struct Case {
        bool measuresAtLaunch;
        std::optional<qint64> ageSeconds; // none: nothing cached
        bool measures;
    };
    const QList<Case> cases = {
        {true, 10 * 60, false}, {true, 2 * 3600, true}, {true, 3600, true},
        {true, std::nullopt, true}, {false, 2 * 3600, false}, {false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        TestEnvironment local;
        local.breakdownService->gate.close();
        local.preferences.setBoolean(AppSettings::measureAtLaunchKey, c.measuresAtLaunch);
        if (c.ageSeconds) {
            StorageBreakdownMeasurement measurement;
            measurement.sizes = {{StorageCategory::media, 1000}};
            measurement.measuredAt = local.clock.now().addSecs(-*c.ageSeconds);
            local.preferences.setData(StorageBreakdownStore::cacheKey, measurement.toJson());
        }
        AppEnvironment& environment = local.build();
        AppRootView root(environment);

        root.handleAppear();

        EXPECT_TRUE(environment.systemMonitor().wantsSampling());
        EXPECT_EQ(environment.storageBreakdown().hasPendingRun(), c.measures)
            << c.measuresAtLaunch << " " << c.ageSeconds.value_or(-1);
        local.breakdownService->gate.open();
        root.handleDisappear();
    }
}

TEST_F(AppRootViewTest, NothingStartsBeforeTheWindowAppears)
{
    env.build();
    AppRootView root(*env.environment);
    EXPECT_FALSE(env.environment->systemMonitor().wantsSampling());
    EXPECT_FALSE(env.environment->storageBreakdown().hasPendingRun());
}

TEST_F(AppRootViewTest, AWindowOnScreenStartsItsWalksAfterItsFirstFrame)
{
    env.breakdownService->gate.close();
    env.largeFilesService->gate.close();
    env.build();
    AppRootView root(*env.environment, KVNavTab::largeFiles);
    int firstFrames = 0;
    QObject::connect(&root, &AppRootView::firstFrameShown, [&] { ++firstFrames; });
    root.show();
    root.handleAppear();
    EXPECT_TRUE(env.environment->systemMonitor().wantsSampling()) << "the monitor starts at once";
    EXPECT_FALSE(env.environment->storageBreakdown().hasPendingRun()) << "no walk before the first frame";
    EXPECT_FALSE(env.environment->largeFiles().hasTask());
    EXPECT_EQ(firstFrames, 0);

    root.repaint();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return env.environment->storageBreakdown().hasPendingRun(); }));
    EXPECT_TRUE(env.environment->largeFiles().hasTask()) << "the first tab's appear action ran too";
    EXPECT_EQ(firstFrames, 1);
    root.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(firstFrames, 1) << "told once, not per frame";
    env.breakdownService->gate.open();
    env.largeFilesService->gate.open();
    root.handleDisappear();
}

TEST_F(AppRootViewTest, LargeFilesScanAutomaticallyOnceWhileIdle)
{
    env.largeFilesService->gate.close();
    open();

    click(KVNavTab::largeFiles);
    EXPECT_TRUE(env.environment->largeFiles().hasTask());
    click(KVNavTab::apps);
    click(KVNavTab::largeFiles);
    env.largeFilesService->gate.open();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->largeFiles().hasTask(); }));
    click(KVNavTab::overview);
    click(KVNavTab::largeFiles);

    EXPECT_FALSE(env.environment->largeFiles().hasTask());
    EXPECT_EQ(env.largeFilesService->scans, 1);
}

TEST_F(AppRootViewTest, LargeFilesDoNotScanWithAutomaticScanningOff)
{
    env.preferences.setBoolean(AppSettings::largeFilesAutoKey, false);
    open(KVNavTab::largeFiles);
    EXPECT_FALSE(env.environment->largeFiles().hasTask());
    EXPECT_TRUE(std::holds_alternative<LargeFilesStore::Idle>(env.environment->largeFiles().phase()));
    EXPECT_EQ(env.largeFilesService->scans, 0);
}

TEST_F(AppRootViewTest, AppsListOnceWhileIdle)
{
    env.appsService->gate.close();
    open();

    click(KVNavTab::apps);
    click(KVNavTab::storage);
    click(KVNavTab::apps);
    env.appsService->gate.open();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->installedApps().hasTask(); }));
    click(KVNavTab::cleanup);
    click(KVNavTab::apps);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->installedApps().hasTask(); }));

    EXPECT_EQ(env.appsService->listings, 1);
}

TEST_F(AppRootViewTest, OverviewAndStorageRefreshTheDiskWhenTheyAppear)
{
    open(KVNavTab::cleanup);
    const int readings = env.disk->readings;
    click(KVNavTab::storage);
    EXPECT_EQ(env.disk->readings, readings + 1);
    click(KVNavTab::overview);
    EXPECT_EQ(env.disk->readings, readings + 2);
    click(KVNavTab::cleanup);
    EXPECT_EQ(env.disk->readings, readings + 2);
}

TEST_F(AppRootViewTest, SegmentsOpenTheirScreen)
{
    struct Case {
        QString identifier;
        std::optional<StorageCategory> focusBefore;
        KVNavTab tab;
        std::optional<StorageCategory> focusAfter;
    };
    const QList<Case> cases = {
        {QStringLiteral("downloads"), std::nullopt, KVNavTab::storage, StorageCategory::downloads},
        {QStringLiteral("caches"), StorageCategory::media, KVNavTab::storage, StorageCategory::caches},
        {QStringLiteral("applications"), StorageCategory::media, KVNavTab::apps, StorageCategory::media},
        {QStringLiteral("remainder"), StorageCategory::media, KVNavTab::storage, StorageCategory::media},
        {QStringLiteral("free"), std::nullopt, KVNavTab::storage, std::nullopt},
        {QStringLiteral("Downloads"), std::nullopt, KVNavTab::storage, std::nullopt},
    };
    env.build();
    for (const Case& c : cases) {
        AppRootView root(*env.environment);
        root.setStorageFocus(c.focusBefore);
        root.openSegment(c.identifier);
        EXPECT_EQ(root.selection(), c.tab) << c.identifier.toStdString();
        EXPECT_EQ(root.storageFocus(), c.focusAfter) << c.identifier.toStdString();
    }
}

TEST_F(AppRootViewTest, TheStorageScreenShowsTheFocusedCategoryAndClearsItWhenClosed)
{
    open();
    view->openSegment(QStringLiteral("downloads"));

    auto* storage = qobject_cast<StorageView*>(view->currentScreen());
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->focusedCategory(), StorageCategory(StorageCategory::downloads));

    emit storage->focusedCategoryChanged(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->storageFocus().has_value());
    EXPECT_FALSE(storage->focusedCategory().has_value());
}

TEST_F(AppRootViewTest, TheStorageScreenIsFedTheMeasurement)
{
    open(KVNavTab::storage);
    auto* storage = qobject_cast<StorageView*>(view->currentScreen());
    ASSERT_NE(storage, nullptr);
    env.environment->storageBreakdown().refresh();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->storageBreakdown().hasPendingRun(); }));
    QCoreApplication::processEvents();

    const StorageData& shown = storage->data();
    EXPECT_EQ(shown, RootScreenData::storageData(*env.environment));
    EXPECT_EQ(shown.measuredAt, env.environment->storageBreakdown().measuredAt());
    EXPECT_FALSE(shown.isMeasuring);
    EXPECT_EQ(shown.composition.diskSpace(), env.disk->getDiskSpace());
    EXPECT_FALSE(shown.freeSpaceHistory.isEmpty());
}

TEST_F(AppRootViewTest, ClickingTheShownTabKeepsItsScreenAndFilters)
{
    open(KVNavTab::largeFiles);
    auto* screen = qobject_cast<LargeFilesView*>(view->currentScreen());
    ASSERT_NE(screen, nullptr);
    screen->setSizeFilter(LargeFileSizeFilter::over1GB);
    auto* apps = qobject_cast<AppsView*>((click(KVNavTab::apps), view->currentScreen()));
    ASSERT_NE(apps, nullptr);
    apps->setQuery(QStringLiteral("edit"));
    const int readings = env.disk->readings;

    click(KVNavTab::apps);

    EXPECT_EQ(view->currentScreen(), apps);
    EXPECT_EQ(apps->query(), QStringLiteral("edit"));
    EXPECT_EQ(env.disk->readings, readings);

    // Another tab and back: a new screen with its filters at their start.
    click(KVNavTab::largeFiles);
    auto* again = qobject_cast<LargeFilesView*>(view->currentScreen());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->sizeFilter(), LargeFileSizeFilter::all);
}

TEST_F(AppRootViewTest, TheShownScreenIsFedTheStoresValuesInPlace)
{
    env.largeFilesService->files = {
        LargeFile(FilePath(env.home.path() + "/Downloads/a.iso"), std::nullopt, 900'000'000, std::nullopt,
                  LargeFileKind::diskImage),
        LargeFile(FilePath(env.home.path() + "/Downloads/b.mov"), std::nullopt, 700'000'000, std::nullopt,
                  LargeFileKind::video),
    };
    open(KVNavTab::largeFiles);
    auto* screen = qobject_cast<LargeFilesView*>(view->currentScreen());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return screen->listModel()->rowOf(env.largeFilesService->files.first().id_) >= 0; }));
    ModelSignalLog log(screen->listModel());

    // The selection the screen asks for is the store's; an exclusion from it updates the list in place.
    emit screen->selectionChangeRequested({env.largeFilesService->files.first().id_});
    EXPECT_EQ(env.environment->largeFiles().selection().size(), 1);
    emit screen->excludeRequested(env.largeFilesService->files.first());
    ASSERT_TRUE(EventLoop::spinUntil([&] { return screen->listModel()->rowOf(env.largeFilesService->files.first().id_) < 0; }));

    EXPECT_EQ(view->currentScreen(), screen);
    EXPECT_EQ(screen->listModel()->rowOf(env.largeFilesService->files.last().id_), 0);
    EXPECT_EQ(log.count(ModelSignalLog::Kind::reset), 0) << "the list is updated in place";
    EXPECT_EQ(env.environment->exclusions().rules().size(), 1);
    EXPECT_TRUE(env.environment->largeFiles().selection().isEmpty());
}

TEST_F(AppRootViewTest, TheScreensTrashActionRecordsAndReportsBack)
{
    const QByteArray path = env.home.makeFile("Downloads/old.iso", 10);
    env.largeFilesService->files = {
        LargeFile(FilePath(path), std::nullopt, 800'000'000, std::nullopt, LargeFileKind::diskImage)};
    open(KVNavTab::largeFiles);
    auto* screen = qobject_cast<LargeFilesView*>(view->currentScreen());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->largeFiles().files().isEmpty(); }));

    emit screen->trashRequested(env.largeFilesService->files);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return screen->trashFlow().lastMoved().has_value(); }));

    EXPECT_EQ(screen->trashFlow().lastMoved()->count, 1);
    EXPECT_TRUE(screen->trashFlow().failures().isEmpty());
    EXPECT_TRUE(env.environment->largeFiles().files().isEmpty());
    ASSERT_EQ(env.environment->cleanupHistory().events().size(), 1);
    EXPECT_EQ(env.environment->cleanupHistory().events().first().bytesFreed, 800'000'000);
}

// The screens' moves end after their window is gone: the stores and the
// history still take the outcome; the screens are not told.
TEST_F(AppRootViewTest, MovesThatEndAfterTheirScreenIsGoneAreStillRecorded)
{
    const QByteArray file = env.home.makeFile("Downloads/old.iso", 10);
    env.largeFilesService->files = {
        LargeFile(FilePath(file), std::nullopt, 800'000'000, std::nullopt, LargeFileKind::diskImage)};
    const QByteArray bundle = env.home.makeDir("Applications/Editor.app");
    env.appsService->apps = {InstalledApp{FilePath(bundle), "Editor", std::nullopt, std::nullopt, 300'000'000, {}}};

    open(KVNavTab::largeFiles);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->largeFiles().files().isEmpty(); }));
    emit qobject_cast<LargeFilesView*>(view->currentScreen())->trashRequested(env.largeFilesService->files);
    view.reset();
    open(KVNavTab::apps);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->installedApps().apps().isEmpty(); }));
    emit qobject_cast<AppsView*>(view->currentScreen())->uninstallRequested(env.appsService->apps.first());
    view.reset();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return env.environment->actions().runningMoves() == 0; }));

    EXPECT_TRUE(env.environment->largeFiles().files().isEmpty());
    EXPECT_TRUE(env.environment->installedApps().apps().isEmpty());
    EXPECT_EQ(env.environment->cleanupHistory().events().size(), 2);
}

// Ages on the screens count to the environment's clock, here years away
// from the machine's.
TEST_F(AppRootViewTest, TheScreensCountAgesByTheEnvironmentsClock)
{
    env.clock.setNow(QDateTime(QDate(2020, 3, 10), QTime(12, 0), Qt::UTC));
    open();
    env.environment->cleanupHistory().recordScan(5, env.clock.now().addDays(-2));
    QCoreApplication::processEvents();
    auto* overview = qobject_cast<OverviewView*>(view->currentScreen());
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(overview->data().lastScanLine.startsWith(QStringLiteral("Last scan: 2 days ago")))
        << overview->data().lastScanLine.toStdString();

    click(KVNavTab::cleanup);
    auto* idle = qobject_cast<CleanupIdleView*>(qobject_cast<CleanupView*>(view->currentScreen())->currentView());
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->metricBlocks()[0]->value(), QStringLiteral("2 Days Ago"));
}

TEST_F(AppRootViewTest, ChangesArrivingTogetherAreFedOnce)
{
    open();
    EventLoop::spinUntil([] { return true; });
    QCoreApplication::processEvents();
    const int fed = view->feedCount();

    env.environment->systemMonitor().refreshDiskSpace();
    env.environment->cleanupHistory().recordScan(5, env.clock.now());
    env.environment->storageBreakdown().refresh();
    QCoreApplication::processEvents();

    EXPECT_EQ(view->feedCount(), fed + 1);
}

TEST_F(AppRootViewTest, OnlyChangesTheShownScreenShowsAreFed)
{
    open(KVNavTab::largeFiles);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->largeFiles().hasTask(); }));
    QCoreApplication::processEvents();
    const int fed = view->feedCount();

    env.environment->systemMonitor().sample();
    env.environment->systemMonitor().refreshDiskSpace();
    env.environment->cleanupHistory().recordScan(5, env.clock.now());
    QCoreApplication::processEvents();
    EXPECT_EQ(view->feedCount(), fed);

    env.environment->largeFiles().setSelection({FilePath("/x")});
    QCoreApplication::processEvents();
    EXPECT_EQ(view->feedCount(), fed + 1);
}

TEST_F(AppRootViewTest, ClosingOneOfTwoWindowsKeepsTheOtherSampling)
{
    env.build();
    AppRootView first(*env.environment);
    AppRootView second(*env.environment);
    first.handleAppear();
    second.handleAppear();

    first.handleDisappear();
    first.handleDisappear();

    EXPECT_TRUE(env.environment->systemMonitor().wantsSampling());
    second.handleDisappear();
    EXPECT_FALSE(env.environment->systemMonitor().wantsSampling());
}

TEST_F(AppRootViewTest, AViewDestroyedWithoutClosingGivesItsStartBack)
{
    env.build();
    {
        AppRootView root(*env.environment);
        root.handleAppear();
        EXPECT_TRUE(env.environment->systemMonitor().wantsSampling());
    }
    EXPECT_FALSE(env.environment->systemMonitor().wantsSampling());
}

// Runs a real scan of the temporary home, which finds one cache folder, and
// cleans it into the temporary Trash.
class CleanupTriggerTest : public AppRootViewTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(allocateFile(env.home.makeFile("Library/Caches/GeoServices/tiles.db"), 8192));
        open(KVNavTab::cleanup);
        QObject::connect(&env.environment->systemMonitor(), &SystemMonitor::diskSpaceChanged,
                         [this] { ++diskRefreshes; });
    }

    void scanAndClean(CleaningViewModel& model)
    {
        model.startScan();
        ASSERT_TRUE(EventLoop::spinUntil([&] { return model.state().is<CleaningState::Results>(); }));
        ASSERT_FALSE(model.state().as<CleaningState::Results>()->result.items.isEmpty());
        model.requestCleanConfirmation();
        model.performClean();
        measurementsBefore = env.breakdownService->measurements;
        refreshesBefore = diskRefreshes;
    }

    int diskRefreshes = 0;
    int measurementsBefore = 0;
    int refreshesBefore = 0;
};

TEST_F(CleanupTriggerTest, ACompletedCleanupRefreshesTheDiskAndTheMeasurementOnce)
{
    CleaningViewModel& model = view->viewModel();
    scanAndClean(model);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return model.state().is<CleaningState::Completed>(); }));
    ASSERT_TRUE(EventLoop::spinUntil([&] { return env.breakdownService->measurements > measurementsBefore; }));

    EXPECT_EQ(diskRefreshes, refreshesBefore + 1);
    EXPECT_EQ(env.breakdownService->measurements, measurementsBefore + 1);
    ASSERT_TRUE(env.environment->cleanupHistory().lastReclaimedBytes().has_value());

    // "Done" goes back to ready and starts nothing.
    model.resetToReady();
    QCoreApplication::processEvents();
    EXPECT_EQ(diskRefreshes, refreshesBefore + 1);
    EXPECT_EQ(env.breakdownService->measurements, measurementsBefore + 1);
}

// What a clean-up moves leaves at once every list that shows it: another
// window's Large Files list (a file inside the moved cache folder) and that
// window's own findings, without a rescan.
TEST_F(CleanupTriggerTest, WhatACleanupMovesLeavesEveryOtherListAtOnce)
{
    const FilePath inside(env.home.file("Library/Caches/GeoServices/tiles.db"));
    const FilePath kept(env.home.makeFile("Downloads/keep.iso", 10));
    env.largeFilesService->files = {
        LargeFile(inside, std::nullopt, 900'000'000, std::nullopt, LargeFileKind::other),
        LargeFile(kept, std::nullopt, 800'000'000, std::nullopt, LargeFileKind::diskImage)};
    AppRootView other(*env.environment, KVNavTab::largeFiles);
    other.handleAppear();
    auto* screen = qobject_cast<LargeFilesView*>(other.currentScreen());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return screen->listModel()->rowOf(inside) >= 0; }));
    CleaningViewModel& otherModel = other.viewModel();
    otherModel.startScan();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return otherModel.state().is<CleaningState::Results>(); }));
    const int scans = env.largeFilesService->scans;

    CleaningViewModel& model = view->viewModel();
    scanAndClean(model);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return model.state().is<CleaningState::Completed>(); }));
    const CleanupSummary& summary = model.state().as<CleaningState::Completed>()->summary;
    ASSERT_GE(summary.successfulCount(), 1);
    PathSet moved;
    for (const ItemCleanupResult& result : summary.results) {
        if (result.status.isSuccess())
            moved.insert(result.item.url());
    }
    ASSERT_TRUE(moved.covers(inside));

    EXPECT_TRUE(EventLoop::spinUntil([&] { return screen->listModel()->rowOf(inside) < 0; }))
        << "the other window still lists a file the clean-up moved";
    EXPECT_EQ(screen->listModel()->rowOf(kept), 0);
    EXPECT_EQ(env.environment->largeFiles().files().size(), 1);
    EXPECT_EQ(env.environment->largeFiles().files().last().id_, kept);
    EXPECT_EQ(env.largeFilesService->scans, scans) << "nothing is scanned again";
    const auto isMoved = [&](const CleanItem& item) { return moved.covers(item.url()); };
    const QList<CleanItem>& offered = otherModel.state().as<CleaningState::Results>()->result.items;
    EXPECT_FALSE(std::any_of(offered.cbegin(), offered.cend(), isMoved)) << "a moved item is still offered";
    ASSERT_TRUE(otherModel.lastScanResult().has_value());
    EXPECT_FALSE(std::any_of(otherModel.lastScanResult()->items.cbegin(), otherModel.lastScanResult()->items.cend(),
                             isMoved));
}

TEST_F(CleanupTriggerTest, AWindowClosedDuringACleanupStillRecordsIt)
{
    scanAndClean(view->viewModel());
    view.reset();

    ASSERT_TRUE(EventLoop::spinUntil([&] { return env.environment->keeper().keptCount() == 0; }));
    EXPECT_TRUE(env.environment->cleanupHistory().lastReclaimedBytes().has_value());
    EXPECT_EQ(env.environment->cleanupHistory().events().size(), 1);
}

TEST_F(AppRootViewTest, TheOverviewsScanStartsAScanOnTheCleanupTab)
{
    open();
    auto* overview = qobject_cast<OverviewView*>(view->currentScreen());
    ASSERT_NE(overview, nullptr);

    overview->scanButton()->click();

    EXPECT_EQ(view->selection(), KVNavTab::cleanup);
    EXPECT_NE(qobject_cast<CleanupView*>(view->currentScreen()), nullptr);
    EXPECT_TRUE(view->viewModel().state().is<CleaningState::Scanning>());
    view->viewModel().cancelScan();
}

} // namespace
