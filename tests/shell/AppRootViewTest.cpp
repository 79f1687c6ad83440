/*
 * Drives AppRootView as a window would, over a TestEnvironment whose services count their calls
 * and can be held at a gate. It checks which work an appearance, a click or a store change sets
 * off. A change in a store leaves an update pending, the update feeds the shown screen at a coming
 * frame, and the screen's requests go back to the stores as signals; a typical case therefore
 * makes a change, spins the event loop until a condition holds, and then reads the screen or a
 * counter. Two fixtures built on AppRootViewTest add screens prepared beforehand and a clean-up of
 * files on disk.
 */
#include "EventLoop.h"
#include "SteppedMotions.h"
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
#include "screens/cleanup/CleanupResultsView.h"
#include "screens/cleanup/CleanupView.h"
#include "design/KVMetricBlock.h"
#include "design/KVSegmentedStorageBar.h"
#include "design/KVNumericText.h"
#include "design/KVAnimation.h"
#include "design/KVChart.h"
#include "design/KVMotion.h"
#include "design/KVProgressBar.h"
#include "screens/overview/OverviewRules.h"
#include "screens/overview/OverviewView.h"
#include "screens/overview/StorageRowList.h"
#include "screens/storage/StorageCategoryDetailSheet.h"
#include "screens/storage/StorageView.h"
#include "shell/RootScreenData.h"
#include "shell/AppRootView.h"
#include "shell/CrossScreenActions.h"
#include "platform/FramePace.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace {

// Holds the environment and one view on it. The view is declared last and so destroyed first,
// while the stores it was given still exist. A test may reset the view earlier to play a window
// that closes during work.
class AppRootViewTest : public ::testing::Test {
protected:
    // Opens the view as a window would.
    AppRootView& open(KVNavTab tab = KVNavTab::overview)
    {
        // Built on the first call and then kept: a test that drops its view and opens another sees
        // the same stores and history. Fakes and preferences that the environment should start
        // with have to be set up before this.
        if (!env.environment)
            env.build();
        view = std::make_unique<AppRootView>(*env.environment, tab);
        // The view has not been shown at this point, so the launch measurement and the first tab's
        // work start within this call. Tests can look for a task straight after open(), without
        // waiting for a frame.
        view->handleAppear();
        return *view;
    }

    // Goes through the button, so the nav bar's wiring is covered as well. The switch is complete
    // when click() returns: tests read currentScreen() without running the event loop.
    void click(KVNavTab tab) { view->navBar()->button(tab)->click(); }

    // Until the changes made so far have been fed to the shown screen (at
    // the next frame).
    void waitForFeed()
    {
        // One pass first, so that changes still queued can ask for their update; otherwise the
        // wait below could find nothing pending and end too early.
        QCoreApplication::processEvents();
        ASSERT_TRUE(EventLoop::spinUntil([&] { return !view->hasUpdatePending(); }));
    }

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
    // A figure 600 s old is kept, while one of exactly 3600 s is measured again, so an hour
    // already counts as stale. With nothing cached the setting alone decides, and with the setting
    // off no age leads to a measurement.
    const QList<Case> cases = {
        {true, 10 * 60, false},     {true, 2 * 3600, true},   {true, 3600, true},
        {true, std::nullopt, true}, {false, 2 * 3600, false}, {false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        TestEnvironment local;
        // Closed before the view appears, so that a run that starts cannot end before
        // hasPendingRun() is read.
        local.breakdownService->gate.close();
        local.preferences.setBoolean(AppSettings::measureAtLaunchKey, c.measuresAtLaunch);
        if (c.ageSeconds) {
            StorageBreakdownMeasurement measurement;
            measurement.sizes = {{StorageCategory::media, 1000}};
            // The age counts back from the fake clock, which makes the 3600 s case exact however
            // slowly the test runs.
            measurement.measuredAt = local.clock.now().addSecs(-*c.ageSeconds);
            // Has to be in the preferences before build(), because the store takes up its cache
            // when the environment is constructed.
            local.preferences.setJson(StorageBreakdownStore::cacheKey, measurement.toJson());
        }
        AppEnvironment& environment = local.build();
        AppRootView root(environment);

        root.handleAppear();

        EXPECT_TRUE(environment.systemMonitor().wantsSampling());
        EXPECT_EQ(environment.storageBreakdown().hasPendingRun(), c.measures)
            << c.measuresAtLaunch << " " << c.ageSeconds.value_or(-1);
        // Lets a held run go on before the view and the environment leave scope; it would
        // otherwise still be waiting at the gate when they are destroyed.
        local.breakdownService->gate.open();
        root.handleDisappear();
    }
}

// Constructing a view is not the same as its appearing: handleAppear() is what asks for sampling
// and measuring, so a view built and not yet opened costs no background work.
TEST_F(AppRootViewTest, NothingStartsBeforeTheWindowAppears)
{
    env.build();
    AppRootView root(*env.environment);
    EXPECT_FALSE(env.environment->systemMonitor().wantsSampling());
    EXPECT_FALSE(env.environment->storageBreakdown().hasPendingRun());
}

TEST_F(AppRootViewTest, AWindowOnScreenStartsItsWalksAfterItsFirstFrame)
{
    // With both gates closed, a walk that has started stays visible as pending, so the checks do
    // not depend on how fast the fakes answer.
    env.breakdownService->gate.close();
    env.largeFilesService->gate.close();
    env.build();
    AppRootView root(*env.environment, KVNavTab::largeFiles);
    int firstFrames = 0;
    QObject::connect(&root, &AppRootView::firstFrameShown, [&] { ++firstFrames; });
    // Shown before handleAppear(): that order is what makes the view wait for a frame. A view that
    // is not on screen starts its walks inside handleAppear().
    root.show();
    root.handleAppear();
    EXPECT_TRUE(env.environment->systemMonitor().wantsSampling()) << "the monitor starts at once";
    EXPECT_FALSE(env.environment->storageBreakdown().hasPendingRun()) << "no walk before the first frame";
    EXPECT_FALSE(env.environment->largeFiles().hasTask());
    EXPECT_EQ(firstFrames, 0);

    // repaint() paints before it returns, but the walks follow from the event loop, hence the spin
    // after it.
    root.repaint();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return env.environment->storageBreakdown().hasPendingRun(); }));
    // Checked without another wait, so the tab's scan has to start no later than the launch
    // measurement.
    EXPECT_TRUE(env.environment->largeFiles().hasTask()) << "the first tab's appear action ran too";
    EXPECT_EQ(firstFrames, 1);
    root.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(firstFrames, 1) << "told once, not per frame";
    env.breakdownService->gate.open();
    env.largeFilesService->gate.open();
    root.handleDisappear();
}

