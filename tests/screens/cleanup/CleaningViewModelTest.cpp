/*
 * Drives a CleaningViewModel through scanning, selection, confirmation and clean-up with stepped
 * services, so that a test decides when a report, an item result or an outcome is sent. Workers'
 * reports reach the view model through the main thread's event queue: a test posts them, turns the
 * event loop with deliver(), then compares the state. Ends are awaited by counting the running
 * workers down. The fixture's view model has two recorders attached, one for state writes and one
 * for state changes with their animation. History, exclusions, disk and clock live outside the
 * view model, so what it recorded can be read back even after it is destroyed.
 */
#include "screens/cleanup/CleaningViewModel.h"

#include "screens/cleanup/CleanupResultsListModel.h"

#include "screens/common/RunKeeper.h"
#include "engine/scan/ScanReporting.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPreferences.h"
#include "EventLoop.h"
#include "SteppedServices.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>
#include <thread>

// Failed expectations name the phase and its main figures.
void PrintTo(const CleaningState& state, std::ostream* os)
{
    // GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
    // CleaningState and not move into the anonymous one below. The lambda is instantiated once per
    // phase type; with a plain if instead of if constexpr it would not compile, because a member
    // such as progress.plan does not exist in the other phases.
    std::visit(
        [os](const auto& phase) {
            using Phase = std::decay_t<decltype(phase)>;
            if constexpr (std::is_same_v<Phase, CleaningState::Scanning>)
                *os << "scanning \"" << phase.progress.statusMessage.toStdString() << "\" "
                    << phase.progress.itemsFoundCount << " items";
            else if constexpr (std::is_same_v<Phase, CleaningState::Results>)
                *os << "results of " << phase.result.items.size() << " items";
            else if constexpr (std::is_same_v<Phase, CleaningState::Confirming>)
                *os << "confirming " << phase.result.items.size() << " items";
            else if constexpr (std::is_same_v<Phase, CleaningState::Cleaning>)
                *os << "cleaning " << phase.progress.results.size() << " of " << phase.progress.plan.size();
            else if constexpr (std::is_same_v<Phase, CleaningState::Completed>)
                *os << "completed with " << phase.summary.results.size() << " results";
            else
                *os << "ready";
        },
        state.value());
}

namespace {

using Animation = CleaningViewModel::Animation;
using Scanning = CleaningState::Scanning;
using Results = CleaningState::Results;
using Confirming = CleaningState::Confirming;
using Cleaning = CleaningState::Cleaning;
using Completed = CleaningState::Completed;
using Ready = CleaningState::Ready;

// Each call draws a new random id, so two items with the same path are still different items.
// Tests therefore keep the returned value and reuse it in expected results instead of building it
// again.
CleanItem item(const char* path, qint64 bytes, CleanCategory category = CleanCategory::oldDownloads,
               bool selected = true)
{
    return CleanItem(QUuid::createUuid(), FilePath(path), std::nullopt, bytes, std::nullopt, std::nullopt, category,
                     QStringLiteral("Untouched for 45 days"), CleanupStrategy::moveToTrash, selected);
}

// The category and the 0.5 are fixed, so two calls with the same arguments give equal reports.
// Tests rely on this to rebuild the expected scanning state from the same three values.
ScanProgress report(const char* message, qsizetype items = 0, qint64 bytes = 0)
{
    return ScanProgress{QString::fromUtf8(message), CleanCategory::oldDownloads, items, bytes, 0.5, std::nullopt};
}

// The scan's warm-up report, before any rule runs.
const ScanProgress starting{ScanReporting::warmUpMessage(), std::nullopt, 0, 0, std::nullopt, std::nullopt};

// Frees the item's whole recoverable size: an item of 10 bytes adds 10 to the reclaimed totals.
ItemCleanupResult succeeded(const CleanItem& item)
{
    return ItemCleanupResult{item, CleanupItemStatus::success(), item.recoverableSize()};
}

// Frees 0 bytes, so a clean-up with a 10-byte success and a 30-byte failure counts 10 reclaimed
// bytes, not 40.
ItemCleanupResult failed(const CleanItem& item)
{
    return ItemCleanupResult{item, CleanupItemStatus::failure(QStringLiteral("It is in use.")), 0};
}

// The order of the fields matters. The preferences come before the two stores built on them, and
// the view model comes after the services, history, exclusions and clock it was given, so it is
// destroyed before them.
class CleaningViewModelTest : public ::testing::Test {
protected:
    void SetUp() override { makeViewModel(); }

    // The recorders are connected after construction, so they miss anything the constructor
    // writes. A test that assigns a view model of its own to vm gets no recording, and written and
    // changes then stay as they were.
    void makeViewModel()
    {
        // The provider is called through a lambda instead of being handed over, so the scans it
        // makes land in the fixture's own provider.scans, where scan(index) finds them.
        vm = std::make_unique<CleaningViewModel>([this] { return provider(); }, cleaner, disk, history, &exclusions,
                                                 clock);
        // The recorders hold the plain pointer because vm itself is null while it is being reset
        // and after it has been moved to a keeper. Reading the state through vm in a signal sent
        // then would dereference null.
        CleaningViewModel* model = vm.get();
        // Without a context object the lambdas run directly inside the signal, so the state they
        // copy is the one at that moment and not a later one.
        QObject::connect(model, &CleaningViewModel::stateWritten, [this, model] { written.push_back(model->state()); });
        QObject::connect(model, &CleaningViewModel::stateChanged,
                         [this, model](Animation animation) { changes.emplace_back(model->state(), animation); });
    }

    // Scans are numbered in the order they were started, from 0. An index that was never started
    // throws from at() and fails the test.
    SteppedScan& scan(size_t index) { return *provider.scans.at(index); }

    // Lets the queued reports already posted by the workers arrive.
    static void deliver() { QCoreApplication::processEvents(); }

    // Waits until no more than `count` workers run (their outcomes have
    // arrived). Another worker, already stopped, may end in the same turn.
    void waitForWorkers(int count)
    {
        // A fatal failure here leaves this helper alone and the calling test goes on, so a timeout
        // may be followed by failed expectations about the state.
        ASSERT_TRUE(EventLoop::spinUntil([&] { return vm->workersRunning() <= count; }));
    }

