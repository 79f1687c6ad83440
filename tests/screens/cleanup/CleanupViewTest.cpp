/*
 * Runs the whole cleanup screen over a real view model, with scans, cleaner and disk figures that
 * the test steps by hand. A usual run starts a scan, finishes it through scans.scans, goes from
 * the results through the confirmation or straight to performClean, then reports items and a
 * summary through cleaner->call(0) until the completed view comes. Scan and cleaner reports arrive
 * through the event loop, so tests spin until the expected state or view is there before they
 * check it. The fixture owns the view model and the screen, and takes the screen down first.
 */
#include "AccessibleTree.h"
#include "CleanupScreenServices.h"
#include "CleanupTestItems.h"
#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "EventLoop.h"
#include "ModelSignalLog.h"
#include "RowListDriver.h"
#include "Gallery.h"
#include "SteppedAnimationDriver.h"
#include "SteppedServices.h"

#include "design/KVColor.h"
#include "design/KVMetricBlock.h"
#include "design/KVMotion.h"
#include "design/KVNumericText.h"
#include "design/KVProgressBar.h"
#include "design/KVScreenHeader.h"
#include "design/KVSheetPresenter.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "engine/stores/ExclusionStore.h"
#include "platform/MemoryPreferences.h"
#include "screens/cleanup/CleaningViewModel.h"
#include "screens/cleanup/CleanupResultsListModel.h"
#include "screens/common/RevealFrame.h"
#include "screens/common/RowListView.h"
#include "screens/common/StateCrossFade.h"
#include "screens/cleanup/CleanupCompletedView.h"
#include "screens/cleanup/CleanupConfirmSheet.h"
#include "screens/cleanup/CleanupIdleView.h"
#include "screens/cleanup/CleanupProgressView.h"
#include "screens/cleanup/CleanupResultsView.h"
#include "screens/cleanup/CleanupScanningView.h"
#include "screens/cleanup/CleanupView.h"

#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

#include <gtest/gtest.h>

using namespace DesignTestSupport;

// Calls `painted` after each paint of `widget`.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<void()> painted) : callback(std::move(painted))
    {
        // Qt drops the filter by itself when this object is destroyed, so a watch on the stack
        // ends with its scope.
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A filter sees the event before the widget handles it, so the callback reads the state
        // that the coming paint will draw.
        if (event->type() == QEvent::Paint)
            callback();
        // False lets the event go on to the widget; true would swallow it and leave the widget
        // unpainted.
        return false;
    }

private:
    std::function<void()> callback;
};

// The services are a base class, so they are built before the view model and screen below and
// destroyed after them. Both hold on to those stores for their whole life.
class CleanupViewTest : public DesignTest, protected CleanupScreenServices {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        // Set before the view model exists, so its first look at the disk already finds 40 GB
        // free.
        disk->set(40'000'000'000, 500'000'000'000);
        // std::ref hands over the fixture's own provider and not a copy, so a scan the view model
        // starts turns up in scans.scans, where the test can drive it.
        viewModel =
            std::make_unique<CleaningViewModel>(std::ref(scans), cleaner, disk, history, &exclusions, Clock::system());
        screen = std::make_unique<CleanupView>(*viewModel, history, exclusions, desktop.actions(), Clock::system(),
                                               std::nullopt);
        render(screen.get(), QSize(1000, 700));
        // Focus and key checks need an active window.
        QApplication::setActiveWindow(screen.get());
    }

    void TearDown() override
    {
        // The screen was built over a reference to the view model, so it has to go first.
        screen.reset();
        viewModel.reset();
        DesignTest::TearDown();
    }

    // A scan that found `items`, on screen as results.
    void showResults(QList<CleanItem> items, QList<SkippedFolder> skipped = {})
    {
        viewModel->startScan();
        // The scan just started is the last in the list, also when an earlier one is still there.
        scans.scans.back()->finish(ScanResult{std::move(items), 2.0, std::move(skipped)});
        // A failed ASSERT leaves just this helper, not the test that called it. A caller that must
        // stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(EventLoop::spinUntil([&] { return screen->resultsView() != nullptr; }));
    }

    // A clean-up of `count` items that all went to the Trash, on screen as
    // its summary.
    CleanupCompletedView* cleanAll(int count)
    {
        showResults(manyItems(count));
        // Goes from the results directly to cleaning, with no confirmation sheet in between.
        viewModel->performClean();
        SteppedCleaner::Call& call = cleaner->call(0);
        QList<ItemCleanupResult> results;
        for (const CleanItem& item : call.items)
            results.append(succeeded(item));
        // Free space rises by the 1'000'000 bytes of each item: 111 items take it from
        // 40'000'000'000 to 40'111'000'000.
        call.finish(CleanupSummary{results, 40'000'000'000, 40'000'000'000 + count * 1'000'000});
        EXPECT_TRUE(EventLoop::spinUntil([&] { return qobject_cast<CleanupCompletedView*>(screen->currentView()); }));
        // Null if the summary did not come in time. The check above is an EXPECT because this
        // function returns a value.
        return qobject_cast<CleanupCompletedView*>(screen->currentView());
    }

    // Items named file-0.zip, file-1.zip and so on, each 1 MB and ticked, so two of them make a
    // button that says "Clean 2 MB". Names repeat between calls, but ids do not.
    QList<CleanItem> manyItems(int count, CleanCategory category = CleanCategory::oldDownloads)
    {
        QList<CleanItem> items;
        for (int i = 0; i < count; ++i)
            items.append(CleanupTestItem{.name = QStringLiteral("file-%1.zip").arg(i),
                                         .category = category,
                                         .logicalSize = 1'000'000,
                                         .isSelected = true}
                             .make());
        return items;
    }

    std::unique_ptr<CleaningViewModel> viewModel;
    std::unique_ptr<CleanupView> screen;
};