// Visits the tab three times and expects one scan. The second visit meets a scan still held at the
// gate and the third a finished one; in neither case is the store idle, which is the condition for
// starting by itself.
TEST_F(AppRootViewTest, LargeFilesScanAutomaticallyOnceWhileIdle)
{
    env.largeFilesService->gate.close();
    open();

    click(KVNavTab::largeFiles);
    EXPECT_TRUE(env.environment->largeFiles().hasTask());
    click(KVNavTab::apps);
    click(KVNavTab::largeFiles);
    // Opened after the second visit, so that visit is sure to have found the scan still running.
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
    // Opens directly on the tab, where the first appearance would start the scan; the setting has
    // to hold there too, not just on a later click.
    open(KVNavTab::largeFiles);
    EXPECT_FALSE(env.environment->largeFiles().hasTask());
    EXPECT_TRUE(std::holds_alternative<LargeFilesStore::Idle>(env.environment->largeFiles().phase()));
    EXPECT_EQ(env.largeFilesService->scans, 0);
}

// The rule of the Large Files scan, applied to the app listing: coming back during a listing or
// after it must not start another.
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
    // Nothing should be running here. If the last click did start a listing, this lets it end, so
    // that it shows up in the count below.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->installedApps().hasTask(); }));

    EXPECT_EQ(env.appsService->listings, 1);
}

TEST_F(AppRootViewTest, OverviewAndStorageRefreshTheDiskWhenTheyAppear)
{
    open(KVNavTab::cleanup);
    // Read after open(), whose own readings are not the subject. From r, Storage makes it r + 1,
    // Overview r + 2, and Cleanup leaves it at r + 2.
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
    // An identifier that names a category exactly opens Storage focused on it. "applications" goes
    // to Apps and leaves the focus as it was; "remainder" and "free" name no category, so they
    // open Storage and leave the focus alone as well. The match is case-sensitive: "Downloads" is
    // treated like an unknown name and sets no focus.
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
        // A new view per row, so that neither the tab nor the focus of one row carries over into
        // the next. It is not opened, as openSegment() works without an appearance.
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
    // Read with no wait after openSegment(): the focus reaches the screen as part of the switch,
    // not with a later feed.
    EXPECT_EQ(storage->focusedCategory(), StorageCategory(StorageCategory::downloads));

    // Plays the sheet being closed. The focus belongs to the root view: the signal clears it
    // there, and the next feed brings the cleared value back to the screen, so both ends are
    // checked.
    emit storage->focusedCategoryChanged(std::nullopt);
    waitForFeed();
    EXPECT_FALSE(view->storageFocus().has_value());
    EXPECT_FALSE(storage->focusedCategory().has_value());
}

TEST_F(AppRootViewTest, TheStorageScreenIsFedTheMeasurement)
{
    open(KVNavTab::storage);
    auto* storage = qobject_cast<StorageView*>(view->currentScreen());
    ASSERT_NE(storage, nullptr);
    env.environment->storageBreakdown().refresh();
    // Two waits are needed: this one for the store to have its figures, the next for those figures
    // to be fed to the screen a frame later.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->storageBreakdown().hasPendingRun(); }));
    waitForFeed();

    const StorageData& shown = storage->data();
    // Compares with data composed anew from the same environment, so a store value that the feed
    // left out would show as a difference.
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
    // The comma operator clicks first and then reads currentScreen(), so the cast sees the Apps
    // screen and not the one being left.
    auto* apps = qobject_cast<AppsView*>((click(KVNavTab::apps), view->currentScreen()));
    ASSERT_NE(apps, nullptr);
    apps->setQuery(QStringLiteral("edit"));
    const int readings = env.disk->readings;

    // The tab is already selected: the click must neither rebuild the screen, which would lose the
    // query, nor run its appear action again.
    click(KVNavTab::apps);

    EXPECT_EQ(view->currentScreen(), apps);
    EXPECT_EQ(apps->query(), QStringLiteral("edit"));
    EXPECT_EQ(env.disk->readings, readings);

    // Another tab and back: a new screen with its filters at their start.
    click(KVNavTab::largeFiles);
    // The test goes by the filter and not by the address, since a new screen may be allocated
    // where the deleted one was.
    auto* again = qobject_cast<LargeFilesView*>(view->currentScreen());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->sizeFilter(), LargeFileSizeFilter::all);
}

// What a screen held when it was first shown.
template <typename Screen>
struct DataAtShow : QObject {
    // Installed on a screen as an event filter, this takes a copy of the screen's data at the
    // moment it is shown, which tells data fed before the show from data fed after it.
    explicit DataAtShow(Screen* watched) : screen(watched) {}
    Screen* screen;
    // The decayed type makes this a copy even when data() returns a reference; a reference would
    // follow later feeds and hide the difference.
    std::optional<std::decay_t<decltype(std::declval<Screen&>().data())>> atShow;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An event filter runs before the widget handles the event, so the copy holds what was fed
        // ahead of the show. With atShow already set, a later show does not replace the first
        // copy.
        if (watched == screen && event->type() == QEvent::Show && !atShow)
            atShow = screen->data();
        // False passes the event on; true would keep the show event from the screen.
        return false;
    }
};

// In a window on screen, the spared tabs' screens are built beforehand as
// spares; a switch shows one, and it is still a screen that starts afresh.
// Most cases spare every tab, so that each kind of screen is seen as a spare.
class SpareScreensTest : public AppRootViewTest {
protected:
    AppRootView& openOnScreen(KVNavTab tab, const QList<KVNavTab>& spared = KVNavTab::allCases())
    {
        open(tab);
        view->setSparedTabs(spared);
        view->resize(1000, 700);
        view->show();
        // Spares are built in later turns of the event loop, so the wait is needed before a test
        // asks for one. It is an EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(EventLoop::spinUntil([&] { return sparesReady(); }));
        return *view;
    }

    // True when the spares are exactly those wanted: the spared tabs without the one shown. With
    // Storage and Cleanup spared and Storage shown, Cleanup must have a spare and the other tabs
    // none. As both sides are compared, a spare too many makes it false just as a missing one
    // does. With no tab spared it holds once no spare is left.
    bool sparesReady() const
    {
        return std::ranges::all_of(KVNavTab::allCases(), [&](KVNavTab tab) {
            const bool wanted = tab != view->selection() && view->sparedTabs().contains(tab);
            return wanted == (view->spareScreen(tab) != nullptr);
        });
    }

