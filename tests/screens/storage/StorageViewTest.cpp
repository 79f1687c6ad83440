/*
 * Puts a StorageView into a window, feeds it storage figures and checks what its labels, rows,
 * bar, notice and detail sheet then show. A test builds a StorageData, passes it through the
 * fixture's show(), which also drains the event queue, and reads the widgets back or clicks them.
 * What the view wants done comes out as signals, which the fixture counts or lists. The focused
 * category is owned outside the view, so the fixture writes each requested change back; without
 * that a sheet would neither open on a click nor close on Done.
 */
#include "screens/storage/StorageView.h"

#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "EventLoop.h"
#include "StorageFixtures.h"

#include "design/KVColor.h"
#include "design/KVEmptyState.h"
#include "design/KVMetricBlock.h"
#include "design/KVNotice.h"
#include "design/KVNumericText.h"
#include "design/KVScreenHeader.h"
#include "design/KVSparkLine.h"
#include "design/KVSegmentedStorageBar.h"
#include "platform/ManualClock.h"
#include "screens/common/ClickableRow.h"
#include "screens/common/ColumnGrid.h"
#include "screens/overview/StorageCategoryRow.h"
#include "screens/storage/StorageCategoryDetailSheet.h"

#include <QAccessible>
#include <QHash>
#include <QPaintEvent>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QWindow>

using namespace DesignTestSupport;
using namespace StorageFixtures;

namespace {

// Titles come in display order, so comparing this list with an expected one checks the order and
// number of the rows as well as their texts.
QStringList rowTitles(const StorageView& view)
{
    QStringList titles;
    for (const StorageCategoryRow* row : view.categoryRows())
        titles << row->row().title;
    return titles;
}

// The row titled `title`; fails the test when there is none.
StorageCategoryRow* rowTitled(const StorageView& view, const QString& title)
{
    for (StorageCategoryRow* row : view.categoryRows()) {
        if (row->row().title == title)
            return row;
    }
    ADD_FAILURE() << "no row titled " << title << " among " << rowTitles(view).join(", ");
    return nullptr;
}

} // namespace

// The screen in a window, as the root view shows it, with its actions recorded.
class StorageViewTest : public DesignTest {
protected:
    // The order matters: the signals are connected before the view is shown, and the window is
    // active and focused last, once it has been rendered, so that key presses sent by the tests
    // find a target as they would on a desktop.
    void SetUp() override
    {
        DesignTest::SetUp();
        view = new StorageView(desktop.actions(), clock, FilePath("/home/ann"));
        QObject::connect(view, &StorageView::refreshRequested, [this] { ++refreshes; });
        QObject::connect(view, &StorageView::openAppsRequested, [this] { ++appsOpened; });
        // Logs what the view asks for before granting it. The tests rely on a direct
        // setFocusedCategory() call adding nothing to this log: after such a call they expect it
        // to hold just the request made by the next click or key.
        QObject::connect(view, &StorageView::focusedCategoryChanged, [this](std::optional<StorageCategory> category) {
            focusChanges << category;
            view->setFocusedCategory(category); // the binding's owner sets it back
        });
        // The window takes ownership of the view here, which is why the fixture keeps a plain
        // pointer and never deletes it.
        window.setCentralWidget(view);
        render(&window, QSize(900, 800));
        QApplication::setActiveWindow(&window);
        window.setFocus();
    }

    // Processing the events afterwards lets queued layout and paint work finish, so the
    // expectations that follow see the settled widgets.
    void show(const StorageData& data)
    {
        view->setData(data);
        QApplication::processEvents();
    }

    // The key goes to whichever widget has the focus, or to the window when none has, so the
    // shortcut has to work without the test focusing a particular widget first.
    void ctrlR()
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        sendKeyWith(target, Qt::Key_R, Qt::ControlModifier);
    }

    // The clock and the recorder are declared before the window and so are destroyed after it. The
    // view was constructed with both and is deleted by the window, so this order must stay.
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    DesktopActionsRecorder desktop;
    QMainWindow window;
    StorageView* view = nullptr;
    int refreshes = 0;
    int appsOpened = 0;
    QList<std::optional<StorageCategory>> focusChanges;
};