TEST_F(CleanupViewTest, ContentWidthFollowsTheWindow)
{
    // 48 pixels of the window go to the margins, 760 - 48 = 712 and 1120 - 48 = 1072, and from
    // there on the content stops growing.
    EXPECT_EQ(CleanupView::contentWidth(760), 712);
    EXPECT_EQ(CleanupView::contentWidth(1120), 1072);
    EXPECT_EQ(CleanupView::contentWidth(1600), 1072);
    for (const int window : {760, 1120, 1600}) {
        screen->resize(window, 2000); // tall enough that nothing scrolls
        QApplication::processEvents();
        EXPECT_EQ(screen->currentView()->width(), CleanupView::contentWidth(window)) << window;
    }
}

TEST_F(CleanupViewTest, EachStateShowsItsView)
{
    EXPECT_NE(qobject_cast<CleanupIdleView*>(screen->currentView()), nullptr);
    // The screen follows this change of state at once, so the view is checked without spinning; a
    // scan's result takes a pass of the event loop.
    viewModel->startScan();
    EXPECT_NE(qobject_cast<CleanupScanningView*>(screen->currentView()), nullptr);
    scans.scans.back()->finish(ScanResult{manyItems(2), 1.0, {}});
    ASSERT_TRUE(EventLoop::spinUntil([&] { return screen->resultsView() != nullptr; }));
    viewModel->performClean();
    auto* progress = qobject_cast<CleanupProgressView*>(screen->currentView());
    ASSERT_NE(progress, nullptr);
    SteppedCleaner::Call& call = cleaner->call(0);
    call.item(succeeded(call.items.at(0)));
    ASSERT_TRUE(EventLoop::spinUntil([&] { return progress->countLabel()->text() == "1 of 2 items"; }));
    EXPECT_EQ(screen->currentView(), progress) << "a report updates the view in place";
    call.item(failed(call.items.at(1)));
    // A run with a failed item still ends in the completed view.
    call.finish(CleanupSummary{{succeeded(call.items.at(0)), failed(call.items.at(1))}, 1, 2});
    ASSERT_TRUE(
        EventLoop::spinUntil([&] { return qobject_cast<CleanupCompletedView*>(screen->currentView()) != nullptr; }));
}

// Reports reach the progress view at most once a frame, but the one that
// ends the run (every item handled) shows at once: the fade to the summary
// starts from "4 of 4 items" and a full bar, never from an older figure.
TEST_F(CleanupViewTest, TheLastReportShowsAtOnceWhateverTheFrame)
{
    showResults(manyItems(4));
    viewModel->performClean();
    auto* progress = qobject_cast<CleanupProgressView*>(screen->currentView());
    ASSERT_NE(progress, nullptr);
    SteppedCleaner::Call& call = cleaner->call(0);
    // Reads how far the view model has come, apart from what the view shows. Outside cleaning it
    // gives -1, which no awaited count equals.
    const auto handled = [&] {
        const auto* cleaning = viewModel->state().as<CleaningState::Cleaning>();
        return cleaning ? cleaning->progress.completedCount() : -1;
    };
    for (int i = 0; i < 3; ++i)
        call.item(succeeded(call.items.at(i)));
    ASSERT_TRUE(EventLoop::spinUntil([&] { return progress->countLabel()->text() == "3 of 4 items"; }))
        << "reports within a frame show at its end";
    call.item(succeeded(call.items.at(3)));
    // Waits for the view model and not for the label. The label is then checked without another
    // wait, so a last report held back until the end of the frame would fail here.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return handled() == 4; }));
    EXPECT_EQ(progress->countLabel()->text(), "4 of 4 items");
    EXPECT_EQ(progress->bar()->shownFraction(), 1.0);
    // An empty summary is enough, as just the arrival of the completed view is checked.
    call.finish(CleanupSummary{});
    ASSERT_TRUE(
        EventLoop::spinUntil([&] { return qobject_cast<CleanupCompletedView*>(screen->currentView()) != nullptr; }));
}