    // Ends one scan and waits until its worker is gone. The target is one less than the number
    // running, not 0, so it also works beside another worker: with a clean-up still going, 2
    // workers go down to 1.
    void finishScan(size_t index, ScanResult result)
    {
        // Taken before the scan is ended, so that the end is counted against the number that
        // included it.
        const int running = vm->workersRunning();
        scan(index).finish(std::move(result));
        waitForWorkers(running - 1);
    }

    // A scan that ends in results holding `items`.
    void scanInto(QList<CleanItem> items)
    {
        vm->startScan();
        // The newest scan is the last in the list, so this helper can be called repeatedly in one
        // test, whatever scans came before.
        finishScan(provider.scans.size() - 1, ScanResult{std::move(items), 1.5, {}});
        ASSERT_TRUE(vm->state().is<Results>());
    }

    // The pointer is dereferenced unchecked. Call this where there is a result under review, that
    // is while the state is results or confirming.
    const ScanResult& reviewed() const { return *vm->state().reviewedResult(); }

    // Holds what both stores save. A test can read the stored value here to see whether the
    // history was written.
    MemoryPreferences preferences;
    CleanupHistoryStore history{preferences};
    ExclusionStore exclusions{preferences};
    // Time stands still until a test advances it, so clock.now() in an expectation equals the time
    // the view model recorded.
    ManualClock clock;
    SteppedScanProvider provider;
    // Shared with the view model: the test keeps its own pointer so that it can reach the running
    // call and end it.
    std::shared_ptr<SteppedCleaner> cleaner = std::make_shared<SteppedCleaner>();
    std::shared_ptr<SettableDiskSpace> disk = std::make_shared<SettableDiskSpace>();
    std::unique_ptr<CleaningViewModel> vm;
    // The state at each stateWritten signal, which includes selection changes and progress.
    // Counting its entries shows whether an action wrote at all.
    std::vector<CleaningState> written;
    // The state at each stateChanged signal with the animation asked for. Toggling a selection
    // adds nothing here, though it does add to written.
    std::vector<std::pair<CleaningState, Animation>> changes;
};

} // namespace

