// The Large Files screen as a widget: header, filters, rows, selection bar,
// the move to the Trash and what the screen shows to assistive technology.
#include "screens/common/RowListView.h"
#include "screens/largefiles/LargeFilesListModel.h"
#include "screens/largefiles/LargeFilesRules.h"
#include "screens/largefiles/LargeFilesView.h"
#include "screens/common/MetricTileGrid.h"
#include "screens/common/TrashNoticeArea.h"
#include "screens/common/WidgetOpacity.h"

#include "AccessibleTree.h"
#include "ChipDriver.h"
#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "EventLoop.h"
#include "ModelSignalLog.h"
#include "RowListDriver.h"
#include "SteppedAnimationDriver.h"

#include "design/KVActionBar.h"
#include "design/KVChip.h"
#include "design/KVChipPicker.h"
#include "design/KVElidedLabel.h"
#include "design/KVEmptyState.h"
#include "design/KVMetricBlock.h"
#include "design/KVMotion.h"
#include "design/KVNotice.h"
#include "design/KVPrimaryButtonStyle.h"
#include "design/KVScreenHeader.h"
#include "design/KVSecondaryButtonStyle.h"
#include "design/KVSheetPresenter.h"
#include "design/KVSkeletonRows.h"
#include "design/KVTrashConfirmSheet.h"
#include "design/NativeCheckbox.h"
#include "platform/ManualClock.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QMenu>
#include <QPushButton>

#include <functional>

using namespace DesignTestSupport;
using Outcome = FileActions::TrashOutcome;

namespace {

// The view is built with this home folder, and paths below it are expected in short form: a file
// in /home/ann/Downloads is listed under "~/Downloads".
const FilePath home("/home/ann");

// Path, size and kind are the inputs the tests vary; the two optional fields stay empty. A file
// left at the default kind has no kind in its row text, as the accessible names below show for
// data.bin.
LargeFile file(const char* path, qint64 size, LargeFileKind kind = LargeFileKind::other)
{
    return LargeFile(FilePath(path), std::nullopt, size, std::nullopt, kind);
}

// Reads the names from the list widget rather than from `files`, so a filter or a missed update
// shows up in the result.
QStringList rowNames(const LargeFilesView* view)
{
    return RowListDriver::column(view->list());
}

// The row of the file at `path`, or -1.
int rowOf(const LargeFilesView* view, const FilePath& path)
{
    return view->listModel()->rowOf(path);
}

} // namespace