    // Where a switch finds its screen: built beforehand as a spare, or built
    // at the switch.
    struct SpareCase {
        const char* what;
        QList<KVNavTab> spared;
    };
    // Lets a test run the same checks both ways. The empty list leaves no spare to find, so a
    // click has to build its screen.
    static QList<SpareCase> spareCases()
    {
        return {{"spares built beforehand", AppRootView::defaultSparedTabs()}, {"screens built at the switch", {}}};
    }

    // Opens on Cleanup with the figures of a running machine (a measurement,
    // a reading of every monitor), then stops the monitor, so that nothing
    // changes but what the test does.
    void openWithStillFigures(const QList<KVNavTab>& spared)
    {
        openOnScreen(KVNavTab::cleanup, spared);
        env.environment->storageBreakdown().refresh();
        ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->storageBreakdown().hasPendingRun(); }));
        // Taken while the view still counts as on screen; the next line stops the monitor, and the
        // figures then stay at this reading.
        env.environment->systemMonitor().sample();
        view->setOnScreen(false);
        ASSERT_FALSE(env.environment->systemMonitor().isRunning());
        ASSERT_TRUE(EventLoop::spinUntil([&] { return sparesReady(); }));
    }

    // A click, and the window's paint of the new screen.
    void showAndPaint(KVNavTab tab)
    {
        click(tab);
        bool painted = false;
        // Notes the window's next UpdateRequest, the event through which Qt has a top-level widget
        // paint what was marked for update. The flag lives outside the watcher and is declared
        // before it, so it outlives the filter that writes to it.
        struct PaintWatch : QObject {
            bool* painted;
            bool eventFilter(QObject*, QEvent* event) override
            {
                *painted |= event->type() == QEvent::UpdateRequest;
                return false;
            }
        } watch;
        watch.painted = &painted;
        // Installed after the click but before the event loop runs again, so a paint the switch
        // has posted is still to come and cannot be missed.
        view->installEventFilter(&watch);
        ASSERT_TRUE(EventLoop::spinUntil([&] { return painted; }));
        view->removeEventFilter(&watch);
        // One more turn for what was put off until after the paint, such as deleting the screen
        // that was left.
        QCoreApplication::processEvents();
    }
};

TEST_F(SpareScreensTest, ASwitchShowsTheSpareAndItsViewStateStartsAfresh)
{
    // Per tab: a change of the screen's own view state, and whether it holds.
    struct Case {
        KVNavTab tab;
        std::function<void(QWidget*)> change;
        std::function<bool(QWidget*)> changed;
    };
    const QList<Case> cases = {
        {KVNavTab::largeFiles,
         [](QWidget* w) { qobject_cast<LargeFilesView*>(w)->setSizeFilter(LargeFileSizeFilter::over1GB); },
         [](QWidget* w) { return qobject_cast<LargeFilesView*>(w)->sizeFilter() != LargeFileSizeFilter::all; }},
        {KVNavTab::apps, [](QWidget* w) { qobject_cast<AppsView*>(w)->setQuery(QStringLiteral("edit")); },
         [](QWidget* w) { return !qobject_cast<AppsView*>(w)->query().isEmpty(); }},
    };
    openOnScreen(KVNavTab::overview);
    for (const Case& c : cases) {
        const std::string name = c.tab.rawValue().toStdString();
        // A QPointer turns null when its widget is deleted. The test relies on that further down
        // to see the screen go, where a plain pointer would dangle.
        QPointer<QWidget> spare = view->spareScreen(c.tab);
        ASSERT_NE(spare, nullptr) << name;
        EXPECT_FALSE(spare->isVisible()) << name;

        showAndPaint(c.tab);
        EXPECT_EQ(view->currentScreen(), spare.data()) << name;
        EXPECT_TRUE(spare->isVisible()) << name;
        // The spare has become the current screen itself and no copy of it was made, so its place
        // is empty until the tab is left again.
        EXPECT_EQ(view->spareScreen(c.tab), nullptr) << name;
        c.change(spare);
        ASSERT_TRUE(c.changed(spare)) << name;

        // The screen left is hidden at once and goes after the switch's paint.
        click(KVNavTab::overview);
        ASSERT_FALSE(spare.isNull()) << name;
        EXPECT_FALSE(spare->isVisible()) << name;
        // Waits for two things: the old screen deleted, and a new spare built in its place.
        // Without the second, the next visit might build its screen at the click and leave the
        // spare untested.
        ASSERT_TRUE(EventLoop::spinUntil([&] { return spare.isNull() && sparesReady(); })) << name;
        showAndPaint(c.tab);
        EXPECT_FALSE(c.changed(view->currentScreen())) << name;
        // Back to Overview, so that the next case starts from the same tab and finds its own spare
        // waiting.
        showAndPaint(KVNavTab::overview);
        ASSERT_TRUE(EventLoop::spinUntil([&] { return sparesReady(); })) << name;
    }
}

// Only the screens slow to build are spared unless told otherwise: Large
// Files and Apps are built when chosen, and spares of tabs no longer spared
// are dropped.
TEST_F(SpareScreensTest, OnlyTheScreensSlowToBuildAreSparedByDefault)
{
    // Uses open() and not openOnScreen(), which would replace the default list under test with one
    // of its own.
    open(KVNavTab::overview);
    EXPECT_EQ(view->sparedTabs(), AppRootView::defaultSparedTabs());
    view->resize(1000, 700);
    view->show();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return sparesReady(); }));
    EXPECT_NE(view->spareScreen(KVNavTab::storage), nullptr);
    EXPECT_NE(view->spareScreen(KVNavTab::cleanup), nullptr);
    EXPECT_EQ(view->spareScreen(KVNavTab::largeFiles), nullptr);
    EXPECT_EQ(view->spareScreen(KVNavTab::apps), nullptr);

    showAndPaint(KVNavTab::apps);
    EXPECT_NE(qobject_cast<AppsView*>(view->currentScreen()), nullptr);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return sparesReady(); }));
    // Overview has no spare while it is shown, so its place in the default list can be seen only
    // from another tab.
    EXPECT_NE(view->spareScreen(KVNavTab::overview), nullptr);
    EXPECT_EQ(view->spareScreen(KVNavTab::largeFiles), nullptr);

    view->setSparedTabs(KVNavTab::allCases());
    ASSERT_TRUE(EventLoop::spinUntil([&] { return sparesReady(); }));
    QPointer<QWidget> largeFiles = view->spareScreen(KVNavTab::largeFiles);
    ASSERT_NE(largeFiles, nullptr);
    view->setSparedTabs(AppRootView::defaultSparedTabs());
    // Checked without running the event loop: spares no longer wanted are deleted inside
    // setSparedTabs(), whereas new ones take some turns to build.
    EXPECT_TRUE(largeFiles.isNull());
    EXPECT_TRUE(sparesReady());
}