TEST_F(CleaningViewModelTest, AFreshViewModelIsReadyWithTheDiskSpaceReadOnce)
{
    EXPECT_TRUE(vm->state().is<Ready>());
    EXPECT_FALSE(vm->lastScanResult());
    EXPECT_EQ(vm->diskSpace().freeBytes, 400'000'000'000);
    // The constructor reads the disk itself. Later reads come from actions such as starting a
    // scan, ending a clean-up, resetting or refreshing.
    EXPECT_EQ(disk->reads(), 1);
    EXPECT_EQ(vm->workersRunning(), 0);
    EXPECT_TRUE(provider.scans.empty());
    EXPECT_FALSE(history.lastScanDate());
}

TEST_F(CleaningViewModelTest, AScanShowsItsReportsThenItsResults)
{
    // Set before the scan starts and expected right after startScan, before any report, so the
    // figure can only come from a read at the start.
    disk->set(123);
    const QList<CleanItem> found = {item("/h/Downloads/a.zip", 300), item("/h/Downloads/b.zip", 200)};
    vm->startScan();
    EXPECT_EQ(vm->diskSpace().freeBytes, 123);
    EXPECT_EQ(vm->state(), CleaningState(Scanning{starting}));

    scan(0).report(report("Old Downloads", 1, 300));
    deliver();
    EXPECT_EQ(vm->state(), CleaningState(Scanning{report("Old Downloads", 1, 300)}));

    // Moves the clock between start and end by 60 seconds, so the recorded date shows which of the
    // two was taken: it is the end.
    clock.advanceMilliseconds(60'000);
    finishScan(0, ScanResult{found, 2.0, {}});
    EXPECT_EQ(vm->state(), CleaningState(Results{ScanResult{found, 2.0, {}}}));
    EXPECT_EQ(vm->lastScanResult(), ScanResult(ScanResult{found, 2.0, {}}));
    EXPECT_EQ(history.lastScanDate(), clock.now());
    EXPECT_EQ(history.lastCleanableBytes(), 500);

    // The scan's start and its results animate differently, and a progress report not at all.
    // Comparing the whole list also proves that no other change was sent in between. The recorded
    // total of 500 above is 300 + 200.
    const std::vector<std::pair<CleaningState, Animation>> expected = {
        {Scanning{starting}, Animation::state},
        {Scanning{report("Old Downloads", 1, 300)}, Animation::none},
        {Results{ScanResult{found, 2.0, {}}}, Animation::reveal},
    };
    EXPECT_EQ(changes, expected);
}

TEST_F(CleaningViewModelTest, AScanFindingNothingRecordsZeroBytes)
{
    // An empty scan still counts as a scan: it stores a date and 0 bytes, and lastScanResult holds
    // an empty result. That differs from never having scanned, where the date and the result are
    // both absent.
    vm->startScan();
    finishScan(0, ScanResult{});
    EXPECT_EQ(vm->state(), CleaningState(Results{ScanResult{}}));
    EXPECT_EQ(history.lastCleanableBytes(), 0);
    EXPECT_EQ(history.lastScanDate(), clock.now());
    ASSERT_TRUE(vm->lastScanResult());
    EXPECT_TRUE(vm->lastScanResult()->items.isEmpty());
}

TEST_F(CleaningViewModelTest, ExcludedFindingsAreNeitherShownNorRecorded)
{
    const CleanItem kept = item("/h/Downloads/keep.zip", 100);
    const CleanItem excludedFile = item("/h/Downloads/tax.pdf", 1000);
    // Lies in the excluded folder and in another category, so it is the path that takes it out. Of
    // the 6100 bytes found, 1000 go by the file rule and 5000 by the folder rule, which leaves the
    // 100 recorded.
    const CleanItem insideFolder = item("/h/Downloads/Projects/old.iso", 5000, CleanCategory::heavyFiles);
    exclusions.add(ExclusionRule::file(FilePath("/h/Downloads/tax.pdf"), clock.now()));
    exclusions.add(ExclusionRule::folder(FilePath("/h/Downloads/Projects"), clock.now()));

    vm->startScan();
    finishScan(0, ScanResult{{kept, excludedFile, insideFolder}, 1.0, {}});
    EXPECT_EQ(reviewed().items, QList<CleanItem>{kept});
    EXPECT_EQ(vm->lastScanResult()->items, QList<CleanItem>{kept});
    EXPECT_EQ(history.lastCleanableBytes(), 100);
}

// The exclusions of the scan's start are applied with its findings; those
// added or removed while it ran apply too.
TEST_F(CleaningViewModelTest, ExclusionsChangedWhileAScanRunsApplyToItsFindings)
{
    const CleanItem kept = item("/h/Downloads/keep.zip", 100);
    const CleanItem tax = item("/h/Downloads/tax.pdf", 1000);
    vm->startScan();
    // Added after the start and before the findings. Filtering with the rules as they stood at the
    // start would let the 1000 bytes through.
    exclusions.add(ExclusionRule::file(FilePath("/h/Downloads/tax.pdf"), clock.now()));
    finishScan(0, ScanResult{{kept, tax}, 1.0, {}});
    EXPECT_EQ(reviewed().items, QList<CleanItem>{kept});
    EXPECT_EQ(vm->lastScanResult()->items, QList<CleanItem>{kept});
    EXPECT_EQ(vm->selectionSummary(), SelectionSummary::of({kept}));
    EXPECT_EQ(history.lastCleanableBytes(), 100);

    vm->startScan();
    // The reverse case: the rule existed when this scan started and is gone when it ends, so both
    // items appear and the total is 100 + 1000 = 1100.
    exclusions.remove(exclusions.rules().at(0).id());
    finishScan(1, ScanResult{{kept, tax}, 1.0, {}});
    EXPECT_EQ(reviewed().items, (QList<CleanItem>{kept, tax}));
    EXPECT_EQ(vm->selectionSummary(), SelectionSummary::of({kept, tax}));
    EXPECT_EQ(history.lastCleanableBytes(), 1100);
}

// The findings come with their list of results made, offered to the view
// made for them while the state changes, and with a copy of their own, so
// the first tick copies nothing and leaves lastScanResult as it was.
TEST_F(CleaningViewModelTest, TheFindingsComeWithTheirListAndACopyOfTheirOwn)
{
    const QList<CleanItem> found = {item("/h/Downloads/a.zip", 300), item("/h/.cache/x", 50, CleanCategory::safeCache),
                                    item("/h/Downloads/b.zip", 200, CleanCategory::oldDownloads, false)};
    std::optional<CleanupListContent> offered;
    // The list has to be taken inside the signal. Once the signal has returned the offer is over,
    // and the later call to takeResultsList gives nothing.
    QObject::connect(vm.get(), &CleaningViewModel::stateChanged, [&] {
        if (vm->state().is<Results>())
            offered = vm->takeResultsList();
    });
    scanInto(found);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->items, found);
    EXPECT_EQ(offered->figures, vm->selectionSummary());
    EXPECT_EQ(offered->figures, SelectionSummary::of(found));
    EXPECT_EQ(offered->rows, CleanupResultsListModel::rowsFor(found, CleanupListContent::opening(offered->figures)));
    EXPECT_FALSE(vm->takeResultsList()) << "offered once, while the state changed";

    // QList shares its data between copies until one is written to. Different data pointers show
    // that the reviewed items are already detached, so the first toggle changes them in place and
    // cannot touch the last scan or the offered list.
    EXPECT_NE(reviewed().items.constData(), vm->lastScanResult()->items.constData());
    EXPECT_NE(reviewed().items.constData(), offered->items.constData());
    vm->toggleItemSelection(found.at(0).id());
    EXPECT_FALSE(reviewed().items.at(0).isSelected());
    EXPECT_TRUE(vm->lastScanResult()->items.at(0).isSelected());
    EXPECT_EQ(offered->items.at(0).isSelected(), true) << "the list's items stay as they were made";
}

// A replaced scan that keeps going: what it sends after the new scan started
// changes nothing, and the new scan's own reports are shown.
TEST_F(CleaningViewModelTest, AReplacedScansLateReportsAndResultChangeNothing)
{
    const CleanItem old = item("/h/Downloads/old.zip", 700);
    // Applies to the next scan made, so it is set before the first start and cleared before the
    // second. Scan 0 then goes on after its stop request and can still send, while scan 1 behaves
    // normally.
    provider.nextIgnoresStop = true;
    vm->startScan();
    provider.nextIgnoresStop = false;
    scan(0).report(report("first"));
    deliver();

    vm->startScan();
    EXPECT_EQ(vm->state(), CleaningState(Scanning{starting}));
    scan(0).report(report("first, late"));
    deliver();
    // Two workers run here, the replaced scan and the new one, so this waits for 1. By then the
    // old outcome has arrived, and the checks below show that it was ignored and not merely late.
    finishScan(0, ScanResult{{old}, 1.0, {}});
    EXPECT_EQ(vm->state(), CleaningState(Scanning{starting}));
    EXPECT_FALSE(vm->lastScanResult());
    EXPECT_FALSE(history.lastScanDate());

    scan(1).report(report("second"));
    deliver();
    EXPECT_EQ(vm->state(), CleaningState(Scanning{report("second")}));
    finishScan(1, ScanResult{});
    EXPECT_EQ(vm->state(), CleaningState(Results{ScanResult{}}));
    EXPECT_EQ(history.lastCleanableBytes(), 0);
}

// Reports the replaced scan posted before it was replaced, still queued when
// the new scan starts, never reach the new scan's screen.
TEST_F(CleaningViewModelTest, ReportsQueuedBeforeAScanIsReplacedAreDropped)
{
    vm->startScan();
    scan(0).report(report("first", 3, 900)); // posted, not yet delivered
    // The first report is still in the queue at this point, as the event loop has not turned since
    // it was posted. Stopping the old worker cannot take it back, so it has to be refused on
    // arrival.
    vm->startScan();
    scan(1).report(report("second"));
    deliver();
    EXPECT_EQ(vm->state(), CleaningState(Scanning{report("second")}));
    // Looks through all recorded writes, because a stale report shown briefly and then overwritten
    // by the second would pass the check of the final state.
    for (const CleaningState& state : written)
        EXPECT_NE(state, CleaningState(Scanning{report("first", 3, 900)}));
    finishScan(1, ScanResult{});
    waitForWorkers(0); // the first scan ends at the stop request
    EXPECT_EQ(vm->state(), CleaningState(Results{ScanResult{}}));
}

// A scan that finds items faster than the main thread takes its reports: the
// reports made meanwhile become one state write, the newest; one made later
// is shown a frame later; the result still comes after them.
TEST_F(CleaningViewModelTest, ReportsMadeWhileTheMainThreadIsBusyAreShownAsTheNewestAlone)
{
    const CleanItem found = item("/h/Downloads/a.zip", 10);
    vm->startScan();
    const size_t before = written.size();
    // The loop never lets the event queue run, which stands for a busy main thread. The 50 reports
    // end as one write with the last figures, 50 items and 50 * 10 = 500 bytes.
    for (int i = 1; i <= 50; ++i)
        scan(0).report(report("Found", i, i * 10));
    deliver();
    ASSERT_EQ(written.size(), before + 1);
    EXPECT_EQ(written.back(), CleaningState(Scanning{report("Found", 50, 500)}));

    scan(0).report(report("Found", 51, 510));
    // Spins instead of calling deliver() once, since this report is held back until the next frame
    // and a single turn of the queue may come too early.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return vm->state() == CleaningState(Scanning{report("Found", 51, 510)}); }));
    EXPECT_EQ(written.size(), before + 2);
    finishScan(0, ScanResult{{found}, 1.0, {}});
    EXPECT_TRUE(vm->state().is<Results>());
}

TEST_F(CleaningViewModelTest, CancelGoesReadyAtOnceAndDropsWhatTheScanStillSends)
{
    const CleanItem found = item("/h/Downloads/a.zip", 10);
    // The scan has to outlive its stop request here; otherwise there would be no late report or
    // result to refuse after the cancel.
    provider.nextIgnoresStop = true;
    vm->startScan();
    vm->cancelScan();
    EXPECT_EQ(vm->state(), CleaningState(Ready{}));
    EXPECT_EQ(changes.back(), std::make_pair(CleaningState(Ready{}), Animation::state));
    scan(0).report(report("late"));
    deliver();
    finishScan(0, ScanResult{{found}, 1.0, {}});
    EXPECT_EQ(vm->state(), CleaningState(Ready{}));
    EXPECT_FALSE(vm->lastScanResult());
    EXPECT_FALSE(history.lastScanDate());
}

TEST_F(CleaningViewModelTest, ACancelledScanThatStopsEndsItsWorkerQuietly)
{
    vm->startScan();
    vm->cancelScan();
    // No finish is needed: a scan that obeys the stop request ends by itself. Its end must neither
    // change the state again nor record a scan.
    waitForWorkers(0);
    EXPECT_EQ(vm->state(), CleaningState(Ready{}));
    EXPECT_FALSE(history.lastScanDate());
}

TEST_F(CleaningViewModelTest, AFailingScanGoesReadyAndKeepsTheLastResult)
{
    const CleanItem found = item("/h/Downloads/a.zip", 10);
    scanInto({found});
    const QDateTime firstScan = clock.now();
    // An hour passes before the second scan, so a date wrongly recorded by the failing scan would
    // differ from firstScan.
    clock.advanceMilliseconds(3'600'000);

    vm->startScan();
    // The same counting as in finishScan, for a scan that ends by failing and has no result to
    // hand over.
    const int running = vm->workersRunning();
    scan(1).fail();
    waitForWorkers(running - 1);
    EXPECT_EQ(vm->state(), CleaningState(Ready{}));
    EXPECT_EQ(changes.back(), std::make_pair(CleaningState(Ready{}), Animation::state));
    EXPECT_EQ(vm->lastScanResult()->items, QList<CleanItem>{found});
    EXPECT_EQ(history.lastScanDate(), firstScan);
}

// The selection rules, one row per case: which items end selected.
TEST_F(CleaningViewModelTest, SelectionTable)
{
    struct Case {
        const char* name;
        std::vector<bool> selectedBefore; // a, b (old downloads), c (heavy files)
        std::function<void(CleaningViewModel&, const QList<CleanItem>&)> act;
        std::vector<bool> selectedAfter;
    };
    // A category is cleared only when all of its items are selected, and otherwise selected in
    // full: a and b as true, true become false, false, while false, true and false, false both
    // become true, true. Item c is in another category and keeps its value.
    const std::vector<Case> cases = {
        {"item flips",
         {true, true, true},
         [](auto& model, auto& items) { model.toggleItemSelection(items[1].id()); },
         {true, false, true}},
        {"item flips back",
         {true, false, true},
         [](auto& model, auto& items) { model.toggleItemSelection(items[1].id()); },
         {true, true, true}},
        {"unknown id",
         {true, false, true},
         [](auto& model, auto&) { model.toggleItemSelection(QUuid::createUuid()); },
         {true, false, true}},
        {"full category deselects",
         {true, true, false},
         [](auto& model, auto&) { model.toggleCategorySelection(CleanCategory::oldDownloads); },
         {false, false, false}},
        {"partial category selects all",
         {false, true, false},
         [](auto& model, auto&) { model.toggleCategorySelection(CleanCategory::oldDownloads); },
         {true, true, false}},
        {"empty category selects all",
         {false, false, true},
         [](auto& model, auto&) { model.toggleCategorySelection(CleanCategory::oldDownloads); },
         {true, true, true}},
        {"category without items",
         {false, true, false},
         [](auto& model, auto&) { model.toggleCategorySelection(CleanCategory::safeCache); },
         {false, true, false}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The items are made anew for each case with new ids, so the actions receive this list to
        // look the ids up. Scanning again replaces the review left by the case before.
        QList<CleanItem> items = {item("/h/Downloads/a", 10, CleanCategory::oldDownloads, test.selectedBefore[0]),
                                  item("/h/Downloads/b", 20, CleanCategory::oldDownloads, test.selectedBefore[1]),
                                  item("/h/Desktop/c.iso", 30, CleanCategory::heavyFiles, test.selectedBefore[2])};
        scanInto(items);
        const size_t changesBefore = changes.size();
        const size_t writesBefore = written.size();
        test.act(*vm, items);
        std::vector<bool> after;
        for (const CleanItem& item : reviewed().items)
            after.push_back(item.isSelected());
        EXPECT_EQ(after, test.selectedAfter);
        // Selection alone is a write but not a change: nothing animates.
        EXPECT_EQ(changes.size(), changesBefore);
        // An unknown id writes nothing, yet toggling a category that has no items still counts as
        // one write. The name is compared as a std::string because comparing two char pointers
        // would compare addresses.
        EXPECT_EQ(written.size(), writesBefore + (test.name == std::string("unknown id") ? 0 : 1));
        // The last scan result keeps the selection the scan gave.
        std::vector<bool> last;
        for (const CleanItem& item : vm->lastScanResult()->items)
            last.push_back(item.isSelected());
        EXPECT_EQ(last, test.selectedBefore);
    }
}

TEST_F(CleaningViewModelTest, TheSelectionFiguresFollowEveryChangeAndEqualAFullCount)
{
    using Step = std::function<void(CleaningViewModel&, const QList<CleanItem>&)>;
    // The start is 10 + 30 + 40 = 80 selected bytes with b left out. The steps of the first case
    // then give 100 with b on, 70 with c off and 50 with b off again.
    const QList<CleanItem> items = {item("/h/Downloads/a", 10, CleanCategory::oldDownloads, true),
                                    item("/h/Downloads/b", 20, CleanCategory::oldDownloads, false),
                                    item("/h/Desktop/c.iso", 30, CleanCategory::heavyFiles, true),
                                    item("/h/Desktop/d.iso", 40, CleanCategory::heavyFiles, true)};
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"toggles",
         {[](auto& m, auto& i) { m.toggleItemSelection(i[1].id()); },
          [](auto& m, auto& i) { m.toggleItemSelection(i[2].id()); },
          [](auto& m, auto& i) { m.toggleItemSelection(i[1].id()); }}},
        {"categories",
         {[](auto& m, auto&) { m.toggleCategorySelection(CleanCategory::heavyFiles); },
          [](auto& m, auto&) { m.toggleCategorySelection(CleanCategory::oldDownloads); },
          [](auto& m, auto&) { m.toggleCategorySelection(CleanCategory::heavyFiles); }}},
        {"exclusions between toggles",
         {[](auto& m, auto& i) { m.excludeItem(i[0].id()); },
          [](auto& m, auto& i) { m.toggleItemSelection(i[3].id()); },
          [](auto& m, auto& i) { m.excludeItem(i[3].id()); },
          [](auto& m, auto& i) { m.toggleItemSelection(i[1].id()); },
          [](auto& m, auto& i) { m.excludeItem(i[1].id()); }}},
        {"through the confirmation",
         {[](auto& m, auto& i) { m.toggleItemSelection(i[0].id()); },
          [](auto& m, auto&) { m.requestCleanConfirmation(); }, [](auto& m, auto&) { m.dismissConfirmation(); },
          [](auto& m, auto& i) { m.toggleItemSelection(i[3].id()); }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scanInto(items);
        // Checked before the first step as well, so a wrong starting figure is not blamed on a
        // step.
        EXPECT_EQ(vm->selectionSummary(), SelectionSummary::of(reviewed().items));
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i](*vm, items);
            // Has to stop the test when it fails, as reviewed() on the next line would dereference
            // the null pointer.
            ASSERT_NE(vm->state().reviewedResult(), nullptr);
            EXPECT_EQ(vm->selectionSummary(), SelectionSummary::of(reviewed().items)) << "after step " << i;
        }
    }
    // Out of review there are no figures.
    vm->resetToReady();
    EXPECT_EQ(vm->selectionSummary(), SelectionSummary());
}