// The screen in a window, fed the way the root view feeds it: selection
// changes and exclusions go to a stand-in store that passes them back.
class LargeFilesViewTest : public DesignTest {
protected:
    // Builds the screen, wires its requests to this fixture and pushes a finished scan of four
    // files. Each test therefore starts with a Ready phase, four rows, nothing ticked and an
    // active window.
    void SetUp() override
    {
        DesignTest::SetUp();
        window = std::make_unique<QMainWindow>();
        // The window takes ownership through setCentralWidget(), so `view` stays a plain pointer
        // that is valid as long as `window` is.
        view = new LargeFilesView(desktop.actions(), clock, home);
        window->setCentralWidget(view);
        QObject::connect(view, &LargeFilesView::rescanRequested, [this] { ++rescans; });
        // The view asks for a whole new set instead of a single change. Storing it and pushing it
        // back closes the loop while the signal is still being delivered, so the view must cope
        // with setInputs() being called from inside its own request.
        QObject::connect(view, &LargeFilesView::selectionChangeRequested, [this](const QSet<FilePath>& next) {
            selection = next;
            push();
        });
        // The file is recorded first, and storeRemove() gets a list with its own copy of the path,
        // so dropping the row cannot take away the value being worked on.
        QObject::connect(view, &LargeFilesView::excludeRequested, [this](const LargeFile& excludedFile) {
            excluded << excludedFile;
            storeRemove({excludedFile.id_});
        });
        // The move's end is reported back later, by each test.
        QObject::connect(view, &LargeFilesView::trashRequested, [this](const QList<LargeFile>& moving) {
            // Ticks and files are left alone here: a request alone changes nothing in the store.
            // The closure keeps its own copy of `moving`, because it runs long after the signal's
            // argument has gone, and finishTrash() needs the same list that was requested.
            trashCalls << moving;
            completions << [this, moving](const Outcome& outcome) { view->finishTrash(moving, outcome); };
        });
        // Sizes fall from first to last, so row n shows files[n], and tests rely on that order.
        // They also straddle the size filters: 6 GB passes all of them, 600 MB only "over 500 MB",
        // and disk.iso at exactly 1,000,000,000 bytes is expected to pass "over 1 GB", so that
        // limit is inclusive.
        files = {file("/home/ann/Videos/trip.mkv", 6'000'000'000, LargeFileKind::video),
                 file("/home/ann/Downloads/backup.zip", 2'000'000'000, LargeFileKind::archive),
                 file("/home/ann/Downloads/disk.iso", 1'000'000'000, LargeFileKind::diskImage),
                 file("/home/ann/Documents/data.bin", 600'000'000)};
        phase = LargeFilesStore::Ready{clock.now()};
        // The rows go in before the first render, so what gets laid out is the filled screen.
        push();
        render(window.get(), QSize(1000, 900));
        // Qt gives keyboard focus only inside the active window; without this the key tests would
        // have no focused widget to send to.
        QApplication::setActiveWindow(window.get());
        window->setFocus();
    }

    // Hands over the complete state each time. Changing `phase`, `files`, `unreadable` or
    // `selection` has no effect on the screen until this is called.
    void push() { view->setInputs(phase, files, unreadable, selection); }

    // What the root view's actions do to the store: drop files and their ticks.
    void storeRemove(const QList<FilePath>& paths)
    {
        // Files and ticks both change before the single push(), so the view never sees a removed
        // file that is still ticked.
        files.removeIf([&](const LargeFile& f) { return paths.contains(f.id_); });
        for (const FilePath& path : paths)
            selection.remove(path);
        push();
    }

    // A tick made by the store, not by the user: it bypasses selectionChangeRequested, and the
    // path need not belong to a listed file.
    void tick(const char* path)
    {
        selection.insert(FilePath(path));
        push();
    }

    // Falls back to the window when nothing has focus, so a key event has a target in either case.
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : window.get(); }

    // Null when no sheet is up or when the sheet is of another type, so tests check it before
    // reading from it.
    KVTrashConfirmSheet* sheet() const { return qobject_cast<KVTrashConfirmSheet*>(view->sheetPresenter()->sheet()); }

    QMenu* openMenu(const char* path)
    {
        // The row is looked up by path at the moment of the call, since filters and removals shift
        // row numbers. A file that is hidden or gone gives null instead of a menu for the wrong
        // row.
        const int row = rowOf(view, FilePath(path));
        return row < 0 ? nullptr : RowListDriver::openMenu(view->list(), row);
    }

    // Time stands still, so every Ready phase carries the same moment. The clock and the recorder
    // are declared before `window`, which means they are destroyed after it and outlive the view
    // that uses them.
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    DesktopActionsRecorder desktop;
    std::unique_ptr<QMainWindow> window;
    LargeFilesView* view = nullptr;

    LargeFilesStore::Phase phase = LargeFilesStore::Idle{};
    QList<LargeFile> files;
    qsizetype unreadable = 0;
    QSet<FilePath> selection;

    int rescans = 0;
    QList<LargeFile> excluded;
    // One entry per confirmed move, in step with `completions`: the request at a given place is
    // finished by the closure added with it.
    QList<QList<LargeFile>> trashCalls;
    QList<std::function<void(const Outcome&)>> completions;
};

// Walks one window through the phases and checks the button, the first tile and the shortcut
// together. Only an idle store gets the primary "Scan" button, and only a running scan disables
// it.
TEST_F(LargeFilesViewTest, HeaderButtonAndCtrlRFollowThePhase)
{
    struct Case {
        const char* name;
        LargeFilesStore::Phase phase;
        QList<LargeFile> files;
        QString title;
        bool primary;
        bool enabled;
        QString unit;
    };
    const QList<LargeFile> twelve = [] {
        QList<LargeFile> list;
        // Each size is one byte below the last, which leaves no ties in a list ordered by size.
        // The temporary byte array lives until the end of the whole statement, so the pointer
        // passed to file() stays valid during the call.
        for (int i = 0; i < 12; ++i)
            list << file(QByteArray("/home/ann/Videos/v" + QByteArray::number(i)).constData(), 900'000'000 - i);
        return list;
    }();
    const Case cases[] = {
        {"idle", LargeFilesStore::Idle{}, {}, "Scan", true, true, ""},
        {"scanning", LargeFilesStore::Scanning{{FilePath("/home/ann/Videos"), 3, 0}}, twelve, "Rescan", false, false,
         "so far"},
        {"ready", LargeFilesStore::Ready{clock.now()}, twelve, "Rescan", false, true, ""},
        {"ready and empty", LargeFilesStore::Ready{clock.now()}, {}, "Rescan", false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phase = c.phase;
        files = c.files;
        push();
        EXPECT_EQ(view->scanButton()->text(), c.title);
        // The styles are shared objects, so comparing pointers is enough to tell which one is set.
        // The casts give both branches of the condition the same type.
        EXPECT_EQ(view->scanButton()->style(), c.primary ? static_cast<QStyle*>(KVPrimaryButtonStyle::shared())
                                                         : static_cast<QStyle*>(KVSecondaryButtonStyle::shared()));
        EXPECT_EQ(view->scanButton()->isEnabled(), c.enabled);
        // The tile counts the listed files, not the scan's progress: in the scanning case it reads
        // 12 although the progress figure is 3.
        EXPECT_EQ(view->tiles()->block(0)->value(), QString::number(c.files.size()));
        EXPECT_EQ(view->tiles()->tiles().at(0).unit.value_or(QString()), c.unit);
        // `rescans` keeps growing from case to case, so the check is on the difference. While
        // scanning, the shortcut must be as dead as the button, and the difference is 0.
        const int before = rescans;
        sendKeyWith(focus(), Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(rescans, before + (c.enabled ? 1 : 0));
    }
}

// Progress arrives often during a scan, so it must not rebuild the list: a model reset would cost
// the user the current row.
TEST_F(LargeFilesViewTest, ProgressReportsKeepTheRowsAndTheirFocus)
{
    view->list()->setFocus(Qt::TabFocusReason);
    view->list()->setCurrentIndex(view->listModel()->index(1));
    // Started after the fixture's own push, so the log holds only what the reports below cause.
    ModelSignalLog log(view->listModel());
    // Only the phase changes between these pushes; the files are the same. The subtitle must
    // follow `found` from 0 to 4 while the model stays still.
    for (int found = 0; found < 5; ++found) {
        phase = LargeFilesStore::Scanning{{FilePath("/home/ann/Downloads"), found, 0}};
        push();
        EXPECT_EQ(view->header()->subtitleLabel()->text(),
                  QString::fromUtf8("Scanning ~/Downloads\u2026 %1 found so far").arg(found));
    }
    EXPECT_EQ(log.count(ModelSignalLog::Kind::reset), 0) << "the rows are kept, not rebuilt";
    EXPECT_TRUE(view->list()->hasFocus());
    EXPECT_EQ(view->list()->currentIndex().row(), 1);
    EXPECT_EQ(rowNames(view), (QStringList{"trip.mkv", "backup.zip", "disk.iso", "data.bin"}))
        << "the previous scan's files stay listed while a scan runs";

    // A new result drops one file: one row goes, the focused row follows its file.
    view->list()->setCurrentIndex(view->listModel()->index(2));
    phase = LargeFilesStore::Ready{clock.now()};
    // Drops backup.zip, which was row 1. The current row was 2 (disk.iso), so it must become 1,
    // and the log must hold a single removal that starts and ends at row 1.
    files.removeAt(1);
    push();
    EXPECT_EQ(log.count(ModelSignalLog::Kind::reset), 0);
    EXPECT_EQ(log.count(ModelSignalLog::Kind::removed), 1);
    EXPECT_TRUE(log.entries.contains(ModelSignalLog::Entry{ModelSignalLog::Kind::removed, 1, 1}));
    EXPECT_EQ(view->list()->currentIndex().row(), 1) << "disk.iso moved up one place";
    EXPECT_EQ(view->list()->currentIndex().data().toString(), "disk.iso");
}

// The selection belongs to the store and the filters belong to the view, so ticks on hidden rows
// must survive and stay in every figure.
TEST_F(LargeFilesViewTest, FiltersHideRowsButKeepHiddenFilesSelected)
{
    tick("/home/ann/Videos/trip.mkv");
    tick("/home/ann/Documents/data.bin");
    struct Case {
        LargeFileSizeFilter size;
        std::optional<LargeFileKind> kind;
        QStringList rows;
    };
    const Case cases[] = {
        {LargeFileSizeFilter::all, std::nullopt, {"trip.mkv", "backup.zip", "disk.iso", "data.bin"}},
        {LargeFileSizeFilter::over1GB, std::nullopt, {"trip.mkv", "backup.zip", "disk.iso"}},
        {LargeFileSizeFilter::over5GB, std::nullopt, {"trip.mkv"}},
        {LargeFileSizeFilter::all, LargeFileKind::archive, {"backup.zip"}},
        {LargeFileSizeFilter::over500MB, LargeFileKind::other, {"data.bin"}},
        {LargeFileSizeFilter::over1GB, LargeFileKind::video, {"trip.mkv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.size) + " / " + ::testing::PrintToString(c.kind));
        // Both chip groups are clicked in every case, so each case sets the complete filter and
        // nothing carries over. Some of these clicks land on a chip that is already selected,
        // which must leave it selected.
        ChipDriver::click(view->sizeChips(), c.size);
        ChipDriver::click(view->kindChips(), c.kind);
        EXPECT_EQ(rowNames(view), c.rows);
        EXPECT_EQ(view->shownLabel()->text(), QString("%1 shown").arg(c.rows.size()));
        // Hidden ticked files still count.
        EXPECT_EQ(view->selectionBar()->title(), "2 files selected");
        // trip.mkv and data.bin together: 6,000,000,000 + 600,000,000 bytes reads as 6.6 GB,
        // whichever of the two is hidden.
        EXPECT_EQ(view->selectionBar()->detail(), "6.6 GB");
        EXPECT_EQ(view->tiles()->block(3)->value(), "6.6");
    }
    EXPECT_EQ(selection.size(), 2) << "filters never change the selection";

    // "> 5 GB" with "Archives": nothing matches; "Show all" restores both chips.
    ChipDriver::click(view->sizeChips(), LargeFileSizeFilter::over5GB);
    // The only archive is backup.zip at 2 GB, below the 5 GB limit, so each filter alone has a
    // match but the pair has none.
    ChipDriver::click(view->kindChips(), LargeFileKind::archive);
    EXPECT_EQ(view->listModel()->rowCount(), 0);
    // The empty state exists only while there are no rows, so its labels and button are read
    // before "Show all" is clicked and not touched afterwards.
    ASSERT_NE(view->emptyState(), nullptr);
    auto* empty = view->emptyState()->findChild<KVEmptyState*>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->titleLabel()->text(), "Nothing matches these filters");
    EXPECT_EQ(empty->messageLabel()->text(), "4 files are hidden by the size or type filter.");
    auto* showAll = view->emptyState()->findChild<QPushButton*>();
    ASSERT_NE(showAll, nullptr);
    EXPECT_EQ(showAll->text(), "Show all");
    click(showAll);
    // The filter values and the selected chips are checked separately, because resetting one
    // without the other would leave chips that contradict the rows.
    EXPECT_EQ(view->sizeFilter(), LargeFileSizeFilter::all);
    EXPECT_EQ(view->kindFilter(), std::nullopt);
    EXPECT_EQ(ChipDriver::selectedTitle(view->sizeChips()), "All");
    EXPECT_EQ(ChipDriver::selectedTitle(view->kindChips()), "All types");
    EXPECT_EQ(view->listModel()->rowCount(), 4);
}

// A step changes one chip group and leaves the other as it was, so the result depends on the steps
// before. "> 1 GB" brings back only disk.iso because "Disk Images" is still selected, and the last
// step, "All" sizes, gives that same single row.
TEST_F(LargeFilesViewTest, FiltersThatLeaveNoRowsOneAfterAnother)
{
    // No file over 5 GB: "> 5 GB" empties the list, and each filter after it
    // goes from no rows to no rows until one lets rows back.
    files.removeAt(0);
    push();
    // The push above has already removed trip.mkv, so that removal is not part of the log.
    ModelSignalLog log(view->listModel());
    // Each step clicks one chip: the size chip, or the type chip.
    struct Step {
        // Exactly one of the two titles is set in each step; the null one means that group is left
        // alone.
        const char* sizeChip;
        const char* kindChip;
        QStringList rows;
    };
    const Step steps[] = {
        {"> 5 GB", nullptr, {}},           {nullptr, "Archives", {}}, {nullptr, "Disk Images", {}},
        {"> 1 GB", nullptr, {"disk.iso"}}, {"> 5 GB", nullptr, {}},   {"All", nullptr, {"disk.iso"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.sizeChip ? step.sizeChip : step.kindChip);
        if (step.sizeChip)
            ChipDriver::clickTitled(view->sizeChips(), step.sizeChip);
        else
            ChipDriver::clickTitled(view->kindChips(), step.kindChip);
        EXPECT_EQ(rowNames(view), step.rows);
        EXPECT_EQ(view->shownLabel()->text(), QString("%1 shown").arg(step.rows.size()));
        // The empty state must come and go with the rows, also on the steps that go from no rows
        // to no rows.
        EXPECT_EQ(view->emptyState() != nullptr, step.rows.isEmpty());
    }
    EXPECT_EQ(log.count(ModelSignalLog::Kind::reset), 0) << "rows go and come as runs";
}

// Follows a selection from nothing to three paths and back, checking that the title, the size and
// the reveal action agree with the store's set.
TEST_F(LargeFilesViewTest, SelectionBarFiguresAndActions)
{
    EXPECT_FALSE(view->selectionBar()->isVisible());
    // With nothing ticked the tile shows a count, "0 files", where a selection turns it into a
    // size.
    EXPECT_EQ(view->tiles()->block(3)->value(), "0");
    EXPECT_EQ(view->tiles()->tiles().at(3).unit, QString("files"));

    RowListDriver::click(view->list(), "backup.zip");
    // The click does not tick the row by itself: the request goes to the fixture's set and comes
    // back through push(), so this and the checks below cover the round trip.
    EXPECT_EQ(selection, QSet<FilePath>{files[1].id_});
    EXPECT_TRUE(view->selectionBar()->isVisible());
    EXPECT_EQ(view->selectionBar()->title(), "1 file selected");
    EXPECT_EQ(view->selectionBar()->detail(), "2 GB");
    EXPECT_EQ(
        view->listModel()->index(RowListDriver::rowTitled(view->list(), "backup.zip")).data(Qt::CheckStateRole).toInt(),
        Qt::Checked);

    RowListDriver::click(view->list(), "data.bin", RowListView::Part::checkbox);
    EXPECT_EQ(view->selectionBar()->title(), "2 files selected");
    click(view->showInFolderButton());
    ASSERT_EQ(desktop.revealed.size(), 1) << "one call, so they show selected together";
    // The selection is a set without any order, so the order expected here is that of the file
    // list.
    EXPECT_EQ(desktop.revealed[0], (QList<FilePath>{files[1].id_, files[3].id_}));

    // A ticked path the store no longer lists counts in the title only.
    selection.insert(FilePath("/home/ann/gone.bin"));
    push();
    // The title counts the paths in the set, 3, while the size adds up only listed files: 2 GB +
    // 600 MB gives 2.6 GB.
    EXPECT_EQ(view->selectionBar()->title(), "3 files selected");
    EXPECT_EQ(view->selectionBar()->detail(), "2.6 GB");

    click(view->deselectAllButton());
    EXPECT_TRUE(selection.isEmpty());
    EXPECT_FALSE(view->selectionBar()->isVisible());
}

// The bar comes in from the bottom edge as it fades in, and leaves the same
// way; at rest it is drawn as it is, without a fade.
TEST_F(LargeFilesViewTest, TheSelectionBarSlidesAndFadesInAndOut)
{
    KVActionBar* bar = view->selectionBar();
    const QWidget* screen = bar->parentWidget();
    // How much of the bar has risen over the bottom edge. With a screen 900 high and a bar 60
    // high, y = 900 gives 0 and y = 840 gives 1.
    const auto shownPart = [&] { return double(screen->height() - bar->y()) / bar->height(); };
    // Keeps clear of both ends, so the checks that follow are made during the motion and not
    // before or after it.
    const auto midway = [&] { return shownPart() > 0.15 && shownPart() < 0.85; };
    KVMotion::setAnimationsEnabled(true);
    SteppedAnimationDriver driver;
    // The order matters: the bar can only slide out after the first pass has brought it in.
    for (const bool selecting : {true, false}) {
        if (selecting)
            tick("/home/ann/Videos/trip.mkv");
        else
            click(view->deselectAllButton());
        ASSERT_TRUE(driver.stepUntil(midway)) << selecting;
        EXPECT_TRUE(bar->isVisible());
        // The position is in whole pixels, so the part shown can differ slightly from the opacity;
        // hence the tolerance.
        EXPECT_NEAR(WidgetOpacity::of(bar), shownPart(), 0.05) << "it fades as it moves";
        // Exact comparison works here because at rest the division is of equal heights or of zero.
        ASSERT_TRUE(driver.stepUntil([&] { return shownPart() == (selecting ? 1.0 : 0.0); })) << selecting;
        // The slide can reach its end before the fade does, so the driver runs on until the bar is
        // hidden or fully opaque. The result is not checked here, as the lines below decide.
        driver.stepUntil([&] { return !bar->isVisible() || WidgetOpacity::of(bar) == 1.0; });
        EXPECT_EQ(bar->isVisible(), selecting);
        EXPECT_EQ(bar->graphicsEffect(), nullptr) << "at rest, drawn directly";
    }
    KVMotion::setAnimationsEnabled(false);
}

// The selection figures the screen keeps per change against a full count
// over the store's values, after every step of each sequence.
TEST_F(LargeFilesViewTest, SelectionFiguresFollowEveryChangeAsAFullCountWould)
{
    using Step = std::function<void()>;
    // Builds a step without running it. The row is looked up when the step runs, because earlier
    // steps may have filtered or removed rows. A failed ASSERT leaves only this closure, so the
    // path is added to the message.
    const auto clickRow = [this](const char* path) {
        return [this, path] {
            const int row = rowOf(view, FilePath(path));
            ASSERT_GE(row, 0) << path;
            RowListDriver::click(view->list(), row);
        };
    };
    const auto filter = [this](LargeFileSizeFilter size, std::optional<LargeFileKind> kind) {
        return [this, size, kind] {
            ChipDriver::click(view->sizeChips(), size);
            ChipDriver::click(view->kindChips(), kind);
        };
    };
    const LargeFileSizeFilter anySize = LargeFileSizeFilter::all;
    const std::optional<LargeFileKind> anyKind;
    const Step deselectAll = [this] { click(view->deselectAllButton()); };
    // Acts as the store does after an exclusion, without going through the row menu: the file and
    // its tick vanish in one push.
    const auto exclude = [this](const char* path) { return [this, path] { storeRemove({FilePath(path)}); }; };
    const auto storeTicks = [this](const char* path) { return [this, path] { tick(path); }; };
    // Files are replaced and ticks cleared before one push, so the view has to drop its running
    // figures and rows together.
    const auto rescan = [this](QList<LargeFile> found) {
        return [this, found] {
            files = found;
            selection.clear();
            push();
        };
    };
    const char* trip = "/home/ann/Videos/trip.mkv";
    const char* backup = "/home/ann/Downloads/backup.zip";
    const char* iso = "/home/ann/Downloads/disk.iso";
    const char* data = "/home/ann/Documents/data.bin";
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Each sequence aims at one way a running count could drift. In the case of the store's own
    // ticks, for example, trip.mkv is unticked last, leaving gone.bin, backup.zip and data.bin:
    // three selected, but 2.6 GB, since gone.bin has no size to add.
    const Case cases[] = {
        {"ticks and unticks", {clickRow(backup), clickRow(trip), clickRow(backup), clickRow(data), clickRow(trip)}},
        {"filters keep hidden ticks",
         {clickRow(trip), clickRow(iso), filter(LargeFileSizeFilter::over5GB, anyKind), clickRow(trip),
          filter(anySize, LargeFileKind::diskImage), clickRow(iso), filter(anySize, anyKind), clickRow(data)}},
        {"deselect all", {clickRow(trip), clickRow(backup), deselectAll, clickRow(iso)}},
        {"removed files", {clickRow(trip), clickRow(iso), exclude(iso), clickRow(data), exclude(trip), clickRow(data)}},
        {"the store's own ticks",
         {clickRow(trip), storeTicks("/home/ann/gone.bin"), clickRow(backup), storeTicks(data), clickRow(trip)}},
        {"a new scan",
         {clickRow(trip), rescan({file("/home/ann/Videos/new.mkv", 3'000'000'000)}),
          clickRow("/home/ann/Videos/new.mkv")}},
    };
    // Exclusions and scans overwrite `files`, so every case starts again from this copy.
    const QList<LargeFile> initialFiles = files;
    for (const Case& c : cases) {
        files = initialFiles;
        selection.clear();
        push();
        // The filters live in the view and are not part of push(), so they have to be reset by
        // hand or the previous case would leak into the next.
        ChipDriver::click(view->sizeChips(), anySize);
        ChipDriver::click(view->kindChips(), anyKind);
        int index = 0;
        for (const Step& step : c.steps) {
            step();
            ++index;
            const std::string where = std::string(c.name) + ", step " + std::to_string(index);
            // The expected tile is worked out from nothing but the store's current values, so it
            // has no history that could hide a missed or doubled change.
            const MetricTile expected = LargeFilesRules::tiles(phase, files, selection)[3];
            const MetricTile& shown = view->tiles()->tiles().at(3);
            EXPECT_EQ(shown.value, expected.value) << where;
            EXPECT_EQ(shown.unit, expected.unit) << where;
            EXPECT_EQ(shown.tint, expected.tint) << where;
            // A bar going out keeps the texts it had; one that stays states the selection.
            if (!selection.isEmpty()) {
                EXPECT_EQ(view->selectionBar()->title(), LargeFilesRules::selectionTitle(selection.size())) << where;
                EXPECT_EQ(view->selectionBar()->detail(), LargeFilesRules::selectionDetail(LargeFilesRules::totalBytes(
                                                              LargeFilesRules::selectedFiles(files, selection))))
                    << where;
            }
            // Compared whole after every step too, so removals and new scans must not leave this
            // tile behind.
            EXPECT_EQ(view->tiles()->tiles().at(1), (LargeFilesRules::tiles(phase, files, selection)[1])) << where;
        }
    }
}

// The first click of a double click looks just like a click that ticks, so the view must wait
// before acting on it.
TEST_F(LargeFilesViewTest, DoubleClickOpensAndLeavesTheSelection)
{
    tick("/home/ann/Videos/trip.mkv");
    int selectionChanges = 0;
    // Counts the requests themselves. A tick followed at once by an untick would leave the
    // selection equal and go unnoticed otherwise.
    QObject::connect(view, &LargeFilesView::selectionChangeRequested, [&] { ++selectionChanges; });
    // One row that is not ticked and one that is, so neither a stray tick nor a stray untick can
    // slip through.
    for (const QString title : {"disk.iso", "trip.mkv"}) {
        RowListDriver::doubleClick(view->list(), title);
        EXPECT_EQ(selectionChanges, 0) << "the tick and the selection bar never flicker";
        EXPECT_EQ(
            view->listModel()->index(RowListDriver::rowTitled(view->list(), title)).data(Qt::CheckStateRole).toInt(),
            title == "trip.mkv" ? Qt::Checked : Qt::Unchecked);
    }
    // Waits until no click is held back any more; only then is it certain that a late tick will
    // not follow.
    EXPECT_TRUE(EventLoop::spinUntil([&] { return !view->list()->hasPendingClick(); }));
    EXPECT_EQ(selectionChanges, 0) << "nor once the double-click interval has passed";
    EXPECT_EQ(desktop.opened, (QList<FilePath>{files[2].id_, files[0].id_}));
    EXPECT_EQ(selection, QSet<FilePath>{files[0].id_});

    // On the checkbox, two clicks are two ticks.
    RowListDriver::doubleClick(view->list(), "backup.zip", RowListView::Part::checkbox);
    // The first click ticks backup.zip and the second unticks it, which makes two requests and
    // leaves only trip.mkv selected.
    EXPECT_EQ(selectionChanges, 2);
    EXPECT_EQ(selection, QSet<FilePath>{files[0].id_});
}

// The menu is opened on disk.iso while two other files are ticked, so any action that used the
// selection would give a different result.
TEST_F(LargeFilesViewTest, RowMenuActsOnItsOwnFile)
{
    tick("/home/ann/Videos/trip.mkv");
    tick("/home/ann/Downloads/backup.zip");
    QMenu* menu = openMenu("/home/ann/Downloads/disk.iso");
    ASSERT_NE(menu, nullptr);
    // Separators appear as "-" in the list of titles.
    EXPECT_EQ(menuTitles(menu), (QStringList{"Open", "Show in Folder", "Copy Path", "-", "Exclude from Future Scans",
                                             "-", QString::fromUtf8("Move to Trash\u2026")}));
    menuAction(menu, "Show in Folder")->trigger();
    menuAction(menu, "Copy Path")->trigger();
    menu->close();
    EXPECT_EQ(desktop.revealed, QList<QList<FilePath>>{{files[2].id_}}) << "that file alone, whatever is ticked";
    EXPECT_EQ(desktop.copied, QList<FilePath>{FilePath("/home/ann/Downloads/disk.iso")}) << "the full path";
    EXPECT_EQ(view->listModel()->index(2).data(Qt::ToolTipRole).toString(), "/home/ann/Downloads/disk.iso");
}

TEST_F(LargeFilesViewTest, ExcludingAFileTakesItOutOfTheListAndTheSelection)
{
    tick("/home/ann/Downloads/disk.iso");
    QMenu* menu = openMenu("/home/ann/Downloads/disk.iso");
    ASSERT_NE(menu, nullptr);
    // The store drops the row while the menu is open; the action still has its file.
    menuAction(menu, "Exclude from Future Scans")->trigger();
    menu->close();
    ASSERT_EQ(excluded.size(), 1);
    EXPECT_EQ(excluded[0].id_, FilePath("/home/ann/Downloads/disk.iso"));
    EXPECT_EQ(rowOf(view, FilePath("/home/ann/Downloads/disk.iso")), -1);
    // disk.iso was the only tick, so dropping it empties the selection and the bar goes with it.
    EXPECT_FALSE(view->selectionBar()->isVisible());
    EXPECT_EQ(view->shownLabel()->text(), "3 shown");
}

// Follows a move from the confirm sheet to the notices when one of three files fails. It covers
// the time between confirming and the result, when the button has to stay disabled.
TEST_F(LargeFilesViewTest, PartialMoveShowsBothNoticesAndLeavesTheFailedFileTicked)
{
    tick("/home/ann/Videos/trip.mkv");
    tick("/home/ann/Downloads/backup.zip");
    tick("/home/ann/Documents/data.bin");
    ChipDriver::click(view->sizeChips(), LargeFileSizeFilter::over5GB); // the other two are hidden now
    click(view->moveToTrashButton());
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->lines().count, 3) << "hidden ticked files are moved too";
    EXPECT_EQ(sheet()->findChild<QLabel*>()->text(), "Move 3 files to the Trash?");

    // The sheet closes on the first press, and the repeats of the same key must not start a second
    // move.
    holdKey(focus(), Qt::Key_Return, 3);
    ASSERT_EQ(trashCalls.size(), 1) << "a held Return confirms once";
    EXPECT_EQ(trashCalls[0].size(), 3);
    EXPECT_FALSE(view->sheetPresenter()->isPresenting());
    EXPECT_FALSE(view->moveToTrashButton()->isEnabled()) << "disabled while the move runs";

    // The root view drops what moved from the store before it completes.
    storeRemove({files[0].id_, files[3].id_});
    completions.takeFirst()(
        Outcome{{FilePath("/home/ann/Videos/trip.mkv"), FilePath("/home/ann/Documents/data.bin")},
                {},
                {{FilePath("/home/ann/Downloads/backup.zip"), "It no longer exists at that location."}}});
    EXPECT_TRUE(view->moveToTrashButton()->isEnabled());
    const QList<KVNotice*> notices = view->noticesArea()->findChildren<KVNotice*>();
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0]->titleLabel()->text(), "2 files moved to the Trash");
    // The moved files have already left the store, and the outcome names them by path only, so
    // their sizes come from the list handed to finishTrash(): 6 GB + 600 MB.
    EXPECT_EQ(notices[0]->lineLabels().at(0)->text(), "6.6 GB will be freed once you empty the Trash.");
    EXPECT_EQ(notices[1]->titleLabel()->text(), "1 file couldn't be moved");
    EXPECT_EQ(notices[1]->lineLabels().at(0)->text(), "backup.zip: It no longer exists at that location.");
    EXPECT_EQ(view->selectionBar()->title(), "1 file selected");

    // "Open Trash", then dismissing the success notice leaves the failure notice.
    click(notices[0]->findChildren<QPushButton*>().at(0));
    // The first button opens the Trash and leaves the notice up; the second one dismisses it.
    EXPECT_EQ(desktop.trashOpened, 1);
    click(notices[0]->findChildren<QPushButton*>().at(1));
    // The notices are searched for again, since the dismissed one is no longer expected in the
    // area.
    const QList<KVNotice*> left = view->noticesArea()->findChildren<KVNotice*>();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0]->titleLabel()->text(), "1 file couldn't be moved");
}

// The file is one of three that are ticked, yet the sheet must list it alone. Both ways of
// cancelling, Escape and the button, must leave ticks and files as they were.
TEST_F(LargeFilesViewTest, RowMoveAsksForThatFileAloneAndCancelMovesNothing)
{
    tick("/home/ann/Videos/trip.mkv");
    tick("/home/ann/Downloads/backup.zip");
    tick("/home/ann/Downloads/disk.iso");
    QMenu* menu = openMenu("/home/ann/Downloads/disk.iso");
    ASSERT_NE(menu, nullptr);
    menuAction(menu, QString::fromUtf8("Move to Trash\u2026"))->trigger();
    menu->close();
    ASSERT_NE(sheet(), nullptr);
    ASSERT_EQ(sheet()->lines().shown.size(), 1u);
    EXPECT_EQ(sheet()->lines().shown[0].detail, QString("~/Downloads"));
    // Kept by value, as the item is dropped when the sheet closes and is compared with the next
    // one below.
    const QUuid first = view->sheetPresenter()->item()->id;

    sendKey(focus(), Qt::Key_Escape);
    EXPECT_FALSE(view->sheetPresenter()->isPresenting());
    // The waiting request must go along with the sheet, or it would still be there when the next
    // one is made.
    EXPECT_FALSE(view->trashFlow().pending());

    // Asking again for the same file is a new request.
    menu = openMenu("/home/ann/Downloads/disk.iso");
    menuAction(menu, QString::fromUtf8("Move to Trash\u2026"))->trigger();
    menu->close();
    ASSERT_TRUE(view->sheetPresenter()->item());
    // The same file gets a new id, so two requests in a row can be told apart.
    EXPECT_NE(view->sheetPresenter()->item()->id, first);
    click(sheet()->cancelButton());
    EXPECT_FALSE(view->sheetPresenter()->isPresenting());

    EXPECT_TRUE(trashCalls.isEmpty());
    EXPECT_EQ(selection.size(), 3);
    EXPECT_TRUE(view->noticesArea()->findChildren<KVNotice*>().isEmpty());
}

TEST_F(LargeFilesViewTest, EmptyStatesByPhase)
{
    struct Case {
        LargeFilesStore::Phase phase;
        QString title; // empty: skeleton rows
    };
    const Case cases[] = {{LargeFilesStore::Scanning{}, ""},
                          {LargeFilesStore::Idle{}, "Not scanned yet"},
                          {LargeFilesStore::Ready{clock.now()}, "No large files found"}};
    files.clear();
    for (const Case& c : cases) {
        phase = c.phase;
        push();
        // Skeleton rows and the empty state exclude each other: rows may still come during a scan,
        // while the other phases have something to say.
        EXPECT_EQ(view->skeleton()->isVisible(), c.title.isEmpty());
        if (c.title.isEmpty()) {
            EXPECT_EQ(view->emptyState(), nullptr);
            // Inset by 8 on every side within the panel's content, as the empty states are.
            RowListDriver::settle();
            // Measured after settling, so the layout is final, and in the coordinates of the
            // list's parent. A parent of 600 by 400 would give a skeleton of 584 by 384 at (8, 8).
            const QWidget* content = view->list()->parentWidget();
            const QRect skeleton(view->skeleton()->mapTo(content, QPoint()), view->skeleton()->size());
            EXPECT_EQ(skeleton, content->rect().adjusted(8, 8, -8, -8));
            continue;
        }
        ASSERT_NE(view->emptyState(), nullptr);
        EXPECT_EQ(view->emptyState()->findChild<KVEmptyState*>()->titleLabel()->text(), c.title);
        const int before = rescans;
        // Idle and Ready each offer a button here, and both must ask for a scan just as the header
        // button does.
        click(view->emptyState()->findChild<QPushButton*>());
        EXPECT_EQ(rescans, before + 1);
    }
    unreadable = 1;
    // The label depends on the count alone: it shows with no files listed and hides again at 0.
    push();
    EXPECT_TRUE(view->unreadableLabel()->isVisible());
    EXPECT_EQ(view->unreadableLabel()->text(), "1 folder couldn't be read");
    EXPECT_TRUE(view->unreadableLabel()->toolTip().contains("Your account can't read these folders"));
    unreadable = 0;
    push();
    EXPECT_FALSE(view->unreadableLabel()->isVisible());
}

TEST_F(LargeFilesViewTest, AssistiveTechnologyReadsRowsAndActions)
{
    tick("/home/ann/Videos/trip.mkv");
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view->list());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Files");
    EXPECT_EQ(list->childCount(), 4);
    QAccessibleInterface* iface = RowListDriver::rowInterface(view->list(), 0);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ListItem);
    // The name joins file name, size, folder and kind, so a screen reader gets the whole row as
    // one item.
    EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8("trip.mkv, 6 GB, ~/Videos \u00B7 Videos"));
    EXPECT_TRUE(iface->state().selected);
    EXPECT_TRUE(iface->state().checked);
    EXPECT_EQ(list->indexOfChild(iface), 0);

    // Press on an unticked row ticks it.
    QAccessibleInterface* other = RowListDriver::rowInterface(view->list(), 1);
    EXPECT_FALSE(other->state().selected);
    ASSERT_NE(other->actionInterface(), nullptr);
    // A press takes the same way as a click, through the selection request and back, but the tick
    // is expected at once, with no wait for a possible double click.
    other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(selection.contains(files[1].id_));
    EXPECT_TRUE(other->state().selected);

    QAccessibleInterface* scan = QAccessible::queryAccessibleInterface(view->scanButton());
    EXPECT_EQ(scan->role(), QAccessible::Button);
    EXPECT_EQ(scan->text(QAccessible::Name), "Rescan");
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(view->selectionBar());
    // trip.mkv and backup.zip: 6 GB + 2 GB.
    EXPECT_EQ(bar->text(QAccessible::Name), "2 files selected, 8 GB");
    QAccessibleInterface* trash = QAccessible::queryAccessibleInterface(view->moveToTrashButton());
    EXPECT_EQ(trash->text(QAccessible::Name), "Move to Trash");
    EXPECT_FALSE(trash->state().disabled);
}

TEST_F(LargeFilesViewTest, TheAccessibleTreeNamesEveryRowAndControl)
{
    tick("/home/ann/Videos/trip.mkv");
    // A snapshot, taken after the tick so that the selection bar's buttons are in it.
    const std::vector<AccessibleNode> tree = accessibleTree(window.get());
    EXPECT_TRUE(everyControlIsNamedAndPressable(tree));
    EXPECT_EQ(accessibleNames(tree, QAccessible::ListItem),
              (QStringList{QString::fromUtf8("trip.mkv, 6 GB, ~/Videos \u00B7 Videos"),
                           QString::fromUtf8("backup.zip, 2 GB, ~/Downloads \u00B7 Archives"),
                           QString::fromUtf8("disk.iso, 1 GB, ~/Downloads \u00B7 Disk Images"),
                           "data.bin, 600 MB, ~/Documents"}));
    // Each row carries its own tick: Toggle beside Press, and no separate checkbox.
    for (const AccessibleNode& node : tree) {
        if (node.role == QAccessible::ListItem) {
            EXPECT_TRUE(node.actions.contains(QAccessibleActionInterface::toggleAction())) << node.name;
        }
    }
    EXPECT_TRUE(accessibleNames(tree, QAccessible::CheckBox).isEmpty());
    const QStringList buttons = accessibleNames(tree, QAccessible::Button);
    for (const char* name : {"Rescan", "Deselect all", "Show in Folder", "Move to Trash"})
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(name))) << name;
    // The filter chips are named groups of radio buttons.
    const QStringList groups = accessibleNames(tree, QAccessible::Grouping);
    EXPECT_TRUE(groups.contains("Size")) << groups.join("/").toStdString();
    EXPECT_TRUE(groups.contains("Kind"));
    const QStringList chips = accessibleNames(tree, QAccessible::RadioButton);
    for (const char* name :
         {"All", "> 500 MB", "> 1 GB", "> 5 GB", "All types", "Videos", "Archives", "Disk Images", "Other"})
        EXPECT_TRUE(chips.contains(QString::fromUtf8(name))) << name;

    // Unticked, the selection bar leaves the tree.
    selection.clear();
    push();
    // The earlier tree does not follow the screen, so a new one is taken.
    EXPECT_FALSE(accessibleNames(accessibleTree(window.get()), QAccessible::Button).contains("Deselect all"));
}