// A hidden spare is neither fed, nor painted, nor moving while the stores
// change and the monitor samples.
TEST_F(SpareScreensTest, HiddenSparesDoNoWork)
{
    openOnScreen(KVNavTab::cleanup);
    // Adds one per paint event seen, the comparison counting as 0 or 1, and lets the event through
    // so that watching changes nothing.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    // Takes in the spares' descendants at any depth, as a child widget can be painted without its
    // parent getting a paint event.
    QList<QWidget*> watched;
    for (KVNavTab tab : {KVNavTab::overview, KVNavTab::storage, KVNavTab::largeFiles, KVNavTab::apps}) {
        QWidget* spare = view->spareScreen(tab);
        ASSERT_NE(spare, nullptr);
        watched << spare << spare->findChildren<QWidget*>();
    }
    for (QWidget* widget : watched)
        widget->installEventFilter(&counter);
    // Looks the spare up at each use, so the comparison is with whichever screen is in the spare's
    // place at that time.
    const auto storage = [&] { return qobject_cast<StorageView*>(view->spareScreen(KVNavTab::storage)); };
    const StorageData before = storage()->data();

    // From here to the refresh, the monitor, the history and the breakdown store all change. A
    // feed, paint or animation that reached a spare by mistake would have cause to show up in the
    // checks.
    env.environment->systemMonitor().sample();
    env.environment->systemMonitor().refreshDiskSpace();
    env.environment->cleanupHistory().recordScan(5, env.clock.now());
    env.environment->storageBreakdown().refresh();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->storageBreakdown().hasPendingRun(); }));
    view->repaint();
    QCoreApplication::processEvents();

    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(storage()->data(), before) << "a spare is fed only when shown";
    for (KVNavTab tab : {KVNavTab::overview, KVNavTab::storage, KVNavTab::largeFiles, KVNavTab::apps}) {
        QWidget* spare = view->spareScreen(tab);
        // findChildren() searches the whole tree below the spare, so a timer or an animation owned
        // by a nested widget counts too.
        for (const QTimer* timer : spare->findChildren<QTimer*>())
            EXPECT_FALSE(timer->isActive()) << tab.rawValue().toStdString();
        for (const QAbstractAnimation* motion : spare->findChildren<QAbstractAnimation*>())
            EXPECT_NE(motion->state(), QAbstractAnimation::Running)
                << tab.rawValue().toStdString() << " " << motion->parent()->metaObject()->className();
    }
    // Shown, the screen is fed the store's figures.
    QPointer<StorageView> shown = storage();
    showAndPaint(KVNavTab::storage);
    ASSERT_EQ(view->currentScreen(), shown.data());
    EXPECT_EQ(shown->data(), RootScreenData::storageData(*env.environment));
}

// A Storage spare is fed as its tab is chosen, before it shows: the screen
// that appears already holds the measurement (its figures are laid out
// once, with the show), and the focused category's sheet opens on it.
TEST_F(SpareScreensTest, TheStorageSpareShowsWithTheMeasurementAlreadyInIt)
{
    openOnScreen(KVNavTab::overview);
    env.environment->storageBreakdown().refresh();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->storageBreakdown().hasPendingRun(); }));
    auto* spare = qobject_cast<StorageView*>(view->spareScreen(KVNavTab::storage));
    ASSERT_NE(spare, nullptr);
    const StorageData measured = RootScreenData::storageData(*env.environment);
    // Makes sure there is a difference to see: if the spare already held the measurement, the
    // check at the show would pass without any feed.
    ASSERT_NE(spare->data(), measured) << "a hidden spare is not fed";

    DataAtShow<StorageView> watch(spare);
    spare->installEventFilter(&watch);
    // One call both switches to Storage and sets the focus, so the feed before the show has to
    // carry the figures as well as the category.
    view->openSegment(QStringLiteral("documents"));
    spare->removeEventFilter(&watch);

    ASSERT_EQ(view->currentScreen(), spare);
    ASSERT_TRUE(watch.atShow.has_value());
    EXPECT_EQ(*watch.atShow, measured);
    EXPECT_EQ(spare->focusedCategory(), StorageCategory::documents);
}

// The Overview spare, too, is fed before it shows; its storage legend's
// figures stand still as they do on Storage, wherever the feed finds them
// before the screen's layout.
TEST_F(SpareScreensTest, TheOverviewSpareShowsFedAndItsLegendStandsStillAsStoragesDoes)
{
    openOnScreen(KVNavTab::storage);
    env.environment->storageBreakdown().refresh();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->storageBreakdown().hasPendingRun(); }));
    // Lets the shown Storage screen take the measurement first, so the stores and the figures on
    // screen agree before Overview is chosen.
    waitForFeed();
    auto* spare = qobject_cast<OverviewView*>(view->spareScreen(KVNavTab::overview));
    ASSERT_NE(spare, nullptr);
    const OverviewData before = spare->data();

    DataAtShow<OverviewView> watch(spare);
    spare->installEventFilter(&watch);
    // On for the two switches below, so that a figure that would roll is caught rolling.
    KVMotion::setAnimationsEnabled(true);
    click(KVNavTab::overview);
    spare->removeEventFilter(&watch);
    ASSERT_EQ(view->currentScreen(), spare);
    const OverviewData shown = spare->data();
    // Collects the texts and not just a count, so a failure names the figures that were moving.
    const auto rolling = [](const QList<KVNumericText*>& figures) {
        QStringList texts;
        for (const KVNumericText* figure : figures)
            if (figure->isRolling())
                texts << figure->text();
        return texts;
    };
    // Read before the click on Storage, since leaving Overview hides the screen and lets it be
    // deleted.
    const QStringList overviewRolling = rolling(spare->storageBar()->legend()->findChildren<KVNumericText*>());

    click(KVNavTab::storage);
    auto* storage = qobject_cast<StorageView*>(view->currentScreen());
    ASSERT_NE(storage, nullptr);
    const QStringList storageRolling =
        rolling(storage->findChild<KVSegmentedStorageBar*>()->legend()->findChildren<KVNumericText*>());
    KVMotion::setAnimationsEnabled(false);

    ASSERT_TRUE(watch.atShow.has_value());
    EXPECT_NE(*watch.atShow, before) << "fed before it showed";
    // Together with the check above this fixes the order: the data changed before the show, and
    // nothing more was fed from there to the end of the switch.
    EXPECT_EQ(*watch.atShow, shown);
    EXPECT_EQ(storageRolling, QStringList()) << "a switch shows Storage's figures at once";
    EXPECT_EQ(overviewRolling, storageRolling) << "the same legend figures stand still on both screens";
}