TEST_F(StorageViewTest, IdleWithoutFiguresShowsThePlaceholders)
{
    // Before anything is known the disk is the home folder's.
    EXPECT_EQ(view->header()->subtitleLabel()->text(), QStringLiteral("Home disk"));
    StorageData idle;
    // The disk's third argument is nullopt here and the view says "Home disk"; with the shared
    // figures of data() it says "Macintosh HD" instead. With no category sizes at all, the used
    // space stays one single row.
    idle.composition = StorageComposition(disk(180 * GB, 500 * GB, std::nullopt), {}, {}, std::nullopt);
    show(idle);
    EXPECT_EQ(view->header()->subtitleLabel()->text(), QStringLiteral("Home disk"));
    EXPECT_EQ(view->summaryCaptions()[2]->text(), QStringLiteral("Capacity of the home disk"));
    EXPECT_EQ(view->statusLabel()->text(), QStringLiteral("Not measured yet"));
    EXPECT_TRUE(view->refreshButton()->isEnabled());
    EXPECT_FALSE(view->skippedNotice()->isVisible());
    EXPECT_EQ(rowTitles(*view), (QStringList{"Used", "Free"}));
    // "Used" and "Free" stand for no category, so there is no detail sheet that a click on them
    // could open.
    for (const StorageCategoryRow* row : view->categoryRows())
        EXPECT_FALSE(row->isSelectable()) << row->row().title;
    EXPECT_TRUE(view->largestPlaceholder()->isVisible());
    EXPECT_EQ(view->largestPlaceholder()->titleLabel()->text(), QStringLiteral("Measuring"));
    ASSERT_NE(view->historyPlaceholder(), nullptr);
    EXPECT_EQ(view->historyPlaceholder()->titleLabel()->text(), QStringLiteral("Building history"));
    // Idle is the state in which the shortcut must work even though nothing has been measured; the
    // next test sends the same key during a measurement and expects no request.
    ctrlR();
    EXPECT_EQ(refreshes, 1);
}

TEST_F(StorageViewTest, MeasuringDisablesRefreshAndCtrlRDoesNothing)
{
    // The second argument is the category being walked. The two sizes add up to 45 GB of the 320
    // GB in use, so the other 275 GB go to the "Not yet measured" row.
    show(data({{StorageCategory::applications, 42 * GB}, {StorageCategory::downloads, 3 * GB}},
              StorageCategory::downloads));
    EXPECT_EQ(view->statusLabel()->text(), QStringLiteral("Measuring folders\u2026"));
    EXPECT_FALSE(view->refreshButton()->isEnabled());
    ctrlR();
    // Clicking the disabled button as well shows that neither way in can start a second
    // measurement while one is running.
    click(view->refreshButton());
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(rowTitles(*view), (QStringList{"Applications", "Downloads", "Not yet measured", "Free"}));
    // Applications already has its final size, so just the walked row, Downloads at index 1,
    // carries the measuring label.
    EXPECT_FALSE(view->categoryRows()[0]->measuringLabel()->isVisible());
    EXPECT_TRUE(view->categoryRows()[1]->measuringLabel()->isVisible());
}

TEST_F(StorageViewTest, ReadyShowsTheFiguresAndRefreshesOnCtrlR)
{
    StorageData ready = data(allSizes());
    // The fixture's clock stands at noon UTC, so 600 seconds earlier is 11:50 of the same day and
    // the status reads "today".
    ready.measuredAt = clock.now().addSecs(-600);
    show(ready);
    EXPECT_EQ(view->statusLabel()->text(), QStringLiteral("Measured today"));
    // The blocks are used, free and capacity in that order: 500 GB in total less 180 GB free
    // leaves 320 GB used, and 320 / 500 is the 64% in the first caption.
    EXPECT_EQ(view->summaryBlocks()[0]->value(), QStringLiteral("320"));
    EXPECT_EQ(view->summaryBlocks()[1]->value(), QStringLiteral("180"));
    EXPECT_EQ(view->summaryBlocks()[2]->value(), QStringLiteral("500"));
    EXPECT_EQ(view->summaryCaptions()[0]->text(), QStringLiteral("64% of the disk"));
    EXPECT_EQ(view->summaryCaptions()[1]->text(), QStringLiteral("Plenty of room."));
    EXPECT_EQ(view->summaryCaptions()[2]->text(), QStringLiteral("Capacity of Macintosh HD"));
    EXPECT_EQ(view->header()->subtitleLabel()->text(), QStringLiteral("Macintosh HD"));
    // The expected list is built from allCases(), so a new category is covered without editing
    // this test. The two rows that are no category come last, and with no walk running the
    // remainder is called "System & other" rather than "Not yet measured".
    QStringList titles;
    for (StorageCategory category : StorageCategory::allCases())
        titles.append(category.title());
    EXPECT_EQ(rowTitles(*view), titles + QStringList({"System & other", "Free"}));
    ASSERT_EQ(view->largestLines().size(), 3);
    EXPECT_FALSE(view->largestPlaceholder()->isVisible());
    ctrlR();
    EXPECT_EQ(refreshes, 1);
}