TEST_F(CleaningViewModelTest, TogglesAreIgnoredWhileConfirming)
{
    const CleanItem a = item("/h/Downloads/a", 10);
    scanInto({a});
    vm->requestCleanConfirmation();
    ASSERT_TRUE(vm->state().is<Confirming>());
    // Counting the writes is stricter than comparing the state: a toggle while confirming must not
    // even write the same state again.
    const size_t writes = written.size();
    vm->toggleItemSelection(a.id());
    vm->toggleCategorySelection(CleanCategory::oldDownloads);
    EXPECT_EQ(written.size(), writes);
    EXPECT_TRUE(reviewed().items[0].isSelected());
}

TEST_F(CleaningViewModelTest, ConfirmationNeedsASelectedByteAndReturnsToTheSameSelection)
{
    // The confirmation depends on selected bytes and not on the number of selected items. One item
    // is selected here but the sum is 0, so the first request does nothing; selecting the other
    // one raises it to 10.
    const CleanItem empty = item("/h/Downloads/empty", 0);
    const CleanItem full = item("/h/Downloads/full", 10, CleanCategory::oldDownloads, false);
    scanInto({empty, full});
    vm->requestCleanConfirmation(); // only a 0-byte item is selected
    EXPECT_TRUE(vm->state().is<Results>());

    vm->toggleItemSelection(full.id());
    vm->requestCleanConfirmation();
    ASSERT_TRUE(vm->state().is<Confirming>());
    EXPECT_EQ(changes.back().second, Animation::state);
    vm->dismissConfirmation();
    ASSERT_TRUE(vm->state().is<Results>());
    EXPECT_TRUE(reviewed().items[1].isSelected());
    EXPECT_EQ(changes.back().second, Animation::state);
    vm->dismissConfirmation(); // not confirming: nothing
    EXPECT_TRUE(vm->state().is<Results>());
}