// A switch shows a screen's figures at once, whether the screen was built
// beforehand as a spare (with the figures of that moment, or none) or at the
// switch: its first frame is the picture it keeps while its figures stay,
// nothing on it rolls or grows in from zeros or dashes, and only a figure
// that changes while it shows moves.
TEST_F(SpareScreensTest, ASwitchShowsSettledFiguresFromItsFirstFrame)
{
    for (const SpareCase& c : spareCases()) {
        SCOPED_TRACE(c.what);
        // The figures of a running machine: a measurement, two readings of
        // every monitor; then the monitor stops, so that nothing changes
        // while the frames are compared.
        openWithStillFigures(c.spared);
        // An ASSERT that fails in a helper returns from the helper alone; without this check the
        // test would go on with a view that may not be ready.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(env.environment->systemMonitor().cpu().has_value());

        // Created once the figures are in place. From here the test moves the motions' clock
        // itself through the driver, so how long a grab takes has no effect on the frames
        // compared.
        SteppedMotions motions;
        auto& driver = motions.driver;
        // What the window shows of each figure of the screen (its texts,
        // bars and charts), wherever the screen's layout puts it.
        const auto frame = [&] {
            // Takes the pixels the window has on screen. QWidget::grab() would draw the widgets
            // anew and could differ from what the user saw.
            const QImage shown = view->screen()->grabWindow(view->winId()).toImage();
            const qreal ratio = shown.devicePixelRatio();
            QList<QImage> figures;
            QList<QWidget*> parts;
            for (QWidget* part : view->currentScreen()->findChildren<QWidget*>()) {
                // The storage rows settle their heights in a second layout
                // after the first frame: their figures move down a little.
                bool inRows = false;
                // Walks up through the parents, as a figure may sit several widgets below the row
                // list.
                for (QWidget* above = part; above && !inRows; above = above->parentWidget())
                    inRows = qobject_cast<StorageRowList*>(above) != nullptr;
                if (part->isVisible() && !inRows
                    && (qobject_cast<KVNumericText*>(part) || qobject_cast<KVProgressBar*>(part)
                        || qobject_cast<KVChart*>(part)))
                    parts << part;
            }
            for (QWidget* part : std::as_const(parts)) {
                const QRect area(part->mapTo(view.get(), QPoint(0, 0)), part->size());
                // Widgets measure in logical pixels, the image in device pixels. At a ratio of 2,
                // a figure at (10, 20) sized 100 x 30 is cut out at (20, 40) with 200 x 60.
                figures << shown.copy(QRect(area.topLeft() * ratio, area.size() * ratio));
            }
            return figures;
        };
        // Overview and Storage come up more than once, so that a return to a tab is covered
        // besides its first showing. The fixture starts on Cleanup, which makes the first click a
        // true switch.
        for (KVNavTab tab : {KVNavTab::overview, KVNavTab::storage, KVNavTab::overview, KVNavTab::cleanup,
                             KVNavTab::storage, KVNavTab::overview}) {
            const std::string name = tab.rawValue().toStdString();
            ASSERT_TRUE(EventLoop::spinUntil([&] { return sparesReady(); })) << name;
            // The switch and its first frame: the screen laid out and
            // painted before any motion's clock moves.
            click(tab);
            // Posted layout requests are delivered first, then the rest of the events, and
            // repaint() draws before it returns. Grabbing sooner could catch a screen that is not
            // yet laid out.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            view->repaint();
            const QList<QImage> first = frame();
            QWidget* screen = view->currentScreen();
            for (const KVNumericText* figure : screen->findChildren<KVNumericText*>())
                EXPECT_FALSE(figure->isRolling()) << name << ": " << figure->text().toStdString();
            for (const KVProgressBar* bar : screen->findChildren<KVProgressBar*>())
                EXPECT_FALSE(bar->isMoving()) << name;
            for (const KVAnimation* motion : screen->findChildren<KVAnimation*>())
                EXPECT_FALSE(motion->isRunning()) << name << ": " << motion->parent()->metaObject()->className();
            if (tab == KVNavTab::overview) {
                const auto* overview = qobject_cast<OverviewView*>(screen);
                ASSERT_NE(overview, nullptr);
                EXPECT_EQ(overview->headlineText()->text(), QStringLiteral("40 GB")) << "the disk's free space";
                EXPECT_NE(overview->tiles()[2]->value(), QStringLiteral("—")) << "the CPU's reading";
            }
            // The frames of the next second, the motions' clock stepped a
            // frame at a time: the same picture in each.
            for (int step = 1; step <= 20; ++step) {
                driver.advanceBy(50);
                QCoreApplication::processEvents();
                // The lists are compared picture by picture and in length, so a figure that
                // appears or vanishes fails as well. The ASSERT stops at the first frame that
                // differs.
                ASSERT_TRUE(frame() == first) << name << ": the frame " << step * 50 << " ms after the switch";
            }
        }
    }
}

// A volume that a busy machine keeps writing to: each reading finds a
// gigabyte less free space than the one before.
class BusyDiskSpace : public CountingDiskSpace {
public:
    BusyDiskSpace() : CountingDiskSpace({400'000'000'000, 500'000'000'000, QStringLiteral("Home")}) {}
    DiskSpaceInfo getDiskSpace() const override
    {
        // The base call comes first because it counts the reading; the count used below therefore
        // includes this one.
        DiskSpaceInfo info = CountingDiskSpace::getDiskSpace();
        // After three readings the free space is 3'000'000'000 bytes lower. The factor is a plain
        // int and the product would pass 2'147'483'647 at that point, so the count is widened to
        // qint64 before multiplying.
        info.freeBytes -= qint64(readings) * 1'000'000'000;
        return info;
    }
};