// A scan's reports reach the scanning view at most once a frame too: the
// first at once, and the newest of those that follow when the frame ends.
TEST_F(CleanupViewTest, ScanReportsShowTheFirstAtOnceAndTheNewestAtTheFramesEnd)
{
    viewModel->startScan();
    auto* scanning = qobject_cast<CleanupScanningView*>(screen->currentView());
    ASSERT_NE(scanning, nullptr);
    SteppedScan& scan = *scans.scans.back();
    // The count goes into the message, the items and the bytes, so no two reports are equal and
    // comparing whole reports tells which one is on screen.
    const auto found = [](qsizetype count) {
        return ScanProgress{QStringLiteral("Found %1 old downloads…").arg(count),
                            CleanCategory::oldDownloads,
                            count,
                            count * 1000,
                            0.25,
                            std::nullopt};
    };
    scan.report(found(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(scanning->progress(), found(1)) << "the first report shows at once";
    // Nothing is checked inside the loop: which of the reports between show depends on how the
    // frames fall. What must hold is that the newest, 20, shows in the end.
    for (qsizetype count = 2; count <= 20; ++count) {
        scan.report(found(count));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(EventLoop::spinUntil([&] { return scanning->progress() == found(20); }));
    EXPECT_EQ(screen->currentView(), scanning) << "reports update the view in place";
}

// A clean-up that ends while its progress view is still coming in (the
// confirmation and the results fading out): frames grabbed through the run
// show the progress card whole and at rest, with the run's end, for at least
// one frame before the summary starts to fade in.
TEST_F(CleanupViewTest, AFastCleanupShowsTheWholeProgressCardBeforeTheSummary)
{
    // The fades have to run for this case to exist. The switch is global, so it is turned off
    // again once the frames are in.
    KVMotion::setAnimationsEnabled(true);
    showResults(manyItems(6));
    viewModel->requestCleanConfirmation();
    // Lets the sheet come to rest first, so the motion seen later is that of its closing.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !screen->sheetPresenter()->isMoving(); }));

    viewModel->performClean();
    auto* progress = qobject_cast<CleanupProgressView*>(screen->currentView());
    ASSERT_NE(progress, nullptr);
    // The progress view sits directly inside the cross-fade, which tells whether a change of view
    // is still under way.
    auto* frame = qobject_cast<StateCrossFade*>(progress->parentWidget());
    ASSERT_NE(frame, nullptr);
    // Every frame the progress card is drawn in, and whether it stood still.
    struct Frame {
        bool atRest = false;
        QString count;
    };
    QList<Frame> frames;
    bool summaryShown = false;
    // The old view may still be painted while it fades out under the summary. Those paints come
    // too late to count, so recording stops once the summary is the current view.
    PaintWatch watch(progress, [&] {
        if (!summaryShown)
            frames.append(
                {!frame->isFading() && !screen->sheetPresenter()->isMoving(), progress->countLabel()->text()});
    });
    SteppedCleaner::Call& call = cleaner->call(0);
    QList<ItemCleanupResult> results;
    // All six reports and the end of the run are sent with no pass of the event loop between them,
    // the fastest a clean-up can be.
    for (const CleanItem& item : call.items) {
        results.append(succeeded(item));
        call.item(results.last());
    }
    call.finish(CleanupSummary{results, 1, 7'000'000});
    ASSERT_TRUE(EventLoop::spinUntil([&] {
        // Grabbing paints the screen on each turn of the wait, so frames are recorded even if the
        // window system asks for none.
        screen->grab();
        summaryShown = qobject_cast<CleanupCompletedView*>(screen->currentView()) != nullptr;
        return summaryShown;
    }));
    KVMotion::setAnimationsEnabled(false);

    // One frame must meet both conditions at once: nothing fading or sliding, and the final count.
    // A frame at rest with an older count does not do, nor a full count in mid-fade.
    const bool settledBefore = std::any_of(frames.cbegin(), frames.cend(), [](const Frame& f) {
        return f.atRest && f.count == QStringLiteral("6 of 6 items");
    });
    EXPECT_TRUE(settledBefore) << "the summary came in before the finished progress card stood still for a frame";
}

// The removed list opening and closing under the summary card leaves the
// card as it was: in every frame of both motions, and in every pass of the
// event loop after each (where a paint may come), the card's figures (the
// bytes freed, "Items moved to Trash", the free space before and now, the
// free-space bar) are the picture they are at rest, never squeezed, blank or
// drawn over each other. The room's new height reaches every layout above it
// before anything is drawn again, so no pass finds the column still holding
// the room in its old height, squeezed against the card. The motions are
// stepped frame by frame, at the screen's rate and with frames that come
// late, as on a busy machine: the later a frame, the more the room grows in it.
TEST_F(CleanupViewTest, TheSummaryCardStaysAtRestWhileTheRemovedListComesAndGoes)
{
    CleanupCompletedView* completed = nullptr;
    // Without this wrapper a failed ASSERT in showResults would end that helper alone, and the
    // test would go on with no summary to look at.
    ASSERT_NO_FATAL_FAILURE(completed = cleanAll(111));
    // The card's figures; its button row changes its title with the toggle.
    QWidget* card = completed->freedBlock();
    // Measured in the screen's coordinates, so a shift of any parent of the card shows as well as
    // a change in its own size.
    const auto cardArea = [&] { return QRect(card->mapTo(screen.get(), QPoint(0, 0)), card->size()); };
    // Settles the layout before the reference picture is taken; a picture of a layout still to
    // change would make later frames look disturbed.
    QApplication::processEvents();
    const QRect area = cardArea();
    const QImage atRest = screen->grab(area).toImage();

    struct Case {
        int frameMs;
        // Both motions together take more frames than this.
        int leastFrames;
    };
    KVMotion::setAnimationsEnabled(true);
    // The least frame counts show that the motions were really stepped through. A room that jumped
    // open and shut would leave the card undisturbed and prove nothing.
    for (const Case& timing : {Case{16, 10}, Case{50, 4}, Case{120, 2}}) {
        SteppedAnimationDriver driver;
        int frames = 0;
        int disturbed = 0;
        // Opening and closing share the same counters, so both directions have to pass.
        for (const bool showing : {true, false}) {
            completed->setShowsRemoved(showing);
            RevealFrame* room = completed->removedReveal();
            ASSERT_NE(room, nullptr);
            // The limit of 1000 frames keeps a motion that does not end from hanging the test; the
            // check on isMoving() after the loop then reports it.
            while (room->isMoving() && frames < 1000) {
                driver.advanceBy(timing.frameMs);
                ++frames;
                // One pass of the event loop sends the events posted before
                // it; those they post wait for the next pass.
                for (int pass = 0; pass < 6; ++pass) {
                    // Looked at before the posted events are sent, so the state right after the
                    // step is covered too. The picture is grabbed only when the card has not
                    // moved.
                    if (cardArea() != area || screen->grab(area).toImage() != atRest)
                        ++disturbed;
                    QCoreApplication::sendPostedEvents();
                }
            }
            EXPECT_FALSE(room->isMoving()) << timing.frameMs << " ms frames";
            EXPECT_EQ(room->openPart(), showing ? 1.0 : 0.0) << timing.frameMs << " ms frames";
        }
        EXPECT_GT(frames, timing.leastFrames) << timing.frameMs << " ms frames";
        EXPECT_EQ(disturbed, 0) << timing.frameMs << " ms frames: of " << frames
                                << " frames, passes where the summary card was not at rest";
    }
    KVMotion::setAnimationsEnabled(false);
}

TEST_F(CleanupViewTest, ConfirmingKeepsTheSameResultsViewAndItsViewState)
{
    // Forty-three items make the results taller than the 700-pixel window, so there is a scroll
    // position to keep.
    QList<CleanItem> items = manyItems(40);
    items.append(manyItems(3, CleanCategory::safeCache));
    showResults(items, {{FilePath("/home/ann/Private"), "no permission"}});
    CleanupResultsView* results = screen->resultsView();
    // The collapsed category, the open skipped list and the scroll position live in the view and
    // not in the view model. A results view built anew after the sheet would lose them.
    results->setCategoryExpanded(CleanCategory::safeCache, false);
    results->setShowsSkipped(true);
    QScrollBar* bar = screen->scrollArea()->verticalScrollBar();
    // The scroll range comes from the layout, so setting a value before it is there would leave
    // the bar at 0.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return bar->maximum() > 0; }));
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();

    click(results->cleanButtonWidget());
    ASSERT_NE(screen->confirmSheet(), nullptr);
    EXPECT_EQ(screen->resultsView(), results);
    EXPECT_FALSE(results->cleanButtonWidget()->isEnabled()) << "disabled under the sheet";

    // Cancel through the dimmer.
    clickAt(screen->sheetPresenter()->overlay(), QPointF(4, 4));
    EXPECT_TRUE(viewModel->state().is<CleaningState::Results>());
    // The state is back to results at once, but the sheet takes its time to go.
    EXPECT_TRUE(EventLoop::spinUntil([&] { return !screen->sheetPresenter()->isPresenting(); }));
    EXPECT_EQ(screen->resultsView(), results);
    EXPECT_EQ(results->expandedCategories(), QSet<CleanCategory>{CleanCategory::oldDownloads});
    EXPECT_TRUE(results->showsSkipped());
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_TRUE(results->cleanButtonWidget()->isEnabled());

    // And through Escape on the sheet.
    sendKey(screen.get(), Qt::Key_Return);
    ASSERT_NE(screen->confirmSheet(), nullptr);
    sendKey(screen->confirmSheet(), Qt::Key_Escape);
    EXPECT_TRUE(viewModel->state().is<CleaningState::Results>());
    EXPECT_EQ(screen->resultsView(), results);
}

// The confirmation takes the focus on "Move to Trash" (what Return does)
// and, however it is dismissed, gives it back to the Clean button that
// opened it (enabled again by then).
TEST_F(CleanupViewTest, FocusGoesToMoveToTrashAndBackToCleanWhenTheSheetCloses)
{
    showResults(manyItems(3));
    // One pointer serves the three rounds because the results view outlives each confirmation.
    QPushButton* clean = screen->resultsView()->cleanButtonWidget();
    using Dismiss = std::function<void()>;
    // The lambdas look up the focused widget and the sheet when they are called. The sheet does
    // not exist yet while this list is built.
    const std::vector<std::pair<const char*, Dismiss>> ways{
        {"Escape", [&] { sendKey(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"the dimmer", [&] { clickAt(screen->sheetPresenter()->overlay(), QPointF(4, 4)); }},
        {"Cancel", [&] { click(screen->confirmSheet()->cancelButton()); }},
    };
    for (const auto& [name, dismiss] : ways) {
        clean->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), clean) << name;
        sendKey(clean, Qt::Key_Return);
        ASSERT_NE(screen->confirmSheet(), nullptr) << name;
        // Checked with no pass of the event loop, so the focus has to move in the same step that
        // opens the sheet. The way back below is held to the same.
        EXPECT_EQ(QApplication::focusWidget(), screen->confirmSheet()->confirmButton()) << name;
        dismiss();
        ASSERT_TRUE(viewModel->state().is<CleaningState::Results>()) << name;
        EXPECT_EQ(QApplication::focusWidget(), clean) << name;
    }
}

// Every place Tab stops on the screen has a name, in each state (the
// scrolling area itself is no stop).
TEST_F(CleanupViewTest, EveryFocusStopIsNamed)
{
    EXPECT_EQ(unnamedFocusStops(screen.get()), QStringList()) << "idle";
    showResults(manyItems(3));
    EXPECT_EQ(unnamedFocusStops(screen.get()), QStringList()) << "results";
    sendKey(screen.get(), Qt::Key_Return);
    ASSERT_NE(screen->confirmSheet(), nullptr);
    EXPECT_EQ(unnamedFocusStops(screen.get()), QStringList()) << "confirming";
}

TEST_F(CleanupViewTest, MoveToTrashStartsTheCleanup)
{
    showResults(manyItems(2));
    sendKey(screen.get(), Qt::Key_Return);
    ASSERT_NE(screen->confirmSheet(), nullptr);
    click(screen->confirmSheet()->confirmButton());
    EXPECT_TRUE(viewModel->state().is<CleaningState::Cleaning>());
    EXPECT_NE(qobject_cast<CleanupProgressView*>(screen->currentView()), nullptr);
    // isPresenting() is false as soon as the clean-up starts, with no wait for the sheet to leave.
    EXPECT_FALSE(screen->sheetPresenter()->isPresenting());
    // Ends the run, so TearDown does not take the view model down in the middle of a clean-up.
    SteppedCleaner::Call& call = cleaner->call(0);
    call.finish(CleanupSummary{});
    EventLoop::spinUntil([&] { return viewModel->state().is<CleaningState::Completed>(); });
}

TEST_F(CleanupViewTest, TogglesAndExclusionsReachTheViewModelAndUpdateRowsInPlace)
{
    const QList<CleanItem> items = manyItems(3);
    showResults(items);
    CleanupResultsView* results = screen->resultsView();
    const CleanupResultsListModel* model = results->listModel();
    // Attached after the results came in, so the first filling of the model is not counted as a
    // reset.
    ModelSignalLog log(model);
    // Row 0 is the category header and its items follow, which is why check(0) reads the
    // category's tick.
    const auto check = [&](int row) { return model->index(row).data(Qt::CheckStateRole).toInt(); };

    // Unticking one of three leaves the header partly checked; ticking the header's box then ticks
    // all three again.
    RowListDriver::click(results->list(), model->rowOf(items.at(1).id()));
    EXPECT_FALSE(viewModel->state().reviewedResult()->items.at(1).isSelected());
    EXPECT_EQ(check(model->rowOf(items.at(1).id())), Qt::Unchecked);
    EXPECT_EQ(check(0), Qt::PartiallyChecked);

    RowListDriver::click(results->list(), RowListDriver::headerTitled(results->list(), "Old Downloads"),
                         RowListView::Part::checkbox);
    EXPECT_EQ(check(0), Qt::Checked);

    screen->excludeItem(items.at(1));
    ASSERT_EQ(exclusions.rules().size(), 1);
    EXPECT_EQ(exclusions.rules().at(0).kind(), ExclusionRule::Kind::file);
    EXPECT_EQ(exclusions.rules().at(0).value(), items.at(1).url().toString());
    EXPECT_EQ(screen->resultsView(), results);
    // Four rows, the header and three items, become three. The last item moves up from row 3 to
    // row 2.
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->rowOf(items.at(2).id()), 2);
    EXPECT_EQ(log.count(ModelSignalLog::Kind::reset), 0) << "rows updated in place";

    // A second rule for the same file is not added; the item still leaves.
    screen->excludeItem(items.at(2));
    screen->excludeItem(items.at(2));
    EXPECT_EQ(exclusions.rules().size(), 2);
}

TEST_F(CleanupViewTest, ExcludingTheLastItemShowsNothingToClean)
{
    const QList<CleanItem> items = manyItems(1);
    showResults(items);
    CleanupResultsView* results = screen->resultsView();
    screen->excludeItem(items.at(0));
    EXPECT_EQ(screen->resultsView(), results);
    ASSERT_NE(results->nothingToCleanPanel(), nullptr);
    EXPECT_TRUE(results->nothingToCleanPanel()->isVisible());
    EXPECT_FALSE(results->cleanButtonWidget()->isVisible());
    // Just the end is compared, because the text before it carries the scan's duration.
    EXPECT_TRUE(results->header()->subtitleLabel()->text().endsWith(" s · nothing worth cleaning right now"));
}

TEST_F(CleanupViewTest, CtrlRScansAgainFromTheResults)
{
    showResults(manyItems(1));
    sendKeyWith(screen.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(viewModel->state().is<CleaningState::Scanning>());
    // One scan from showResults and one from Ctrl+R: a new scan is started, not the old one
    // resumed.
    EXPECT_EQ(scans.scans.size(), 2u);
}

TEST_F(CleanupViewTest, DoneShowsTheIdleViewWithTheDiskSpaceReadThen)
{
    showResults(manyItems(1));
    viewModel->performClean();
    SteppedCleaner::Call& call = cleaner->call(0);
    call.finish(CleanupSummary{{succeeded(call.items.at(0))}, 1, 2});
    ASSERT_TRUE(
        EventLoop::spinUntil([&] { return qobject_cast<CleanupCompletedView*>(screen->currentView()) != nullptr; }));
    // Changed after the summary came, so 55 GB can reach the view model only if Done reads the
    // disk again.
    disk->set(55'000'000'000, 500'000'000'000);
    click(qobject_cast<CleanupCompletedView*>(screen->currentView())->doneButton());
    EXPECT_NE(qobject_cast<CleanupIdleView*>(screen->currentView()), nullptr);
    EXPECT_EQ(viewModel->diskSpace().freeBytes, 55'000'000'000);
}

// A focused list keeps Space (the focused row's tick) and leaves Return to
// the screen: the clean button on the results, "Done" on the completed view.
TEST_F(CleanupViewTest, ReturnOnAFocusedRowIsTheScreensDefaultActionAndSpaceTicksTheRow)
{
    showResults(manyItems(3));
    CleanupResultsView* results = screen->resultsView();
    RowListView* list = results->list();
    list->setFocus(Qt::TabFocusReason);
    sendKey(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().row(), 1) << "the first item, under its category";
    sendKey(list, Qt::Key_Space);
    EXPECT_FALSE(viewModel->state().reviewedResult()->items.at(0).isSelected());
    // Three items of 1 MB, less the one just unticked. Pressing Return must leave this text alone,
    // or the key would have changed the row's tick too.
    EXPECT_EQ(results->cleanButtonWidget()->text(), "Clean 2 MB");
    sendKey(list, Qt::Key_Return);
    EXPECT_TRUE(viewModel->state().is<CleaningState::Confirming>());
    ASSERT_NE(screen->confirmSheet(), nullptr);
    EXPECT_EQ(results->cleanButtonWidget()->text(), "Clean 2 MB") << "the row kept its tick";
    EXPECT_EQ(screen->confirmSheet()->titleLabel()->text(), "Clean 2 items?");

    click(screen->confirmSheet()->confirmButton());
    // The call holds the two items still ticked, so indexes 0 and 1 are the second and third item
    // found.
    SteppedCleaner::Call& call = cleaner->call(0);
    // One item has to fail, as the list that takes the focus below is the one in the failed
    // section.
    call.finish(CleanupSummary{{succeeded(call.items.at(0)), failed(call.items.at(1))}, 1, 2});
    ASSERT_TRUE(
        EventLoop::spinUntil([&] { return qobject_cast<CleanupCompletedView*>(screen->currentView()) != nullptr; }));
    auto* completed = qobject_cast<CleanupCompletedView*>(screen->currentView());
    auto* failedList = completed->failedSection()->findChild<RowListView*>();
    ASSERT_NE(failedList, nullptr);
    failedList->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(failedList->hasFocus());
    sendKey(failedList, Qt::Key_Return);
    EXPECT_TRUE(viewModel->state().is<CleaningState::Ready>()) << "Return acts as Done";
}

TEST_F(CleanupViewTest, ResultsAccessibleTree)
{
    const QList<CleanItem> items = manyItems(2);
    showResults(items);
    CleanupResultsView* results = screen->resultsView();

    QAccessibleInterface* clean = QAccessible::queryAccessibleInterface(results->cleanButtonWidget());
    ASSERT_NE(clean, nullptr);
    EXPECT_EQ(clean->role(), QAccessible::Button);
    EXPECT_EQ(clean->text(QAccessible::Name), "Clean 2 MB");
    EXPECT_TRUE(clean->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(results->list());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->role(), QAccessible::Tree);
    // The header and its two items are children on one level, so index 0 is the header and 1 the
    // first item.
    ASSERT_EQ(tree->childCount(), 3);
    QAccessibleInterface* header = tree->child(0);
    EXPECT_EQ(header->role(), QAccessible::TreeItem);
    EXPECT_EQ(header->text(QAccessible::Name), QString::fromUtf8("Old Downloads \u00B7 2 downloads, 2 MB"));
    EXPECT_EQ(header->text(QAccessible::Description), "Downloads untouched for 30+ days.") << "the rule";
    EXPECT_EQ(header->text(QAccessible::Help), "Collapse");
    EXPECT_TRUE(header->state().checked);
    EXPECT_TRUE(header->state().expanded);

    QAccessibleInterface* item = tree->child(1);
    EXPECT_EQ(item->role(), QAccessible::TreeItem);
    // An item tells its tick through the selected state, while the header uses checked, or
    // checkStateMixed when its items differ.
    EXPECT_TRUE(item->state().selected);
    EXPECT_TRUE(item->text(QAccessible::Name).startsWith("file-0.zip, 1 MB, "));
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(viewModel->state().reviewedResult()->items.at(0).isSelected());
    // The interfaces fetched before the press are asked again, so they must report the current
    // state and not the one they were made with.
    EXPECT_FALSE(item->state().selected);
    EXPECT_TRUE(header->state().checkStateMixed);
}

TEST_F(CleanupViewTest, HeldReturnOpensTheConfirmationButNeverConfirms)
{
    showResults(manyItems(2));
    // The first press opens the sheet, and the repeats that follow then find "Move to Trash" as
    // the default action. They must be ignored there, or holding the key would start a clean-up
    // that nobody confirmed.
    holdKey(screen.get(), Qt::Key_Return, 6);
    EXPECT_TRUE(viewModel->state().is<CleaningState::Confirming>());
    EXPECT_EQ(cleaner->callCount(), 0u);
    ASSERT_NE(screen->confirmSheet(), nullptr);
    // A fresh press confirms.
    sendKey(screen->confirmSheet(), Qt::Key_Return);
    EXPECT_TRUE(viewModel->state().is<CleaningState::Cleaning>());
    cleaner->call(0).finish(CleanupSummary{});
    EventLoop::spinUntil([&] { return viewModel->state().is<CleaningState::Completed>(); });
}

TEST_F(CleanupViewTest, SheetProgressAndCompletedAccessibleTrees)
{
    showResults(manyItems(2));
    viewModel->requestCleanConfirmation();
    CleanupConfirmSheet* sheet = screen->confirmSheet();
    ASSERT_NE(sheet, nullptr);
    // Both buttons must be enabled and offer a press, so the sheet can be answered without a mouse
    // or keyboard.
    for (QPushButton* button : {sheet->cancelButton(), sheet->confirmButton()}) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->role(), QAccessible::Button);
        EXPECT_FALSE(element->state().disabled);
        EXPECT_TRUE(element->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheet->confirmButton())->text(QAccessible::Name), "Move to Trash");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheet->titleLabel())->text(QAccessible::Name), "Clean 2 items?");

    QAccessible::queryAccessibleInterface(sheet->confirmButton())
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // A press through accessibility clicks the button a moment later, so the state is waited for.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return viewModel->state().is<CleaningState::Cleaning>(); }));
    auto* progress = qobject_cast<CleanupProgressView*>(screen->currentView());
    ASSERT_NE(progress, nullptr);
    QAccessibleInterface* count = QAccessible::queryAccessibleInterface(progress->countLabel());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(QAccessible::Name), "0 of 2 items");
    EXPECT_TRUE(progress->findChildren<QPushButton*>().isEmpty()) << "a clean-up offers no action";

    SteppedCleaner::Call& call = cleaner->call(0);
    // One success gives the "View what was removed" toggle something to show, which is why it is
    // expected to be enabled.
    call.finish(CleanupSummary{{succeeded(call.items.at(0)), failed(call.items.at(1))}, 1, 2});
    ASSERT_TRUE(
        EventLoop::spinUntil([&] { return qobject_cast<CleanupCompletedView*>(screen->currentView()) != nullptr; }));
    auto* completed = qobject_cast<CleanupCompletedView*>(screen->currentView());
    QAccessibleInterface* done = QAccessible::queryAccessibleInterface(completed->doneButton());
    EXPECT_EQ(done->role(), QAccessible::Button);
    EXPECT_EQ(done->text(QAccessible::Name), "Done");
    QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(completed->removedToggle());
    EXPECT_EQ(toggle->text(QAccessible::Name), "View what was removed");
    EXPECT_FALSE(toggle->state().disabled);
    QAccessibleInterface* freed = QAccessible::queryAccessibleInterface(completed->freedBlock());
    EXPECT_TRUE(freed->text(QAccessible::Name).contains("Freed")) << freed->text(QAccessible::Name);
}