TEST_F(CleaningViewModelTest, ExcludingRemovesTheItemFromResultsAndFromTheLastScan)
{
    const CleanItem a = item("/h/Downloads/a", 10);
    const CleanItem b = item("/h/Downloads/b", 20);
    scanInto({a, b});
    vm->excludeItem(a.id());
    EXPECT_EQ(reviewed().items, QList<CleanItem>{b});
    // The last scan has a copy of its own, so excluding has to take the item out of both lists.
    EXPECT_EQ(vm->lastScanResult()->items, QList<CleanItem>{b});

    vm->requestCleanConfirmation();
    vm->excludeItem(b.id()); // confirming: the state stays, the last scan loses it
    EXPECT_EQ(reviewed().items, QList<CleanItem>{b});
    EXPECT_TRUE(vm->state().is<Confirming>());
    EXPECT_TRUE(vm->lastScanResult()->items.isEmpty());
}

TEST_F(CleaningViewModelTest, ACleanupCleansTheSelectedItemsInOrderAndRecordsIt)
{
    const CleanItem a = item("/h/Downloads/a", 10);
    const CleanItem b = item("/h/Downloads/b", 20, CleanCategory::oldDownloads, false);
    const CleanItem c = item("/h/Desktop/c.iso", 30, CleanCategory::heavyFiles);
    scanInto({a, b, c});
    vm->requestCleanConfirmation();
    vm->performClean();
    // The plan holds the selected items in the order of the results: b is skipped, and a and c
    // stay in sequence. The cleaner receives this same list.
    const QList<CleanItem> plan = {a, c};
    EXPECT_EQ(vm->state(), CleaningState(Cleaning{CleaningProgress{plan, {}}}));
    EXPECT_EQ(changes.back().second, Animation::state);
    SteppedCleaner::Call& call = cleaner->call(0);
    EXPECT_EQ(call.items, plan);

    call.item(succeeded(a));
    deliver();
    EXPECT_EQ(vm->state(), CleaningState(Cleaning{CleaningProgress{plan, {succeeded(a)}}}));
    EXPECT_EQ(changes.back().second, Animation::none);
    call.item(failed(c));
    deliver();

    // Disk and clock are changed before the end is sent, and the disk to a figure unlike the 400
    // and 410 of the summary. The 500 seen afterwards can therefore only come from a fresh read at
    // the end.
    disk->set(500);
    clock.advanceMilliseconds(1000);
    const CleanupSummary summary{{succeeded(a), failed(c)}, 400, 410};
    call.finish(summary);
    waitForWorkers(0);
    EXPECT_EQ(vm->state(), CleaningState(Completed{summary}));
    EXPECT_EQ(changes.back().second, Animation::reveal);
    EXPECT_EQ(vm->diskSpace().freeBytes, 500);
    EXPECT_EQ(history.lastCleanDate(), clock.now());
    // The item that succeeded gives 10 bytes and the failed one 0, so both the last and the total
    // figure are 10.
    EXPECT_EQ(history.lastReclaimedBytes(), 10);
    EXPECT_EQ(history.totalReclaimedBytes(), 10);
    // The cleaned item leaves the last scan; the failed and unselected ones stay.
    EXPECT_EQ(vm->lastScanResult()->items, (QList<CleanItem>{b, c}));
}