// At the window's smallest size, a row ticked at the bottom of what shows:
// the selection bar comes in with its texts whole ("1 file selected", never
// the empty selection's text rolling out under it), the list moves the row
// above the bar, and the bar goes out with the texts it had, not cut short.
TEST_F(LargeFilesViewTest, TheSelectionBarShowsWholeTextsAndKeepsTheTickedRowInSight)
{
    files.clear();
    // Sizes drop by 1 MB per file, from 2.3 GB to 2.287 GB. The order is therefore fixed, yet
    // every size reads as "2.3 GB", so the expected text is the same whichever row gets ticked.
    for (int i = 0; i < 14; ++i)
        files.append(
            file(QStringLiteral("/home/ann/Downloads/part-%1.bin").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(),
                 2'300'000'000 - i * 1'000'000));
    push();
    window->resize(760, 470);
    QApplication::processEvents();
    // The last row that shows whole at the bottom of the screen.
    QWidget* viewport = view->scrollArea()->viewport();
    int bottomRow = -1;
    // Rows run from top to bottom, so the last one that passes the test wins. Each bottom edge is
    // mapped to the scroll area's viewport, because that is where rows are cut off.
    for (int row = 0; row < files.size(); ++row) {
        const QRect area = view->list()->rowRect(row);
        if (view->list()->viewport()->mapTo(viewport, area.bottomLeft()).y() < viewport->height())
            bottomRow = row;
    }
    // The row number is used as an index next, and -1 would be out of range.
    ASSERT_GE(bottomRow, 0);
    const FilePath ticked = files.at(bottomRow).id_;

    KVMotion::setAnimationsEnabled(true);
    KVActionBar* bar = view->selectionBar();
    QStringList seen;
    int halfDrawn = 0;
    // Every frame of the bar's motions, as drawn.
    const auto sampled = [&](bool done) {
        view->grab();
        if (bar->isVisible()) {
            seen << bar->title() + QStringLiteral(" | ") + bar->detail();
            if (bar->isRolling())
                ++halfDrawn;
        }
        return done;
    };
    SteppedAnimationDriver driver;
    RowListDriver::click(view->list(), bottomRow);
    ASSERT_TRUE(selection.contains(ticked));
    ASSERT_TRUE(driver.stepUntil([&] { return sampled(bar->isVisible() && WidgetOpacity::of(bar) >= 1.0); }));
    QApplication::processEvents();
    // Row and bar are each measured in their own widget's coordinates, so both edges are mapped to
    // the view before they are compared.
    const int row = rowOf(view, ticked);
    const int rowBottom = view->list()->viewport()->mapTo(view, view->list()->rowRect(row).bottomLeft()).y();
    const int barTop = bar->mapTo(view, KVActionBar::barRect(bar->size()).topLeft()).y();
    EXPECT_LT(rowBottom, barTop) << "the bar covers the row just ticked";

    // A second click on the same row unticks it and sends the bar out. Its texts are still
    // sampled, and must keep saying "1 file selected" although the selection is already empty.
    RowListDriver::click(view->list(), row);
    ASSERT_TRUE(selection.isEmpty());
    ASSERT_TRUE(driver.stepUntil([&] { return sampled(!bar->isVisible()); }));
    KVMotion::setAnimationsEnabled(false);

    // Without any samples the count below would be 0 of 0 and pass without having tested anything.
    ASSERT_FALSE(seen.isEmpty());
    const QString whole = QStringLiteral("1 file selected | 2.3 GB");
    EXPECT_EQ(seen.count(whole), seen.size()) << seen.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(halfDrawn, 0) << "frames with a text half way between two";
}