// The frame the user sees right after a switch (the window grabbed before
// any further event is handled) is the picture the screen keeps while its
// figures stay: the disk read as the tab is chosen is already in it, and no
// figure is on its way from zero, a dash or an older reading. That holds
// for a screen prepared beforehand as a spare, one built at the switch, and
// one that comes back after it was shown before.
TEST_F(SpareScreensTest, TheFirstFrameAfterASwitchIsSettledOnTheFiguresOfTheSwitch)
{
    // Replaced before the environment is built, so that the monitor gets this disk. As its answer
    // changes with each reading, a screen still showing an older one cannot pass by chance.
    env.disk = std::make_shared<BusyDiskSpace>();
    // The second pass keeps the environment of the first, with its stores and its falling free
    // space; openOnScreen() puts a new view in place of the old one.
    for (const SpareCase& c : spareCases()) {
        SCOPED_TRACE(c.what);
        // No sampling from here on: the disk is read only by the switches.
        openWithStillFigures(c.spared);
        if (HasFatalFailure())
            return;

        SteppedMotions motions;
        auto& driver = motions.driver;
        // The shown screen's part of a picture of the window.
        const auto screenPart = [&](const QImage& window) {
            const QWidget* screen = view->currentScreen();
            const qreal ratio = window.devicePixelRatio();
            const QRect area(screen->mapTo(view.get(), QPoint(0, 0)), screen->size());
            return window.copy(QRect(area.topLeft() * ratio, area.size() * ratio));
        };
        // Three visits to Overview and three to Storage, so that both are seen on a first showing
        // and again after having been left.
        for (KVNavTab tab : {KVNavTab::overview, KVNavTab::storage, KVNavTab::cleanup, KVNavTab::overview,
                             KVNavTab::storage, KVNavTab::overview, KVNavTab::storage}) {
            const std::string name = tab.rawValue().toStdString();
            ASSERT_TRUE(EventLoop::spinUntil([&] { return sparesReady(); })) << name;
            const int readings = env.disk->readings;
            click(tab);
            // Grabbed straight after the click with no event handled in between. Running the event
            // loop first would give a late feed the chance to repair the picture.
            const QImage first = screenPart(view->grab().toImage());
            // Read after the click, so it is the reading the switch itself made; the screen's
            // texts are checked against this one.
            const DiskSpaceInfo known = env.environment->systemMonitor().diskSpace();
            QWidget* screen = view->currentScreen();
            // Cleanup is left out because choosing it reads no disk.
            if (tab != KVNavTab::cleanup) {
                ASSERT_GT(env.disk->readings, readings) << name << ": the switch reads the disk";
            }
            // Gathered in a list, so that one failure message names all the figures still rolling.
            QStringList rolling;
            for (const KVNumericText* figure : screen->findChildren<KVNumericText*>())
                if (figure->isRolling())
                    rolling << figure->text();
            EXPECT_EQ(rolling, QStringList()) << name;
            if (const auto* overview = qobject_cast<OverviewView*>(screen)) {
                EXPECT_EQ(overview->headlineText()->text(), OverviewRules::headline(known)) << "the free space";
                EXPECT_EQ(overview->tiles()[0]->value(), OverviewRules::storageTile(known).value) << "the tile";
            }
            if (const auto* storage = qobject_cast<StorageView*>(screen)) {
                EXPECT_EQ(storage->data(), RootScreenData::storageData(*env.environment)) << "Used, Free, Total";
            }

            // What the switch left to do, and every motion's time after it:
            // the picture stands as it was first drawn.
            waitForFeed();
            // Runs the motions' clock on by a second, so that one started by the feed just awaited
            // would change the picture too.
            driver.stepFor(1000, 50);
            QCoreApplication::processEvents();
            EXPECT_TRUE(screenPart(view->grab().toImage()) == first) << name << ": the frame a second later";
        }
    }
}

// The Cleanup screen watches the window's cleanup itself: its spare goes
// when the cleanup moves on, and the one built after the work shows where
// it stands.
TEST_F(SpareScreensTest, TheCleanupSpareGoesWithEachNewStateAndReturnsAfterTheWork)
{
    // Gives the scan a cache folder with allocated bytes to find, so that it ends in results. It
    // has to be there before startScan().
    ASSERT_TRUE(allocateFile(env.home.makeFile("Library/Caches/GeoServices/tiles.db"), 8192));
    openOnScreen(KVNavTab::overview);
    QPointer<QWidget> idleSpare = view->spareScreen(KVNavTab::cleanup);
    ASSERT_NE(idleSpare, nullptr);

    CleaningViewModel& model = view->viewModel();
    model.startScan();
    // Checked without a turn of the event loop: the spare is dropped during startScan(), so a
    // click right after it cannot show the outdated idle state.
    EXPECT_EQ(view->spareScreen(KVNavTab::cleanup), nullptr);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return model.state().is<CleaningState::Results>(); }));
    ASSERT_TRUE(EventLoop::spinUntil([&] { return view->spareScreen(KVNavTab::cleanup) != nullptr; }));
    EXPECT_TRUE(idleSpare.isNull()) << "the spare of the idle state is gone";
    // The replacement is there and the workers are done, which is the order wanted: a spare built
    // in the middle of the work would be dropped again at the next state.
    EXPECT_FALSE(model.hasWorkersRunning());

    auto* spare = qobject_cast<CleanupView*>(view->spareScreen(KVNavTab::cleanup));
    ASSERT_NE(spare, nullptr);
    showAndPaint(KVNavTab::cleanup);
    EXPECT_EQ(view->currentScreen(), spare);
    EXPECT_NE(qobject_cast<CleanupResultsView*>(spare->currentView()), nullptr);
}