TEST_F(CleaningViewModelTest, ACleanupCanStartStraightFromResultsButNotWithNothingSelected)
{
    const CleanItem a = item("/h/Downloads/a", 10, CleanCategory::oldDownloads, false);
    scanInto({a});
    // With nothing selected the call changes nothing. Selecting the item makes the same call start
    // at once, without going through the confirmation.
    vm->performClean();
    EXPECT_TRUE(vm->state().is<Results>());
    vm->toggleItemSelection(a.id());
    vm->performClean();
    ASSERT_TRUE(vm->state().is<Cleaning>());
    cleaner->call(0).finish(CleanupSummary{{succeeded(a)}, 0, 10});
    waitForWorkers(0);
    EXPECT_TRUE(vm->state().is<Completed>());
}

TEST_F(CleaningViewModelTest, DuplicateForeignAndLateItemResultsAreDropped)
{
    const CleanItem a = item("/h/Downloads/a", 10);
    const CleanItem b = item("/h/Downloads/b", 20);
    const CleanItem stranger = item("/h/Downloads/stranger", 40);
    scanInto({a, b});
    vm->performClean();
    SteppedCleaner::Call& call = cleaner->call(0);
    // The first result for an item stands: the failure sent next for the same item does not
    // replace this success. Of the four results sent, two remain.
    call.item(succeeded(a));
    call.item(failed(a));           // duplicate
    call.item(succeeded(stranger)); // not in the plan
    call.item(succeeded(b));
    deliver();
    const QList<CleanItem> plan = {a, b};
    EXPECT_EQ(vm->state(), CleaningState(Cleaning{CleaningProgress{plan, {succeeded(a), succeeded(b)}}}));

    const CleanupSummary summary{{succeeded(a), succeeded(b)}, 0, 30};
    call.finish(summary);
    waitForWorkers(0);
    EXPECT_EQ(vm->state(), CleaningState(Completed{summary}));
}

// Reports that arrive while the main thread is busy are taken together: one
// state write for the burst, in the order the cleaner made them, and the
// outcome still after them.
TEST_F(CleaningViewModelTest, ABurstOfItemResultsIsOneStateWrite)
{
    QList<CleanItem> items;
    // The temporary byte array lives until the end of the full expression, so the pointer from
    // constData() is valid throughout the call to item().
    for (int i = 0; i < 50; ++i)
        items.append(item(QByteArray("/h/Downloads/f" + QByteArray::number(i)).constData(), 10 + i));
    scanInto(items);
    vm->performClean();
    SteppedCleaner::Call& call = cleaner->call(0);
    const size_t before = written.size();
    QList<ItemCleanupResult> results;
    // Posts 50 results without turning the event loop, so they are waiting together when deliver()
    // runs. The results list keeps the order they were sent in for the comparison.
    for (const CleanItem& each : items) {
        results.append(succeeded(each));
        call.item(results.constLast());
    }
    deliver();
    ASSERT_EQ(written.size(), before + 1) << "one write for 50 reports";
    EXPECT_EQ(vm->state(), CleaningState(Cleaning{CleaningProgress{items, results}}));

    call.item(succeeded(items.at(0))); // a late duplicate changes nothing
    deliver();
    EXPECT_EQ(written.size(), before + 1);
    const CleanupSummary summary{results, 0, 1000};
    call.finish(summary);
    waitForWorkers(0);
    EXPECT_EQ(vm->state(), CleaningState(Completed{summary}));
}