TEST_F(StorageViewTest, AFailedMeasurementKeepsTheOldFiguresInPlace)
{
    StorageData before = data(allSizes());
    // Three days before the fixture's 10 March is 7 March, which the status line tells as an age
    // in days.
    before.measuredAt = clock.now().addDays(-3);
    show(before);
    // These are pointers, so the comparison below is one of identity: rows that were deleted and
    // built again would fail it even with the same titles and sizes.
    const QList<StorageCategoryRow*> rows = view->categoryRows();
    StorageData after = before; // the store kept its figures
    show(after);
    EXPECT_EQ(view->statusLabel()->text(), QStringLiteral("Measured 3 days ago"));
    EXPECT_EQ(view->categoryRows(), rows) << "the same rows, updated in place";
    EXPECT_TRUE(view->refreshButton()->isEnabled());
}

TEST_F(StorageViewTest, TheFreePanelTellsTheDiskStatus)
{
    // One row of the table: the disk given to the view, then the caption and tint of the free
    // block and the caption of the used block expected for it.
    struct Case {
        qint64 freeBytes, totalBytes;
        const char* status;
        QColor tint;
        const char* used;
    };
    // The limits are shares of the capacity and include their upper end: exactly 10% free is still
    // "a bit low" and less is "almost full", exactly 30% is "a bit low" and one byte more is
    // "plenty". The used share is rounded: 99.9 GB free leaves 90.01%, shown as 90%. A total of 0
    // must give 0% instead of a division by zero, and more free than total must give 0% instead of
    // a negative share.
    const Case cases[] = {
        {100 * GB, 1000 * GB, "Running a bit low.", KVColor::warning, "90% of the disk"},
        {99'900'000'000, 1000 * GB, "Your disk is almost full.", KVColor::danger, "90% of the disk"},
        {300 * GB, 1000 * GB, "Running a bit low.", KVColor::warning, "70% of the disk"},
        {300 * GB + 1, 1000 * GB, "Plenty of room.", KVColor::safe, "70% of the disk"},
        {0, 0, "Storage size unavailable.", KVColor::danger, "0% of the disk"},
        {2000 * GB, 1000 * GB, "Plenty of room.", KVColor::safe, "0% of the disk"},
    };
    // The same view goes through the cases one after another, so caption and tint must also change
    // back, for instance from danger to warning between the second and third case.
    for (const Case& c : cases) {
        show(data({}, std::nullopt, disk(c.freeBytes, c.totalBytes)));
        EXPECT_EQ(view->summaryCaptions()[1]->text(), QString::fromUtf8(c.status));
        EXPECT_EQ(view->summaryBlocks()[1]->tint(), c.tint) << c.status;
        EXPECT_EQ(view->summaryCaptions()[0]->text(), QString::fromUtf8(c.used));
    }
    // Reads what the last case left on the screen, 2000 GB free of 1000 GB, where a plain
    // subtraction would give a negative size.
    EXPECT_EQ(view->summaryBlocks()[0]->value(), QStringLiteral("0")) << "used is 0 when free exceeds the total";
}

TEST_F(StorageViewTest, TheBarHasOneSegmentPerRow)
{
    show(data(allSizes()));
    const auto& segments = view->storageBar()->segments();
    ASSERT_EQ(segments.size(), size_t(view->categoryRows().size()));
    // Bar and row list must stay in step: the count is the number of categories plus two, for the
    // remainder and the free space.
    EXPECT_EQ(segments.size(), size_t(StorageCategory::caseCount + 2)) << "every category, the rest, the free space";
    EXPECT_EQ(segments.front().label, QStringLiteral("Applications"));
    EXPECT_EQ(segments.front().bytes, 42 * GB);
    EXPECT_EQ(segments.back().label, QStringLiteral("Free"));
    // The bar is scaled to the capacity of 500 GB, free space included, and not to the 320 GB in
    // use.
    EXPECT_EQ(view->storageBar()->total(), 500 * GB);
}

TEST_F(StorageViewTest, NoticeAndCaptionCounts)
{
    StorageData counted = data(allSizes());
    // Different counts on purpose: 2 needs the plural "folders were", 1 the singular "folder". The
    // unreadable ones go to the notice and the protected ones to the caption.
    counted.unreadableFolders = 2;
    counted.protectedFolders = 1;
    show(counted);
    EXPECT_TRUE(view->skippedNotice()->isVisible());
    ASSERT_EQ(view->skippedNotice()->lineLabels().size(), 1);
    EXPECT_EQ(view->skippedNotice()->lineLabels()[0]->text(),
              QStringLiteral("2 folders were skipped, so the totals above may be slightly low."));
    EXPECT_EQ(view->protectedLabel()->text(),
              QStringLiteral("1 protected folder not included \u00b7 click a category for its largest items"));
    EXPECT_TRUE(view->skippedNotice()->findChildren<QPushButton*>().isEmpty()) << "no action on this system";
    // protectedFolders is still 1 here, so this also shows that protected folders alone don't
    // bring up the notice.
    counted.unreadableFolders = 0;
    show(counted);
    EXPECT_FALSE(view->skippedNotice()->isVisible());
}

TEST_F(StorageViewTest, TheLowerPartHasTwoColumnsFromAnOfferedWidthOf688)
{
    show(data(allSizes()));
    // The view is the window's central widget, so the window's width is the width it is offered.
    // 687 and 688 lie on either side of the limit, and the events must be processed before the new
    // layout can be read.
    window.resize(687, 800);
    QApplication::processEvents();
    EXPECT_FALSE(view->showsTwoColumns());
    window.resize(688, 800);
    QApplication::processEvents();
    EXPECT_TRUE(view->showsTwoColumns());
    EXPECT_EQ(view->rightColumn()->width(), 320);
    EXPECT_EQ(view->summaryGrid()->columns(), 3);
}

TEST_F(StorageViewTest, ARowASegmentOrALineOpensItsCategory)
{
    show(data(allSizes()));
    click(rowTitled(*view, "Documents"));
    EXPECT_EQ(focusChanges, (QList<std::optional<StorageCategory>>{StorageCategory::documents}));
    ASSERT_NE(view->detailSheet(), nullptr);
    EXPECT_EQ(view->detailSheet()->titleLabel()->text(), QStringLiteral("Documents"));
    EXPECT_EQ(view->detailSheet()->sizeLabel()->text(), QStringLiteral("64 GB"));

    // Closes the sheet from the owner's side and then empties the log, so that the check below
    // sees just what the next clicks and signals cause.
    view->setFocusedCategory(std::nullopt);
    focusChanges.clear();
    click(rowTitled(*view, "System & other"));
    click(rowTitled(*view, "Free"));
    // The signal is emitted by hand with the same colour for "Free", "System & other" and "Media",
    // so colour can't be what tells them apart. The first two name no category and must be
    // ignored; "Media" must be turned back into its category.
    emit view->storageBar()->segmentSelected(KVStorageSegment{QStringLiteral("Free"), 180 * GB, KVColor::safe});
    emit view->storageBar()->segmentSelected(KVStorageSegment{QStringLiteral("System & other"), 1, KVColor::safe});
    EXPECT_TRUE(focusChanges.isEmpty());
    emit view->storageBar()->segmentSelected(KVStorageSegment{QStringLiteral("Media"), 95 * GB, KVColor::safe});
    EXPECT_EQ(focusChanges.last(), std::optional<StorageCategory>(StorageCategory::media));
    view->setFocusedCategory(std::nullopt);
    click(view->largestLines()[2]); // the third largest: Applications
    EXPECT_EQ(focusChanges.last(), std::optional<StorageCategory>(StorageCategory::applications));
}

TEST_F(StorageViewTest, TheSheetClosesWithDoneEscapeAndOpenAppsTab)
{
    StorageData ready = data(allSizes());
    show(ready);
    // Set as the owner would, without a click, so the log stays empty and the later check can ask
    // for exactly one entry, the request to clear the focus.
    view->setFocusedCategory(StorageCategory::downloads);
    QApplication::processEvents();
    ASSERT_NE(view->detailSheet(), nullptr);
    // The button exists for Applications, as the end of this test shows; for Downloads the
    // accessor returns null, so callers have to check it.
    EXPECT_EQ(view->detailSheet()->openAppsButton(), nullptr);
    click(view->detailSheet()->doneButton());
    EXPECT_EQ(focusChanges, QList<std::optional<StorageCategory>>{std::nullopt});

    view->setFocusedCategory(StorageCategory::caches);
    QApplication::processEvents();
    ASSERT_TRUE(view->presenter()->isPresenting());
    // Escape goes to the focused widget, as a real key press does. Afterwards both ends are
    // checked: the view asked for no focus, and it holds none once the fixture has written that
    // back.
    sendKey(QApplication::focusWidget() ? QApplication::focusWidget() : view, Qt::Key_Escape);
    EXPECT_EQ(focusChanges.last(), std::nullopt);
    EXPECT_FALSE(view->focusedCategory().has_value());

    focusChanges.clear();
    view->setFocusedCategory(StorageCategory::applications);
    QApplication::processEvents();
    ASSERT_NE(view->detailSheet()->openAppsButton(), nullptr);
    click(view->detailSheet()->openAppsButton());
    // Opening the Apps tab takes two signals: one request to clear the focus, which closes the
    // sheet, and one to open the tab. The log was emptied above, so exactly one entry is expected.
    EXPECT_EQ(focusChanges, QList<std::optional<StorageCategory>>{std::nullopt}) << "cleared first";
    EXPECT_EQ(appsOpened, 1);
}

TEST_F(StorageViewTest, AnOpenSheetFollowsTheMeasurement)
{
    // Media already has 1 GB but is still being walked, so the sheet shows the running size
    // together with a placeholder where its lists will be.
    show(data({{StorageCategory::media, 1 * GB}}, StorageCategory::media));
    view->setFocusedCategory(StorageCategory::media);
    QApplication::processEvents();
    StorageCategoryDetailSheet* sheet = view->detailSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->sizeLabel()->text(), QStringLiteral("1 GB"));
    EXPECT_EQ(sheet->placeholder()->titleLabel()->text(), QStringLiteral("Still measuring"));

    // No category is being walked in this data. The details hold one file and an empty second
    // list, which is enough for the sheet to swap the placeholder for its lists.
    StorageData done = data({{StorageCategory::media, 3 * GB}});
    done.details[StorageCategory::media] = StorageCategoryDetail{{item("/home/ann/Videos/a.mkv", 2 * GB)}, {}};
    show(done);
    // The pointer was taken before the update, so equality means the open sheet was neither closed
    // nor replaced under the user.
    EXPECT_EQ(view->detailSheet(), sheet) << "updated in place";
    EXPECT_EQ(sheet->sizeLabel()->text(), QStringLiteral("3 GB"));
    EXPECT_TRUE(sheet->listsView()->isVisible());
    EXPECT_EQ(sheet->fileRows().size(), 1);

    // A focused category without a row yet shows 0 bytes.
    view->setFocusedCategory(StorageCategory::developer);
    QApplication::processEvents();
    EXPECT_EQ(view->detailSheet()->sizeLabel()->text(), QStringLiteral("0 B"));
}