TEST_F(AppRootViewTest, TheShownScreenIsFedTheStoresValuesInPlace)
{
    // Set before open(): opening on this tab starts the scan, and that scan is what returns these
    // files.
    env.largeFilesService->files = {
        LargeFile(FilePath(env.home.path() + "/Downloads/a.iso"), std::nullopt, 900'000'000, std::nullopt,
                  LargeFileKind::diskImage),
        LargeFile(FilePath(env.home.path() + "/Downloads/b.mov"), std::nullopt, 700'000'000, std::nullopt,
                  LargeFileKind::video),
    };
    open(KVNavTab::largeFiles);
    auto* screen = qobject_cast<LargeFilesView*>(view->currentScreen());
    ASSERT_NE(screen, nullptr);
    // Waits on the screen's model and not on the store, because the list is fed a frame or so
    // after the store has its files.
    ASSERT_TRUE(EventLoop::spinUntil(
        [&] { return screen->listModel()->rowOf(env.largeFilesService->files.first().id_) >= 0; }));
    // Started after the first fill, so that a reset made while filling the list is not counted
    // against the update in place.
    ModelSignalLog log(screen->listModel());

    // The selection the screen asks for is the store's; an exclusion from it updates the list in place.
    emit screen->selectionChangeRequested({env.largeFilesService->files.first().id_});
    // No wait here: the request reaches the store while the signal is being emitted.
    EXPECT_EQ(env.environment->largeFiles().selection().size(), 1);
    emit screen->excludeRequested(env.largeFilesService->files.first());
    ASSERT_TRUE(
        EventLoop::spinUntil([&] { return screen->listModel()->rowOf(env.largeFilesService->files.first().id_) < 0; }));

    EXPECT_EQ(view->currentScreen(), screen);
    // With the first file gone, the last of the two takes row 0. The row and the absence of a
    // reset together show that a removal took place.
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
    // The move runs in the background. The outcome reaching the screen ends the wait, and the list
    // and the history must be up to date by then, as they are read with no further wait.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return screen->trashFlow().lastMoved().has_value(); }));

    EXPECT_EQ(screen->trashFlow().lastMoved()->count, 1);
    EXPECT_TRUE(screen->trashFlow().failures().isEmpty());
    EXPECT_TRUE(env.environment->largeFiles().files().isEmpty());
    ASSERT_EQ(env.environment->cleanupHistory().events().size(), 1);
    // This is the size in the LargeFile record handed over with the request, not the size of the
    // file made above.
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
    // Destroys the view straight after the request, with no turn of the event loop between them,
    // so the outcome cannot have been delivered to the screen yet.
    view.reset();
    open(KVNavTab::apps);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->installedApps().apps().isEmpty(); }));
    emit qobject_cast<AppsView*>(view->currentScreen())->uninstallRequested(env.appsService->apps.first());
    view.reset();
    // Counts the moves of both closed views, since they went through the same environment; at 0
    // both outcomes are in.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return env.environment->actions().runningMoves() == 0; }));

    EXPECT_TRUE(env.environment->largeFiles().files().isEmpty());
    EXPECT_TRUE(env.environment->installedApps().apps().isEmpty());
    // One event for the file and one for the app, so neither move was lost with its window.
    EXPECT_EQ(env.environment->cleanupHistory().events().size(), 2);
}

// Ages on the screens count to the environment's clock, here years away
// from the machine's.
TEST_F(AppRootViewTest, TheScreensCountAgesByTheEnvironmentsClock)
{
    // Set before the view opens. Two days before this date is years ago for the machine, so an age
    // taken from the system clock could not read "2 days ago".
    env.clock.setNow(QDateTime(QDate(2020, 3, 10), QTime(12, 0), Qt::UTC));
    open();
    env.environment->cleanupHistory().recordScan(5, env.clock.now().addDays(-2));
    waitForFeed();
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
    // Uses up the feed left over from opening, so that the count starts from a view with nothing
    // pending.
    waitForFeed();
    const int fed = view->feedCount();

    // Three stores change with no turn of the event loop in between, so their changes fall into
    // one pending update. Fed one by one, the count would rise by 3.
    env.environment->systemMonitor().refreshDiskSpace();
    env.environment->cleanupHistory().recordScan(5, env.clock.now());
    env.environment->storageBreakdown().refresh();
    waitForFeed();

    EXPECT_EQ(view->feedCount(), fed + 1);
}

// Changes that keep coming, turn after turn (a walk's reports), are fed at
// most once a frame, and the last of them is fed.
TEST_F(AppRootViewTest, ChangesThatKeepComingAreFedAtMostOnceAFrame)
{
    open(KVNavTab::storage);
    waitForFeed();
    const int fed = view->feedCount();
    QElapsedTimer elapsed;
    elapsed.start();

    for (int change = 0; change < 60; ++change) {
        env.environment->cleanupHistory().recordScan(change, env.clock.now());
        // A turn after each change gives an update the chance to run; without it the 60 changes
        // would be joined whatever the pacing.
        QCoreApplication::processEvents();
    }
    waitForFeed();

    // The most feeds the elapsed time allows, rounded down, plus one for a feed at the very start.
    // With frames of 16 ms, 100 ms would give 6 + 1 = 7. Measuring the time keeps the limit right
    // on a slow machine.
    const int frames = int(elapsed.elapsed() / FramePace::frameMilliseconds) + 1;
    EXPECT_GE(view->feedCount(), fed + 1);
    EXPECT_LE(view->feedCount() - fed, frames) << "over " << elapsed.elapsed() << " ms";
    auto* storage = qobject_cast<StorageView*>(view->currentScreen());
    ASSERT_NE(storage, nullptr);
    // A limit on the number of feeds must not cost the final state: the last change may come just
    // after a feed and still has to bring one more.
    EXPECT_EQ(storage->data(), RootScreenData::storageData(*env.environment)) << "the last change is shown";
}

TEST_F(AppRootViewTest, OnlyChangesTheShownScreenShowsAreFed)
{
    open(KVNavTab::largeFiles);
    // The scan started by opening changes the store at its end, and that is a change this screen
    // shows. It has to be over before the count is taken.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->largeFiles().hasTask(); }));
    waitForFeed();
    const int fed = view->feedCount();

    env.environment->systemMonitor().sample();
    env.environment->systemMonitor().refreshDiskSpace();
    env.environment->cleanupHistory().recordScan(5, env.clock.now());
    QCoreApplication::processEvents();
    // A change the screen does not show must not ask for an update at all; one that was merely put
    // off would still be pending here.
    EXPECT_FALSE(view->hasUpdatePending());
    EXPECT_EQ(view->feedCount(), fed);

    // The path need not be in the list: a changed selection is among the things this screen shows,
    // so it brings one feed.
    env.environment->largeFiles().setSelection({FilePath("/x")});
    waitForFeed();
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
    // The repeated call must have no effect. Two windows have asked for sampling, and if both
    // calls were taken off, 2 - 2 = 0 would stop it for the second window, which is still open.
    first.handleDisappear();

    EXPECT_TRUE(env.environment->systemMonitor().wantsSampling());
    second.handleDisappear();
    EXPECT_FALSE(env.environment->systemMonitor().wantsSampling());
}