TEST_F(CleaningViewModelTest, ItemResultsArrivingAfterTheStateLeftCleaningAreDropped)
{
    const CleanItem a = item("/h/Downloads/a", 10);
    scanInto({a});
    vm->performClean();
    SteppedCleaner::Call& call = cleaner->call(0);
    // Leaving the cleaning state does not stop the clean-up, whose worker goes on and can still
    // send results.
    vm->resetToReady();
    call.item(succeeded(a));
    deliver();
    EXPECT_EQ(vm->state(), CleaningState(Ready{}));
    // The end is shown and recorded whatever the state.
    const CleanupSummary summary{{succeeded(a)}, 0, 10};
    call.finish(summary);
    waitForWorkers(0);
    EXPECT_EQ(vm->state(), CleaningState(Completed{summary}));
    EXPECT_EQ(history.totalReclaimedBytes(), 10);
}

// Clean-up C1 runs; a scan is started, confirmed and cleaned as C2: C1's
// remaining results never join C2's list, but C1's end is still recorded.
TEST_F(CleaningViewModelTest, AnOlderCleanupsResultsNeverJoinANewerOne)
{
    // The sizes are chosen so that a sum tells which clean-ups were counted: 30 is the first alone
    // (10 + 20), 40 the second alone and 70 both.
    const CleanItem a = item("/h/Downloads/a", 10);
    const CleanItem b = item("/h/Downloads/b", 20);
    const CleanItem c = item("/h/Downloads/c", 40);
    scanInto({a, b});
    vm->performClean();
    SteppedCleaner::Call& first = cleaner->call(0);
    first.item(succeeded(a));
    deliver();

    // The first clean-up is still running during this scan, so the scan's end is awaited as 2
    // workers going down to 1.
    scanInto({c});
    vm->requestCleanConfirmation();
    vm->performClean();
    SteppedCleaner::Call& second = cleaner->call(1);
    EXPECT_EQ(second.items, QList<CleanItem>{c});
    first.item(succeeded(b)); // stale: C1 is no longer the current clean-up
    // An item of the current plan, so checking results against the plan would let it in. It has to
    // be refused because it comes from the older run.
    first.item(succeeded(c)); // stale, and an item of C2's plan
    deliver();
    EXPECT_EQ(vm->state(), CleaningState(Cleaning{CleaningProgress{{c}, {}}}));
    second.item(succeeded(c));
    deliver();
    EXPECT_EQ(vm->state().as<Cleaning>()->progress.bytesFreed(), 40);

    const CleanupSummary firstSummary{{succeeded(a), succeeded(b)}, 0, 30};
    first.finish(firstSummary);
    waitForWorkers(1);
    // The end of the older clean-up takes over the screen although the newer one still runs. The
    // newer one's end then replaces it, and both are recorded as separate events.
    EXPECT_EQ(vm->state(), CleaningState(Completed{firstSummary}));
    EXPECT_EQ(history.totalReclaimedBytes(), 30);

    const CleanupSummary secondSummary{{succeeded(c)}, 30, 70};
    second.finish(secondSummary);
    waitForWorkers(0);
    EXPECT_EQ(vm->state(), CleaningState(Completed{secondSummary}));
    EXPECT_EQ(history.totalReclaimedBytes(), 70);
    EXPECT_EQ(history.events().size(), 2);
}

TEST_F(CleaningViewModelTest, ACleanupWithoutASuccessLeavesTheHistoryAsItWas)
{
    const CleanItem a = item("/h/Downloads/a", 10);
    scanInto({a});
    // Taken after the scan, which writes to the same store. Comparing the stored value afterwards
    // catches a changed entry that the figures read from the history might not show.
    const std::optional<QJsonValue> stored = preferences.json(CleanupHistoryStore::storageKey);
    ASSERT_TRUE(stored) << "the scan was recorded";
    vm->performClean();
    const CleanupSummary summary{{failed(a)}, 100, 100};
    cleaner->call(0).finish(summary);
    waitForWorkers(0);
    EXPECT_EQ(vm->state(), CleaningState(Completed{summary}));
    EXPECT_FALSE(history.lastCleanDate());
    EXPECT_EQ(history.totalReclaimedBytes(), 0);
    EXPECT_EQ(preferences.json(CleanupHistoryStore::storageKey), stored);
    EXPECT_EQ(vm->lastScanResult()->items, QList<CleanItem>{a});
}

TEST_F(CleaningViewModelTest, AScanStartedDuringACleanupLetsTheCleanupFinishAndRecord)
{
    const CleanItem a = item("/h/Downloads/a", 10);
    const CleanItem b = item("/h/Downloads/b", 20);
    const CleanItem later = item("/h/Downloads/later", 5);
    scanInto({a, b});
    vm->performClean();
    SteppedCleaner::Call& call = cleaner->call(0);

    // Starting a scan takes the screen from the clean-up but does not stop it, so two workers run
    // from here on.
    vm->startScan();
    call.item(succeeded(a)); // dropped: the state is scanning
    deliver();
    EXPECT_EQ(vm->state(), CleaningState(Scanning{starting}));

    disk->set(777);
    const CleanupSummary summary{{succeeded(a), succeeded(b)}, 0, 30};
    call.finish(summary);
    // Waits for 1 and not 0, as the scan that was started meanwhile has not been ended yet.
    waitForWorkers(1);
    EXPECT_EQ(vm->state(), CleaningState(Completed{summary}));
    EXPECT_EQ(vm->diskSpace().freeBytes, 777);
    EXPECT_EQ(history.totalReclaimedBytes(), 30);
    // Both items of the last finished scan were cleaned, so none is left. The running scan has not
    // replaced that result yet.
    EXPECT_TRUE(vm->lastScanResult()->items.isEmpty());

    scan(1).report(report("after the clean-up")); // completed: dropped
    deliver();
    EXPECT_EQ(vm->state(), CleaningState(Completed{summary}));
    finishScan(1, ScanResult{{later}, 1.0, {}});
    EXPECT_EQ(vm->state(), CleaningState(Results{ScanResult{{later}, 1.0, {}}}));
}

TEST_F(CleaningViewModelTest, AScanResultStillShowsAfterDone)
{
    vm->startScan();
    // Unlike cancelScan, a reset leaves the running scan alone, so its result is still accepted
    // and shown when it comes.
    vm->resetToReady();
    finishScan(0, ScanResult{});
    EXPECT_EQ(vm->state(), CleaningState(Results{ScanResult{}}));
}