// While a walk reports, each update repaints the rows whose figures it
// changes and leaves the others alone.
TEST_F(StorageViewTest, AnUpdateRepaintsOnlyTheRowsItChanges)
{
    // Counts paint events per row. A row is made of several widgets that paint on their own, so a
    // paint of any descendant is credited to the row containing it.
    struct PaintCount : QObject {
        QHash<QObject*, int> paints; // per row
        QList<StorageCategoryRow*> rows;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                for (StorageCategoryRow* row : rows) {
                    if (watched == row || row->isAncestorOf(static_cast<QWidget*>(watched)))
                        ++paints[row];
                }
            }
            // False lets the event travel on to its widget; true would swallow the paint and
            // change the very behaviour being measured.
            return false;
        }
    } counter;
    std::map<StorageCategory, qint64> sizes = allSizes();
    const StorageCategory walked = StorageCategory::documents;
    show(data(sizes, walked));
    window.show();
    // A window that isn't exposed gets no ordinary paint events, and the counts of zero below
    // would then prove nothing, so the test stops here if exposure doesn't come.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    // The window active and painted before the update.
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    window.repaint();
    QApplication::processEvents();
    // The filters go in after the window has settled, so paints left over from showing and
    // activating it aren't counted. findChildren() searches recursively and thus reaches nested
    // parts too.
    counter.rows = view->categoryRows();
    for (StorageCategoryRow* row : counter.rows) {
        row->installEventFilter(&counter);
        for (QWidget* part : row->findChildren<QWidget*>())
            part->installEventFilter(&counter);
    }

    // Documents grows by 3 GB while the used space stays the same, so exactly two rows change:
    // this one and the remainder, which loses those 3 GB. With a walk running the remainder is
    // titled "Not yet measured" even though the sizes come from allSizes().
    sizes[walked] += 3 * GB;
    show(data(sizes, walked));
    QApplication::processEvents();

    StorageCategoryRow* changed = rowTitled(*view, walked.title());
    StorageCategoryRow* remainder = rowTitled(*view, QStringLiteral("Not yet measured"));
    ASSERT_NE(changed, nullptr);
    ASSERT_NE(remainder, nullptr);
    // More than zero rather than an exact number, because one update may paint several parts of
    // the same row.
    EXPECT_GT(counter.paints.value(changed), 0);
    EXPECT_GT(counter.paints.value(remainder), 0) << "the rest of the used space shrank";
    for (StorageCategoryRow* row : counter.rows) {
        if (row != changed && row != remainder) {
            EXPECT_EQ(counter.paints.value(row), 0) << row->row().title.toStdString();
        }
    }
}