TEST_F(AppRootViewTest, AViewDestroyedWithoutClosingGivesItsStartBack)
{
    env.build();
    {
        // The inner scope destroys the view without handleDisappear(), so the request for sampling
        // has to be given back by the destructor. Left behind, it would keep the monitor sampling
        // with no window open.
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
    // The cache file has to exist before a scan, and open() has to come before the connection
    // because it builds the environment. Refreshes made by the opening itself are therefore not
    // counted.
    void SetUp() override
    {
        ASSERT_TRUE(allocateFile(env.home.makeFile("Library/Caches/GeoServices/tiles.db"), 8192));
        open(KVNavTab::cleanup);
        QObject::connect(&env.environment->systemMonitor(), &SystemMonitor::diskSpaceChanged,
                         [this] { ++diskRefreshes; });
    }

    // Takes a model from its idle state to a clean-up under way and returns without waiting for
    // the end. Callers wait for it themselves or close the window in the middle.
    void scanAndClean(CleaningViewModel& model)
    {
        model.startScan();
        ASSERT_TRUE(EventLoop::spinUntil([&] { return model.state().is<CleaningState::Results>(); }));
        // An empty result would leave nothing to clean, and the checks that follow would say
        // nothing.
        ASSERT_FALSE(model.state().as<CleaningState::Results>()->result.items.isEmpty());
        model.requestCleanConfirmation();
        model.performClean();
        // The counts are taken before the event loop runs again, so what the end of the clean-up
        // sets off is counted as new.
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
    // The measurement may begin a little after the state turns to Completed, hence a wait of its
    // own. It asks for more than before, and the check further down then insists on exactly one
    // more.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return env.breakdownService->measurements > measurementsBefore; }));

    EXPECT_EQ(diskRefreshes, refreshesBefore + 1);
    EXPECT_EQ(env.breakdownService->measurements, measurementsBefore + 1);
    ASSERT_TRUE(env.environment->cleanupHistory().lastReclaimedBytes().has_value());

    // "Done" goes back to ready and starts nothing.
    model.resetToReady();
    // Gives a refresh started by mistake a turn in which to show up in the counters.
    QCoreApplication::processEvents();
    EXPECT_EQ(diskRefreshes, refreshesBefore + 1);
    EXPECT_EQ(env.breakdownService->measurements, measurementsBefore + 1);
}

// What a clean-up moves leaves at once every list that shows it: another
// window's Large Files list (a file inside the moved cache folder) and that
// window's own findings, without a rescan.
TEST_F(CleanupTriggerTest, WhatACleanupMovesLeavesEveryOtherListAtOnce)
{
    // The file SetUp() made. The fake scan lists it as a large file, while the clean-up works on
    // cache folders, so the same data is known under two different paths.
    const FilePath inside(env.home.file("Library/Caches/GeoServices/tiles.db"));
    const FilePath kept(env.home.makeFile("Downloads/keep.iso", 10));
    env.largeFilesService->files = {LargeFile(inside, std::nullopt, 900'000'000, std::nullopt, LargeFileKind::other),
                                    LargeFile(kept, std::nullopt, 800'000'000, std::nullopt, LargeFileKind::diskImage)};
    // A second window on the same environment: the stores are shared, but its view model has
    // findings of its own.
    AppRootView other(*env.environment, KVNavTab::largeFiles);
    other.handleAppear();
    auto* screen = qobject_cast<LargeFilesView*>(other.currentScreen());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return screen->listModel()->rowOf(inside) >= 0; }));
    CleaningViewModel& otherModel = other.viewModel();
    otherModel.startScan();
    // The other window needs its results before the clean-up starts, as the point is that findings
    // already held lose the moved items.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return otherModel.state().is<CleaningState::Results>(); }));
    const int scans = env.largeFilesService->scans;

    CleaningViewModel& model = view->viewModel();
    scanAndClean(model);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return model.state().is<CleaningState::Completed>(); }));
    const CleanupSummary& summary = model.state().as<CleaningState::Completed>()->summary;
    ASSERT_GE(summary.successfulCount(), 1);
    // Filled with the items whose move succeeded; one that failed is still in place and may
    // rightly stay on the lists.
    PathSet moved;
    for (const ItemCleanupResult& result : summary.results) {
        if (result.status.isSuccess())
            moved.insert(result.item.url());
    }
    // The moved item may be a folder above the file, so the question is whether the set covers the
    // path, not whether it contains it. If this failed, the checks below would have nothing to
    // prove.
    ASSERT_TRUE(moved.covers(inside));

    EXPECT_TRUE(EventLoop::spinUntil([&] { return screen->listModel()->rowOf(inside) < 0; }))
        << "the other window still lists a file the clean-up moved";
    // The file that was not touched stays and moves up to row 0.
    EXPECT_EQ(screen->listModel()->rowOf(kept), 0);
    EXPECT_EQ(env.environment->largeFiles().files().size(), 1);
    EXPECT_EQ(env.environment->largeFiles().files().last().id_, kept);
    EXPECT_EQ(env.largeFilesService->scans, scans) << "nothing is scanned again";
    const auto isMoved = [&](const CleanItem& item) { return moved.covers(item.url()); };
    const QList<CleanItem>& offered = otherModel.state().as<CleaningState::Results>()->result.items;
    EXPECT_FALSE(std::any_of(offered.cbegin(), offered.cend(), isMoved)) << "a moved item is still offered";
    // The model offers its findings in two places, the state and the last scan result, and the
    // moved items have to be gone from both.
    ASSERT_TRUE(otherModel.lastScanResult().has_value());
    EXPECT_FALSE(
        std::any_of(otherModel.lastScanResult()->items.cbegin(), otherModel.lastScanResult()->items.cend(), isMoved));
}

TEST_F(CleanupTriggerTest, AWindowClosedDuringACleanupStillRecordsIt)
{
    scanAndClean(view->viewModel());
    // Closes the window right after performClean(), while the state has not yet moved on to
    // Completed.
    view.reset();

    // The environment outlives the view and keeps the unfinished work; a count of 0 shows that
    // nothing is held any more and the record can be read.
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
    // Read before the event loop runs again, so the scan cannot have moved on to its results.
    EXPECT_TRUE(view->viewModel().state().is<CleaningState::Scanning>());
    // Ends the scan here, so that it is not left running when the fixture takes down the view and
    // the environment.
    view->viewModel().cancelScan();
}

} // namespace