TEST_F(CleanupViewTest, GalleryOfEveryState)
{
    // Takes, checks and saves a picture of the current state under the given name, and returns it
    // for closer checks such as that of the dimmer.
    const auto shoot = [&](const QString& name) -> QImage {
        // The first rendering after the sheet came lays out its overlay; the
        // picture is taken from the second.
        QApplication::processEvents();
        screen->grab();
        const QImage image = screen->grab().toImage();
        EXPECT_TRUE(isSaneRendering(image)) << name.toStdString();
        Gallery::save(image, name);
        return image;
    };
    shoot("cleanup-screen-1-idle");
    viewModel->startScan();
    shoot("cleanup-screen-2-scanning");
    QList<CleanItem> items = manyItems(3);
    items.append(manyItems(2, CleanCategory::safeCache));
    // One item is left unticked, so four of the five found are cleaned and the progress reads "2
    // of 4 items" after two reports.
    items[1].setSelected(false);
    scans.scans.back()->finish(ScanResult{items, 7.0, {{FilePath("/home/ann/Private"), "no permission"}}});
    ASSERT_TRUE(EventLoop::spinUntil([&] { return screen->resultsView() != nullptr; }));
    shoot("cleanup-screen-3-results");
    viewModel->requestCleanConfirmation();
    const QImage confirming = shoot("cleanup-screen-4-confirming");
    // The point (5, 5) is in a corner away from the sheet, where just the dimmer lies over the
    // background.
    EXPECT_LT(confirming.pixelColor(5, 5).lightness(), KVColor::background.lightness()) << "the dimmer shows";
    viewModel->performClean();
    SteppedCleaner::Call& call = cleaner->call(0);
    call.item(succeeded(call.items.at(0)));
    // A failed item counts as handled as well, which brings the label to 2.
    call.item(failed(call.items.at(1)));
    ASSERT_TRUE(EventLoop::spinUntil([&] {
        auto* progress = qobject_cast<CleanupProgressView*>(screen->currentView());
        return progress && progress->countLabel()->text() == "2 of 4 items";
    }));
    shoot("cleanup-screen-5-cleaning");
    // The summary mixes successes, a failure and a skip, so the last picture covers the three
    // kinds of outcome together.
    call.finish(CleanupSummary{
        {succeeded(call.items.at(0)), failed(call.items.at(1)), succeeded(call.items.at(2)), skipped(call.items.at(3))},
        40'000'000'000,
        40'003'000'000});
    ASSERT_TRUE(
        EventLoop::spinUntil([&] { return qobject_cast<CleanupCompletedView*>(screen->currentView()) != nullptr; }));
    shoot("cleanup-screen-6-completed");
}