TEST_F(StorageViewTest, FreeSpaceOverTime)
{
    StorageData history = data(allSizes());
    // Oldest sample first: from 5e9 to 4e9 bytes is a loss of 1 GB. The text uses the true minus
    // sign U+2212, not a hyphen, and a loss is tinted as a warning.
    history.freeSpaceHistory = {5e9, 4e9};
    show(history);
    ASSERT_NE(view->changeBlock(), nullptr);
    EXPECT_EQ(view->changeBlock()->value(), QStringLiteral("\u22121 GB"));
    EXPECT_EQ(view->changeBlock()->tint(), KVColor::warning);
    ASSERT_EQ(view->changeBlock()->details().size(), size_t(3));
    EXPECT_EQ(view->changeBlock()->details()[2].value, QStringLiteral("2"));
    // A single sample has nothing to be compared with. The change block then goes away, so its
    // accessor returns null, and the placeholder takes its place.
    history.freeSpaceHistory = {5e9};
    show(history);
    EXPECT_EQ(view->changeBlock(), nullptr);
    EXPECT_NE(view->historyPlaceholder(), nullptr);
}

TEST_F(StorageViewTest, AccessibleTree)
{
    StorageData ready = data(allSizes());
    show(ready);
    // This interface is used again after later updates, which works because the view keeps the
    // same button and only changes its state.
    QAccessibleInterface* refresh = QAccessible::queryAccessibleInterface(view->refreshButton());
    EXPECT_EQ(refresh->role(), QAccessible::Button);
    EXPECT_EQ(refresh->text(QAccessible::Name), QStringLiteral("Refresh"));
    EXPECT_TRUE(refresh->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    QAccessibleInterface* documents = QAccessible::queryAccessibleInterface(rowTitled(*view, "Documents"));
    // The shares are of the whole capacity: 64 / 500 is 12.8%, rounded to 13%, and 180 / 500 is
    // 36%.
    EXPECT_EQ(documents->text(QAccessible::Name), QStringLiteral("Documents, 64 GB, 13% of the disk"));
    QAccessibleInterface* free = QAccessible::queryAccessibleInterface(rowTitled(*view, "Free"));
    EXPECT_EQ(free->text(QAccessible::Name), QStringLiteral("Free, 180 GB, 36% of the disk"));

    ready.isMeasuring = true;
    show(ready);
    EXPECT_TRUE(refresh->state().disabled);

    QAccessibleInterface* chart = nullptr;
    ready.freeSpaceHistory = {1e9, 2e9};
    show(ready);
    // Queried only now, after two samples have been shown; with fewer the history part holds a
    // placeholder.
    chart = QAccessible::queryAccessibleInterface(view->historyChart());
    EXPECT_EQ(chart->text(QAccessible::Name), QStringLiteral("Free space history, 2 samples"));
}