TEST_F(CleaningViewModelTest, ResetReadsTheDiskSpaceBeforeGoingReady)
{
    scanInto({});
    std::vector<std::string> order;
    // Connected after the scan, so the list holds what the reset sends and nothing earlier. The
    // free space is read inside the signal, which shows that the new figure is already in place
    // when it is announced.
    QObject::connect(vm.get(), &CleaningViewModel::diskSpaceWritten,
                     [&] { order.push_back("disk " + std::to_string(vm->diskSpace().freeBytes)); });
    QObject::connect(vm.get(), &CleaningViewModel::stateChanged,
                     [&] { order.push_back(vm->state().is<Ready>() ? "ready" : "other"); });
    disk->set(42);
    vm->resetToReady();
    // The figure comes before the state, so a view that reacts to the ready state already finds
    // the new free space.
    EXPECT_EQ(order, (std::vector<std::string>{"disk 42", "ready"}));
    EXPECT_EQ(changes.back().second, Animation::state);
    order.clear();
    disk->set(43);
    // A refresh on its own announces the disk space and leaves the state unchanged.
    vm->refreshDiskSpace();
    EXPECT_EQ(order, std::vector<std::string>{"disk 43"});
}

TEST_F(CleaningViewModelTest, DestroyingDuringACleanupWaitsForItAndRecordsIt)
{
    const CleanItem a = item("/h/Downloads/a", 10);
    scanInto({a});
    vm->performClean();
    SteppedCleaner::Call& call = cleaner->call(0);
    call.item(succeeded(a));
    const CleanupSummary summary{{succeeded(a)}, 0, 10};
    // The clean-up ends while the view model is being destroyed, or just
    // before; either way its end has not been applied.
    std::jthread finisher([&] { call.finish(summary); });
    vm.reset();
    EXPECT_EQ(history.totalReclaimedBytes(), 10);
    EXPECT_EQ(history.lastCleanDate(), clock.now());
    EXPECT_EQ(history.events().size(), 1);
}

// A window closed mid-clean-up hands its view model to the keeper, which lets
// it go only once the clean-up's end has been applied and recorded.
TEST_F(CleaningViewModelTest, AKeptViewModelGoesOnceItsCleanupIsRecorded)
{
    const CleanItem a = item("/h/Downloads/a", 10);
    scanInto({a});
    vm->performClean();
    SteppedCleaner::Call& call = cleaner->call(0);
    RunKeeper keeper;
    // The pointer in vm is given away below. A QPointer becomes null when its object is destroyed,
    // so it can tell whether the keeper still holds the view model.
    QPointer<CleaningViewModel> kept = vm.get();
    // The keeper gets a way to ask whether workers run and the signal that tells it they have
    // ended. An item result alone must not release the view model.
    keeper.keep(std::move(vm), &CleaningViewModel::hasWorkersRunning, &CleaningViewModel::workersEnded);
    EXPECT_EQ(keeper.keptCount(), 1);
    call.item(succeeded(a));
    QCoreApplication::processEvents();
    EXPECT_TRUE(kept);

    call.finish(CleanupSummary{{succeeded(a)}, 0, 10});
    ASSERT_TRUE(EventLoop::spinUntil([&] { return keeper.keptCount() == 0; }));
    EXPECT_FALSE(kept);
    EXPECT_EQ(history.totalReclaimedBytes(), 10);
}

TEST_F(CleaningViewModelTest, DestroyingDuringAScanStopsItAndRecordsNothing)
{
    vm->startScan();
    scan(0).report(report("halfway"));
    // Returns without the test ending the scan, since this scan obeys the stop request. The report
    // posted before must not lead to a recorded scan.
    vm.reset();
    EXPECT_FALSE(history.lastScanDate());
}

namespace {

// A cleaner that handles the first item and then fails as a whole.
class BreakingCleaner final : public CleanerServiceProtocol {
public:
    // Reports one success and then throws, so no summary is ever returned. first() needs a
    // non-empty list, which holds because a clean-up with nothing selected does not start.
    CleanupSummary clean(const QList<CleanItem>& items, const DiskSpaceServiceProtocol&,
                         const ProgressCallback& progress) const override
    {
        progress(succeeded(items.first()), 1, items.size());
        throw std::runtime_error("disk gone");
    }
};

} // namespace

TEST_F(CleaningViewModelTest, ACleanerThatThrowsStillEndsWithWhatItDid)
{
    cleaner.reset();
    // This view model has no exclusion store, so scanning and cleaning must also work with a null
    // one. The earlier one never scanned, which is why the next scan is still number 0.
    vm = std::make_unique<CleaningViewModel>([this] { return provider(); }, std::make_shared<BreakingCleaner>(), disk,
                                             history, nullptr, clock);
    const CleanItem a = item("/h/Downloads/a", 10);
    const CleanItem b = item("/h/Downloads/b", 20);
    vm->startScan();
    finishScan(0, ScanResult{{a, b}, 1.0, {}});
    disk->set(90);
    vm->performClean();
    waitForWorkers(0);
    // With no summary from the cleaner, the results come from what was reported before the throw:
    // a is listed, b is not, and both free space figures are the 90 set on the disk.
    EXPECT_EQ(vm->state(), CleaningState(Completed{CleanupSummary{{succeeded(a)}, 90, 90}}));
    EXPECT_EQ(history.totalReclaimedBytes(), 10);
}

TEST_F(CleaningViewModelTest, AScanWithoutAServiceEndsAsAFailedScan)
{
    // The provider returns a null service. The scan still starts and shows scanning, and the
    // failure arrives later as the end of a worker, just as for a scan that fails while running.
    vm = std::make_unique<CleaningViewModel>([] { return std::shared_ptr<const ScanServiceProtocol>(); }, cleaner, disk,
                                             history, &exclusions, clock);
    vm->startScan();
    EXPECT_TRUE(vm->state().is<Scanning>());
    waitForWorkers(0);
    EXPECT_TRUE(vm->state().is<Ready>());
    EXPECT_FALSE(history.lastScanDate());
}
