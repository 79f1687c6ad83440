/*
 * Checks the overview screen in two layers. Tests of the free functions in OverviewRules turn
 * disk, memory, CPU and throughput readings into texts, tints and column counts, without a window.
 * The fixture then shows an OverviewView in a real window, feeds it OverviewData through setData,
 * and reads back its widgets, signals, paint events, accessibility and screen pixels. Most
 * expected figures follow from the readings in fullData, so changing a number there changes
 * expectations in many tests. Number texts depend on the process-wide default QLocale, which the
 * tests of grouped figures set to US English first and put back to C at the end.
 */
#include "screens/overview/OverviewView.h"

#include "AccessibilityEvents.h"
#include "AccessibleTree.h"
#include "DesignTestSupport.h"
#include "EventLoop.h"
#include "SteppedMotions.h"

#include "design/KVElidedLabel.h"
#include "design/KVWrappingLabel.h"
#include "design/KVBarGraph.h"
#include "design/KVColor.h"
#include "design/KVEmptyState.h"
#include "design/KVHoverAnimator.h"
#include "design/KVMotion.h"
#include "design/KVPanel.h"
#include "design/KVMetricBlock.h"
#include "design/KVNumericText.h"
#include "design/KVSegmentedStorageBar.h"
#include "design/KVSparkLine.h"
#include "design/KVStatusPill.h"
#include "screens/common/ColumnGrid.h"
#include "screens/overview/OverviewRules.h"
#include "engine/models/CleanCategory.h"
#include "screens/overview/StorageCategoryRow.h"

#include <QAccessible>
#include <algorithm>
#include <optional>
#include <QLocale>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

using namespace DesignTestSupport;
namespace Rules = OverviewRules;
using Detail = KVMetricBlock::Detail;

namespace {

// A decimal gigabyte, so that 250 * gb reads exactly "250 GB" in the expected texts. It is 64-bit
// because 1000 * gb does not fit in 32 bits.
constexpr qint64 gb = 1'000'000'000;

// Both categories have fixed sizes, 120 GB and 80 GB, whatever disk figures are passed in. With
// 1000 GB in total they are 12% and 8% of the disk, which the accessibility test expects word for
// word. Passing nullopt as the volume gives a disk without a name.
StorageComposition composition(qint64 freeBytes, qint64 totalBytes,
                               std::optional<QString> volume = QStringLiteral("Data"))
{
    return StorageComposition(DiskSpaceInfo{freeBytes, totalBytes, std::move(volume)},
                              {{StorageCategory::documents, 120 * gb}, {StorageCategory::media, 80 * gb}},
                              {StorageCategory::documents, StorageCategory::media}, std::nullopt);
}

// Readings that agree with each other: each history ends at its current sample. CPU ends at 0.17 =
// 0.12 + 0.05, memory at 0.375 = 6 / 16, disk at 3,200,000 = 2,000,000 + 1,200,000, and free space
// at the composition's 250 GB. The two reclaimable lines, 2.1 GB and 1.1 GB, add up to the 3.2 GB
// total. Tests start from this state and alter only what they are about, so keep these relations
// when changing a value.
OverviewData fullData()
{
    OverviewData data;
    data.composition = composition(250 * gb, 1000 * gb);
    data.breakdownNote = QStringLiteral("Measured today");
    data.lastScanLine = QStringLiteral("Last scan: today · 3.2 GB found");
    data.reclaimable =
        OverviewData::Reclaimable{3'200'000'000, 14, {{"Downloads", "2.1 GB", {}}, {"Caches", "1.1 GB", {}}}};
    data.cpu = SystemMonitor::CPUSample{0.12, 0.05};
    data.cpuHistory = {0.1, 0.2, 0.17};
    data.memory = SystemMonitor::MemorySample{6 * gb, 16 * gb};
    data.memoryHistory = {0.3, 0.35, 0.375};
    data.disk = SystemMonitor::DiskSample{2'000'000, 1'200'000};
    data.diskHistory = {1000, 3'200'000};
    data.freeSpaceHistory = {260.0 * gb, 250.0 * gb};
    return data;
}

} // namespace

TEST(OverviewRules, FreeSpaceFiguresAndStorageTile)
{
    // The expected texts contain grouped numbers such as "1,000 GB", so the locale has to be fixed
    // before a rule formats anything; otherwise the result would depend on the default in force.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        qint64 freeBytes;
        qint64 totalBytes;
        const char* headline;
        const char* usage;
        const char* percent;
        QColor freeTint;
    };
    // The cases sit on both sides of the two tint limits. The tint comes from the exact free
    // share, not from the rounded text: 99,999,999,999 bytes still reads "100 GB" and "90%" but is
    // already danger, while exactly 100 GB of 1000 is warning. One byte above 300 GB of 1000 turns
    // warning into safe. It is a share and not an amount, since 20 GB free on a 10 GB disk is
    // safe. A total of zero gives 0% and danger instead of a division by zero.
    const Case cases[] = {
        {100 * gb, 1000 * gb, "100 GB", "900 GB of 1,000 GB used", "90%", KVColor::warning},
        {99'999'999'999, 1000 * gb, "100 GB", "900 GB of 1,000 GB used", "90%", KVColor::danger},
        {300 * gb, 1000 * gb, "300 GB", "700 GB of 1,000 GB used", "70%", KVColor::warning},
        {300 * gb + 1, 1000 * gb, "300 GB", "700 GB of 1,000 GB used", "70%", KVColor::safe},
        {0, 0, "0 GB", "0 GB of 0 GB used", "0%", KVColor::danger},
        // A free figure above the total (a quota, a bad reading): nothing used.
        {20 * gb, 10 * gb, "20 GB", "0 GB of 10 GB used", "0%", KVColor::safe},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.freeBytes << " of " << test.totalBytes);
        const DiskSpaceInfo disk{test.freeBytes, test.totalBytes, std::nullopt};
        EXPECT_EQ(Rules::headline(disk), test.headline);
        EXPECT_EQ(Rules::usageLine(disk), test.usage);
        const Rules::Tile tile = Rules::storageTile(disk);
        EXPECT_EQ(tile.value, test.percent);
        EXPECT_EQ(tile.unit, QStringLiteral("used"));
        // An assertion that stops the test, because the lines below index both details and would
        // read past the end of a shorter list.
        ASSERT_EQ(tile.details.size(), 2u);
        EXPECT_EQ(tile.details[1].label, "Free");
        EXPECT_EQ(tile.details[1].tint, test.freeTint);
        EXPECT_FALSE(tile.details[0].tint);
    }
    // A disk without a volume name falls back to a fixed text; a name that is present is shown as
    // it is.
    EXPECT_EQ(Rules::volumeLabel(DiskSpaceInfo{1, 2, std::nullopt}), "Home disk");
    EXPECT_EQ(Rules::volumeLabel(DiskSpaceInfo{1, 2, QStringLiteral("Home")}), "Home");
    QLocale::setDefault(QLocale::c());
}

TEST(OverviewRules, LiveTiles)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // All three live tiles share this one detail line as long as they have no sample.
    const std::vector<Detail> sampling = {{"Sampling", "…", {}}};
    for (const Rules::Tile& tile :
         {Rules::memoryTile(std::nullopt), Rules::cpuTile(std::nullopt), Rules::diskTile(std::nullopt)}) {
        SCOPED_TRACE(tile.label.toStdString());
        EXPECT_EQ(tile.value, "—");
        EXPECT_FALSE(tile.unit);
        EXPECT_EQ(tile.details, sampling);
    }
    EXPECT_EQ(Rules::memoryTile(std::nullopt).tint, KVColor::purple);

    // 6 of 16 GB is 37.5%, which the detail rounds to 38%. What is available is the difference, 16
    // - 6 = 10 GB.
    const Rules::Tile memory = Rules::memoryTile(SystemMonitor::MemorySample{6 * gb, 16 * gb});
    EXPECT_EQ(memory.value, "6");
    EXPECT_EQ(memory.unit, QStringLiteral("GB used"));
    EXPECT_EQ(memory.details, (std::vector<Detail>{{"Used", "38%", {}}, {"Available", "10 GB", {}}}));
    // A memory total of zero must give 0% and not divide by it.
    const Rules::Tile empty = Rules::memoryTile(SystemMonitor::MemorySample{0, 0});
    EXPECT_EQ(empty.details[0].value, "0%");

    // The headline is the sum of both parts, 0.12 + 0.05 = 17%, and the details show each part by
    // itself.
    const Rules::Tile cpu = Rules::cpuTile(SystemMonitor::CPUSample{0.12, 0.05});
    EXPECT_EQ(cpu.value, "17%");
    EXPECT_FALSE(cpu.unit);
    EXPECT_EQ(cpu.details, (std::vector<Detail>{{"User", "12%", {}}, {"System", "5%", {}}}));

    // The headline adds both directions, 2,000,000 + 1,200,000 bytes = 3.2 MB/s. Number and unit
    // are separate fields here, while each detail carries its unit in its text.
    const Rules::Tile disk = Rules::diskTile(SystemMonitor::DiskSample{2'000'000, 1'200'000});
    EXPECT_EQ(disk.value, "3.2");
    EXPECT_EQ(disk.unit, QStringLiteral("MB/s"));
    EXPECT_EQ(disk.details, (std::vector<Detail>{{"Read", "2 MB/s", {}}, {"Write", "1.2 MB/s", {}}}));
    // Rates below one kilobyte round down to "0 KB/s": a read of 100 bytes has no unit of its own.
    EXPECT_EQ(Rules::diskTile(SystemMonitor::DiskSample{100, 200}).details[0].value, "0 KB/s");
    QLocale::setDefault(QLocale::c());
}

TEST(OverviewRules, ColumnsSentenceAndSegments)
{
    struct Case {
        double width;
        int tiles;
        int legend;
        int panels;
    };
    // Widths are those of the content column, not of the window. The three counts grow separately:
    // 700 gives two tile columns but three legend columns, and panels stay at two even at 1072. A
    // width of zero, as before a first layout, still gives one column and never none.
    const Case cases[] = {{700, 2, 3, 2}, {300, 1, 1, 1}, {1072, 4, 4, 2}, {776, 4, 4, 2}, {0, 1, 1, 1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.width);
        EXPECT_EQ(Rules::tileColumns(test.width), test.tiles);
        EXPECT_EQ(Rules::legendColumns(test.width), test.legend);
        EXPECT_EQ(Rules::panelColumns(test.width), test.panels);
    }
    // The content column is 48 narrower than the space it is given, 760 - 48 = 712, until it
    // reaches its limit of 1072. At 1400 the limit applies, as 1352 would be too wide.
    EXPECT_EQ(Rules::columnWidth(760), 712);
    EXPECT_EQ(Rules::columnWidth(1400), 1072);

    // Only a count of one takes the singular; zero is plural. The count is written without a group
    // separator, "1234".
    EXPECT_EQ(Rules::reclaimableSentence(1), "1 item can be reviewed before anything moves to the Trash.");
    EXPECT_EQ(Rules::reclaimableSentence(0), "0 items can be reviewed before anything moves to the Trash.");
    EXPECT_EQ(Rules::reclaimableSentence(1234), "1234 items can be reviewed before anything moves to the Trash.");

    // A trend needs two readings; a single one has no direction to draw. The view's storage tile
    // switches its chart on the same condition.
    EXPECT_FALSE(Rules::showsFreeSpaceTrend({5.0}));
    EXPECT_TRUE(Rules::showsFreeSpaceTrend({5.0, 6.0}));

    const StorageComposition split = composition(250 * gb, 1000 * gb);
    // The storage bar reports a segment by its shown label, while the rest of the screen works
    // with row ids. This lookup translates between them and gives nullopt for a label that no row
    // has, so a caller can ignore it.
    EXPECT_EQ(Rules::rowForSegment(split.rows(), "Documents"), QStringLiteral("documents"));
    EXPECT_EQ(Rules::rowForSegment(split.rows(), "Free"), StorageComposition::freeId);
    EXPECT_EQ(Rules::rowForSegment(split.rows(), "Nowhere"), std::nullopt);
}

// Shows the view with fullData in an active window and counts what it asks for. The counters start
// at zero for each test, since a new fixture object is made for each one, but they add up within a
// test: a later expectation includes the earlier requests.
class OverviewViewTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        window = std::make_unique<QMainWindow>();
        // The window takes ownership of the view once it becomes the central widget, so the plain
        // pointer is valid as long as the window lives and must not be deleted here.
        view = new OverviewView(fullData());
        QObject::connect(view, &OverviewView::scanRequested, [this] { ++scans; });
        QObject::connect(view, &OverviewView::reviewRequested, [this] { ++reviews; });
        QObject::connect(view, &OverviewView::segmentSelected, [this](const QString& id) { selected << id; });
        window->setCentralWidget(view);
        render(window.get(), QSize(748, 900)); // a content column 700 points wide
        // A widget only reports having focus while its window is the active one, and several tests
        // rely on hasFocus() or on the application's focus widget.
        QApplication::setActiveWindow(window.get());
        window->setFocus();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    std::unique_ptr<QMainWindow> window;
    OverviewView* view = nullptr;
    int scans = 0;
    int reviews = 0;
    QStringList selected;
};

TEST_F(OverviewViewTest, ShowsTheStorageFigures)
{
    EXPECT_EQ(view->headlineText()->text(), "250 GB");
    EXPECT_EQ(view->verdictLabel()->text(), "Running a bit low.");
    EXPECT_EQ(view->volumeLabel()->text(), "Data");
    EXPECT_EQ(view->usageLabel()->text(), "750 GB of 1,000 GB used");
    EXPECT_TRUE(view->noteLabel()->isVisible());
    EXPECT_EQ(view->noteLabel()->text(), "Measured today");
    EXPECT_EQ(view->lastScanLabel()->text(), "Last scan: today · 3.2 GB found");
    // In a button's text Qt reads a single & as the mark of a shortcut letter; the doubled one is
    // drawn as one &.
    EXPECT_EQ(view->scanButton()->text(), "Scan && free up space");
    EXPECT_EQ(view->storageBar()->segments().size(), size_t(view->data().composition.rows().size()));
    EXPECT_EQ(view->storageBar()->total(), 1000 * gb);

    OverviewData data = fullData();
    // 50 GB of 1000 is 5% free, under the 10% limit, so the verdict changes from low to almost
    // full. The missing volume name and note are tested in the same update, to show that setData
    // also takes back what an earlier state had shown.
    data.composition = composition(50 * gb, 1000 * gb, std::nullopt);
    data.breakdownNote.reset();
    view->setData(data);
    EXPECT_EQ(view->verdictLabel()->text(), "Your disk is almost full.");
    EXPECT_EQ(view->volumeLabel()->text(), "Home disk");
    EXPECT_FALSE(view->noteLabel()->isVisible());
    EXPECT_FALSE(view->breakdownHeaderNote()->isVisible());
}

TEST_F(OverviewViewTest, ColumnsFollowTheContentWidth)
{
    EXPECT_EQ(view->tileGrid()->columns(), 2);
    EXPECT_EQ(view->panelGrid()->columns(), 2);
    // 348 wide leaves a content column of 300, which gives one column of each kind. The later 1400
    // reaches the column's limit of 1072 and gives four tiles.
    window->resize(348, 900);
    // The new layout arrives through the event loop, so the columns are read only after the
    // pending events have run.
    QApplication::processEvents();
    EXPECT_EQ(view->tileGrid()->columns(), 1);
    EXPECT_EQ(view->panelGrid()->columns(), 1);
    window->resize(1400, 900);
    QApplication::processEvents();
    EXPECT_EQ(view->tileGrid()->columns(), 4);
}

TEST_F(OverviewViewTest, UpdatesInPlaceKeepingRowsTilesAndFocus)
{
    view->setSegmentsSelectable(true);
    // The widgets are remembered as pointers. Comparing them after the update proves that the view
    // changed its rows, tiles and charts in place; widgets built anew would show the same texts
    // but lose focus and running motions.
    const QList<StorageCategoryRow*> rows = view->storageRows();
    const QList<KVMetricBlock*> tiles = view->tiles();
    QWidget* cpuChart = tiles[2]->chart();
    QWidget* diskChart = tiles[3]->chart();
    ASSERT_FALSE(rows.isEmpty());
    rows[0]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(rows[0]->hasFocus());
    // The lower window makes the content taller than the viewport, so there is something to
    // scroll. The assertion on the maximum makes sure that 40 is a position the bar can really
    // take.
    window->resize(748, 500);
    QApplication::processEvents();
    ASSERT_GT(view->verticalScrollBar()->maximum(), 40);
    view->verticalScrollBar()->setValue(40);

    OverviewData data = fullData();
    data.cpu = SystemMonitor::CPUSample{0.5, 0.25};
    data.cpuHistory.append(0.75);
    // Free space drops from 250 to 240 GB, so the storage rows get new figures too and their
    // survival is not just the result of an update that skipped them.
    data.composition = composition(240 * gb, 1000 * gb);
    view->setData(data);
    EXPECT_EQ(view->storageRows(), rows);
    EXPECT_EQ(view->tiles(), tiles);
    EXPECT_EQ(tiles[2]->chart(), cpuChart);
    EXPECT_EQ(tiles[3]->chart(), diskChart);
    EXPECT_TRUE(rows[0]->hasFocus());
    // Layout work posted by the update could still move the content, so the scroll position is
    // checked after it has run.
    QApplication::processEvents();
    EXPECT_EQ(view->verticalScrollBar()->value(), 40);
    EXPECT_EQ(tiles[2]->value(), "75%");
    // Three values from fullData and the one appended above.
    EXPECT_EQ(static_cast<KVSparkLine*>(cpuChart)->values().size(), 4u);
}

// The paint events each widget of the application receives while it lives.
class PaintLog : public QObject {
public:
    // A filter on the application object sees the events of every widget in it, so no widget has
    // to be registered. The destructor takes it off again, which ties the counting to the scope
    // the log is declared in.
    PaintLog() { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    int of(const QObject* widget) const { return paints.value(widget); }
    int total() const
    {
        int sum = 0;
        for (int count : paints)
            sum += count;
        return sum;
    }

protected:
    // Only counts. The base class returns false, so each event goes on to its widget and painting
    // happens as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return QObject::eventFilter(watched, event);
    }

private:
    // The pointers serve as keys only and are never followed, so an entry may outlive its widget.
    // A widget that was never painted has no entry and reads as 0.
    QHash<const QObject*, int> paints;
};

TEST_F(OverviewViewTest, RepaintsOnlyWhatChanged)
{
    view->setSegmentsSelectable(true);
    // Paints still pending from the window's display and from making the segments selectable have
    // to be done before a log starts, or they would be counted as caused by setData.
    QApplication::processEvents();
    {
        // The monitor's update with nothing new: no part is touched.
        PaintLog log;
        view->setData(fullData());
        QApplication::processEvents();
        EXPECT_EQ(log.total(), 0);
    }
    PaintLog log;
    OverviewData data = fullData();
    data.cpu = SystemMonitor::CPUSample{0.5, 0.25};
    data.cpuHistory.append(0.75);
    view->setData(data);
    QApplication::processEvents();
    // The CPU tile, at index 2, is the one whose sample and history changed, so its chart must be
    // painted. Without this check the zero counts below would also pass if the update had been
    // ignored altogether.
    const QList<KVMetricBlock*> tiles = view->tiles();
    EXPECT_GT(log.of(tiles[2]->chart()), 0);
    // The storage section, the other tiles, the rows and the potential stay as painted.
    for (const QWidget* still : std::initializer_list<const QWidget*>{
             view->headlineText(), view->storageBar(), view->verdictLabel(), view->lastScanLabel(),
             view->potentialPill(), view->reclaimableBlock(), tiles[0]->chart(), tiles[1]->chart(), tiles[3]->chart()})
        EXPECT_EQ(log.of(still), 0) << still->metaObject()->className();
    for (const StorageCategoryRow* row : view->storageRows())
        EXPECT_EQ(log.of(row), 0);
}

// A sample reaches the window as one frame: what changed and the first
// step of the motions it starts (the CPU figure's roll, its chart's move) are
// painted together, before the motions' clock ticks.
TEST_F(OverviewViewTest, ASampleReachesTheWindowInOneFrameWithTheFirstStepOfItsMotions)
{
    SteppedMotions motions;
    SteppedAnimationDriver& driver = motions.driver;
    // Ends the motions already running, so that the only ones seen below are those the sample
    // starts.
    driver.stepFor(1000);
    // While this attribute is set Qt paints nothing in the window, and the pictures taken below
    // would show an old state.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !window->testAttribute(Qt::WA_UpdatesDisabled); }));
    KVNumericText* cpu = view->tiles()[2]->valueText();
    // The figure's place in window coordinates, which is what grabWindow expects along with the
    // window's id. Limiting the picture to it keeps the chart's movement out of the comparison.
    const QRect figure(cpu->mapTo(window.get(), QPoint(0, 0)), cpu->size());
    const auto shown = [&] {
        return window->screen()
            ->grabWindow(window->winId(), figure.x(), figure.y(), figure.width(), figure.height())
            .toImage();
    };
    QApplication::processEvents();
    const QImage before = shown();

    // Qt sends a top-level window one UpdateRequest for each pass in which it paints its changed
    // widgets, so counting these events counts frames, however many widgets each one paints.
    struct FrameCount : QObject {
        int frames = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::UpdateRequest)
                ++frames;
            return QObject::eventFilter(watched, event);
        }
    } count;
    window->installEventFilter(&count);
    OverviewData data = fullData();
    data.cpu = SystemMonitor::CPUSample{0.5, 0.25};
    data.cpuHistory.append(0.75);
    view->setData(data);
    QApplication::processEvents();
    // The clock has not been stepped since the sample, so this picture holds the first step of the
    // roll from 17% to 75%. It must differ from the picture before and from the one at the end;
    // equal to either, it would mean a late start or a jump.
    const QImage first = shown();
    EXPECT_EQ(count.frames, 1);
    EXPECT_TRUE(cpu->isRolling());
    driver.stepFor(1000);
    // The counter comes off before the last events are processed, so a frame painted only for the
    // final picture is not counted.
    window->removeEventFilter(&count);
    QApplication::processEvents();
    const QImage after = shown();
    EXPECT_NE(first, before) << "the first frame shows the roll on its way";
    EXPECT_NE(first, after) << "the first frame shows the roll on its way";
    // The chart's move (the longer motion) takes the first frame and one a
    // tick after it: no frame of its own for the sample.
    EXPECT_LE(count.frames, KVMotion::chart.durationMs() / KVMotion::smallMotionFrameMs);
}

// The monitor's sample changes figures every second: with no assistive
// technology active it sends no accessibility event at all; with one, each
// figure that changed tells it so. The tiles read their figures either way.
TEST_F(OverviewViewTest, SamplesAreAnnouncedOnlyWhileAssistiveTechnologyIsActive)
{
    // Kept outside the loop, so the history grows with each pass. The CPU sample differs as well:
    // 0.3 + 0.25 = 55% in the first pass and 0.5 + 0.25 = 75% in the second. Each pass therefore
    // has a real change to announce.
    OverviewData data = fullData();
    const QList<KVMetricBlock*> tiles = view->tiles();
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active ? "active" : "none active");
        AccessibilityEvents events(active);
        // The memory figure does not change in either pass. It is watched along with the CPU
        // figure and chart, so that the total of zero covers a second tile.
        events.watch({tiles[2]->valueText(), tiles[2]->chart(), tiles[1]->valueText()});
        data.cpu = SystemMonitor::CPUSample{active ? 0.5 : 0.3, 0.25};
        data.cpuHistory.append(0.75);
        view->setData(data);
        QApplication::processEvents();
        if (active) {
            EXPECT_EQ(events.count(tiles[2]->valueText(), QAccessible::NameChanged), 1);
            EXPECT_EQ(events.count(tiles[2]->chart(), QAccessible::NameChanged), 1);
        } else {
            EXPECT_EQ(events.total(), 0);
        }
        const QString name = accessible(tiles[2])->text(QAccessible::Name);
        EXPECT_TRUE(name.contains(active ? "75%" : "55%")) << name.toStdString();
    }
}

TEST_F(OverviewViewTest, PlaceholdersUntilTheFirstReadings)
{
    OverviewData data = fullData();
    data.cpu.reset();
    data.memory.reset();
    data.disk.reset();
    // One reading is too few for a trend, so the storage tile has to show its placeholder as well.
    data.freeSpaceHistory = {250.0 * gb};
    view->setData(data);
    // Memory, CPU and disk; the storage tile at index 0 always has a value and is looked at
    // separately. Their histories are still filled in the data, yet the charts must be empty:
    // without a current sample the history is not drawn. All three use a spark line while they
    // wait, the disk tile included.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(view->tiles()[i]->value(), "—");
        EXPECT_TRUE(qobject_cast<KVSparkLine*>(view->tiles()[i]->chart()));
        EXPECT_TRUE(static_cast<KVChart*>(view->tiles()[i]->chart())->values().empty());
    }
    EXPECT_FALSE(qobject_cast<KVSparkLine*>(view->tiles()[0]->chart())) << "one reading: the placeholder bar";
    const auto* trend = view->tiles()[0]->chart()->findChild<KVWrappingLabel*>();
    ASSERT_TRUE(trend);
    EXPECT_EQ(trend->text(), "Free-space trend builds while Kuvro is open.") << "never cut";

    // With readings present the disk tile changes from the waiting spark line to a bar graph, and
    // the storage tile from its placeholder to a spark line. So a tile's chart is replaced when
    // its kind changes, and callers should ask for chart() again after such an update.
    view->setData(fullData());
    EXPECT_TRUE(qobject_cast<KVBarGraph*>(view->tiles()[3]->chart()));
    EXPECT_TRUE(qobject_cast<KVSparkLine*>(view->tiles()[0]->chart()));
    EXPECT_EQ(view->tiles()[1]->value(), "6");
}

TEST_F(OverviewViewTest, SegmentsAndRowsSelectOnlyWhenSelectable)
{
    // Not selectable: no chevron, no hint, nothing reacts.
    for (StorageCategoryRow* row : view->storageRows())
        EXPECT_FALSE(row->isSelectable());
    // Emitting the bar's own signal stands in for a click on a segment, without having to find the
    // segment's pixels. The view must drop it while selecting is off.
    emit view->storageBar()->segmentSelected(KVStorageSegment{"Documents", 1, KVColor::blue});
    click(view->storageRows()[0]);
    EXPECT_TRUE(selected.isEmpty());

    view->setSegmentsSelectable(true);
    emit view->storageBar()->segmentSelected(KVStorageSegment{"Media", 1, KVColor::blue});
    // A label without a row finds no id, so no selection is passed on and the list below has two
    // entries, not three.
    emit view->storageBar()->segmentSelected(KVStorageSegment{"Nothing by that name", 1, KVColor::blue});
    click(view->storageRows()[0]);
    // "media" comes from the bar, translated from its label, and "documents" from the click on the
    // first row: both ways end in the same signal with the same kind of id.
    EXPECT_EQ(selected, (QStringList{"media", "documents"}));
    EXPECT_TRUE(view->storageRows()[0]->isSelectable());
}

TEST_F(OverviewViewTest, CleanupPotentialWithAndWithoutAScan)
{
    EXPECT_EQ(view->potentialPill()->text(), "Safe to review");
    EXPECT_EQ(view->potentialPill()->tone(), KVStatusPill::Tone::safe);
    EXPECT_TRUE(view->reclaimableView()->isVisible());
    EXPECT_FALSE(view->notScannedView()->isVisible());
    EXPECT_EQ(view->reclaimableBlock()->value(), "3.2");
    EXPECT_EQ(view->reclaimableSentence()->text(), "14 items can be reviewed before anything moves to the Trash.");
    EXPECT_EQ(view->reclaimableLines(),
              (QList<QPair<QString, QString>>{{"Downloads", "2.1 GB"}, {"Caches", "1.1 GB"}}));
    click(view->reviewButton());
    EXPECT_EQ(reviews, 1);

    OverviewData data = fullData();
    // A scan that found nothing is a result and keeps the result view with its sentence; only a
    // missing value, tested next, means that no scan has run. The two must not be treated alike.
    data.reclaimable = OverviewData::Reclaimable{0, 0, {}};
    view->setData(data);
    EXPECT_EQ(view->reclaimableSentence()->text(), "0 items can be reviewed before anything moves to the Trash.");
    EXPECT_TRUE(view->reclaimableLines().isEmpty());

    data.reclaimable.reset();
    view->setData(data);
    EXPECT_EQ(view->potentialPill()->text(), "Not scanned");
    EXPECT_EQ(view->potentialPill()->tone(), KVStatusPill::Tone::neutral);
    EXPECT_FALSE(view->reclaimableView()->isVisible());
    EXPECT_TRUE(view->notScannedView()->isVisible());
    EXPECT_EQ(view->notScannedView()->messageLabel()->text(), "Run Kuvro's scan to find " + CleanCategory::findList()
                                                                  + " that are safe to remove. The scan is read-only.");
    // This second button raises the same scanRequested signal as the one in the storage section.
    click(view->startScanButton());
    EXPECT_EQ(scans, 1);
}

TEST_F(OverviewViewTest, ReturnStartsAScan)
{
    // The key goes where a user's would, to the widget with the focus, or to the window if none
    // has it. Return must start a scan from there without the scan button being focused.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    sendKey(target, Qt::Key_Return);
    EXPECT_EQ(scans, 1);
    // Holding the key adds one scan, from 1 to 2, and not one for each repeat.
    holdKey(target, Qt::Key_Return, 3);
    EXPECT_EQ(scans, 2);
}

TEST_F(OverviewViewTest, AccessibleTree)
{
    QAccessibleInterface* scan = QAccessible::queryAccessibleInterface(view->scanButton());
    // The interface is used right after this, so a missing one has to stop the test.
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->role(), QAccessible::Button);
    EXPECT_EQ(scan->text(QAccessible::Name), "Scan your home folders for files that can be cleaned");
    scan->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A button's Press clicks it after its brief pressed look.
    EXPECT_TRUE(EventLoop::spinUntil([&] { return scans == 1; }));

    view->setSegmentsSelectable(true);
    const std::vector<AccessibleNode> tree = accessibleTree(window.get());
    EXPECT_TRUE(everyControlIsNamedAndPressable(tree));
    // The complete list of buttons: the start button of the view without a scan is hidden and must
    // not be in it, and the storage rows appear as list items although they can be pressed.
    EXPECT_EQ(accessibleNames(tree, QAccessible::Button),
              (QStringList{"Scan your home folders for files that can be cleaned", "Review cleanup"}));
    const QStringList rows = accessibleNames(tree, QAccessible::ListItem);
    ASSERT_EQ(rows.size(), view->data().composition.rows().size());
    // The row's name joins label, size and share into one sentence, 120 of 1000 GB = 12%. Free
    // space is the last row, with 250 GB = 25%.
    EXPECT_EQ(rows.first(), "Documents, 120 GB, 12% of the disk");
    EXPECT_EQ(rows.last(), "Free, 250 GB, 25% of the disk");

    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(view->storageRows()[1]);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->text(QAccessible::Name), "Media, 80 GB, 8% of the disk");
    EXPECT_EQ(row->text(QAccessible::Description), "Shows details");
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Unlike the button above, a row selects at once when pressed, so no waiting is needed.
    EXPECT_EQ(selected, QStringList{"media"});

    QAccessibleInterface* memory = QAccessible::queryAccessibleInterface(view->tiles()[1]);
    EXPECT_TRUE(memory->text(QAccessible::Name).startsWith("Memory")) << memory->text(QAccessible::Name).toStdString();
}

// At the main window's default width every one-line text of the screen shows
// whole; the trend sentence under the storage tile's bar (one free-space
// reading so far) included, and the tile gives it room when a column is too
// narrow for it on one line.
TEST_F(OverviewViewTest, OneLineTextsShowWholeAtTheDefaultWidth)
{
    OverviewData data = fullData();
    data.freeSpaceHistory = {250.0 * gb};
    view->setData(data);
    for (const int width : {1100, 860}) {
        window->resize(width, 900);
        QApplication::processEvents();
        // A second pass, for layout changes that the first one brings about, such as a label that
        // gets a new height after its width has changed.
        QApplication::processEvents();
        // Set by either loop, since the sentence may be found as one kind of label or the other.
        // Without it the test would pass if the sentence were not on the screen at all.
        bool sawTrend = false;
        for (const KVElidedLabel* label : view->findChildren<KVElidedLabel*>()) {
            if (!label->isVisibleTo(view) || label->text().isEmpty())
                continue;
            sawTrend = sawTrend || label->text().startsWith(QStringLiteral("Free-space trend"));
            // The text the label would show at its present width equals its full text, so nothing
            // was shortened.
            EXPECT_EQ(label->shownText(label->width()), label->text()) << width;
        }
        for (const QLabel* label : view->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(view) || !label->text().startsWith(QStringLiteral("Free-space trend")))
                continue;
            sawTrend = true;
            // A wrapped label needs the height its text takes at its width; with less, the last
            // line is cut. The next check keeps its lower edge inside the parent, which would
            // otherwise clip it.
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << width << ": the sentence is cut";
            EXPECT_LE(label->geometry().bottom(), label->parentWidget()->height()) << width;
        }
        EXPECT_TRUE(sawTrend) << width;
    }
}

// A live tile under the pointer shows its hover surface all over, behind its
// figures, details and chart too, at every step of the highlight's motion
// there and back: what the window shows (its painted frames, not a fresh
// rendering) keeps no patch of the surface it left.
TEST_F(OverviewViewTest, AHoveredTileShowsItsSurfaceBehindEveryFigureAtEveryStep)
{
    SteppedMotions motions;
    SteppedAnimationDriver& driver = motions.driver;
    const auto shown = [&] { return window->screen()->grabWindow(window->winId()).toImage(); };
    // The window painted as it is laid out now: what it shows is what it draws.
    const auto painted = [&] {
        return EventLoop::spinUntil([&] {
            const QImage image = shown();
            // The picture from the screen may use another pixel format than the fresh rendering,
            // and images are only comparable in the same one.
            return image == window->grab().toImage().convertToFormat(image.format());
        });
    };
    // Every motion to its end (those the new width starts, the last tile's
    // highlight), and the window painted as it is laid out then.
    const auto settled = [&] {
        // One step of 1000 is meant to carry every motion to its end, since a picture taken during
        // one would not be a state of rest.
        driver.stepFor(1000);
        return painted();
    };
    window->resize(1100, 900);
    const QStringList names = {"Storage", "Memory", "CPU", "Disk activity"};
    for (int i = 0; i < 4; ++i) {
        const std::string name = names[i].toStdString();
        auto* panel = qobject_cast<KVPanel*>(view->tiles()[i]->parentWidget());
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(settled()) << name;
        // Inside the outline and its corners: the tile's content, and a point
        // of the panel's own surface (beside its content) that tells when a
        // step has been painted.
        const QRect area(panel->mapTo(window.get(), QPoint(0, 0)), panel->size());
        // Moving each side in by the corner radius leaves out the outline and the rounded corners,
        // whose pixels are not the plain surface colour.
        const QRect content =
            area.adjusted(KVPanel::cornerRadius, KVPanel::cornerRadius, -KVPanel::cornerRadius, -KVPanel::cornerRadius);
        const QRect figures(panel->content()->mapTo(window.get(), QPoint(0, 0)), panel->content()->size());
        // The tile's content as the window shows it.
        const auto shownContent = [&] {
            return window->screen()
                ->grabWindow(window->winId(), content.x(), content.y(), content.width(), content.height())
                .toImage();
        };
        const QImage atRest = shownContent();
        const qreal ratio = atRest.devicePixelRatio();
        // The pixels of the surface at rest: the tile's own and those its
        // figures paint under themselves.
        QList<QPoint> surface;
        std::optional<QPoint> own;
        for (int y = 0; y < content.height(); ++y)
            for (int x = 0; x < content.width(); ++x) {
                // Pictures from the screen are in device pixels, while the layout counts in
                // logical ones. At a ratio of 2 the point (10, 5) is pixel (20, 10).
                const QPoint pixel = QPoint(x, y) * ratio;
                // Pixels of text, lines and charts have other colours and are skipped, leaving
                // those where the surface itself is seen.
                if (atRest.pixelColor(pixel).rgb() != QColor(KVColor::surface).rgb())
                    continue;
                surface << pixel;
                // The first surface pixel outside the content widget. The panel paints it itself,
                // so it shows when a step has reached the screen, independently of the figures
                // being tested.
                if (!own && !figures.contains(content.topLeft() + QPoint(x, y)))
                    own = pixel;
            }
        // Guards against a check over almost nothing: with few or no pixels, the count of stale
        // ones would be zero whatever the tile shows.
        ASSERT_GT(surface.size(), 1000) << name;
        ASSERT_TRUE(own) << name;
        // In, then out: at each step, once the window has painted it, every
        // one of them shows the surface of the step.
        for (const bool in : {true, false}) {
            in ? enter(panel) : leave(panel);
            int steps = 0;
            // Follows the highlight in steps of 16 until its amount is exactly 1 on the way in or
            // 0 on the way out. The limit of 100 steps ends the loop if the motion never arrives,
            // and the check after it then reports the amount.
            do {
                driver.stepFor(16);
                ++steps;
                const QRgb now = panel->surfaceColor().rgb();
                QImage image;
                // Waits until the panel's own pixel has the colour of this step. The picture that
                // satisfied the wait is the one examined, so the remaining pixels are judged in
                // the very same frame.
                ASSERT_TRUE(EventLoop::spinUntil([&] {
                    image = shownContent();
                    return image.pixel(*own) == now;
                })) << name
                    << ": the step is painted";
                // Pixels still in another colour than the step's: a figure, detail or chart that
                // was not repainted along with its panel leaves such a patch.
                const qsizetype stale =
                    std::count_if(surface.begin(), surface.end(), [&](QPoint p) { return image.pixel(p) != now; });
                EXPECT_EQ(stale, 0) << name << (in ? " hovered" : " left") << " at " << panel->hover()->amount();
            } while (panel->hover()->amount() != (in ? 1.0 : 0.0) && steps < 100);
            EXPECT_EQ(panel->hover()->amount(), in ? 1.0 : 0.0) << name;
            EXPECT_GT(steps, 2) << name << ": a motion, not a jump";
        }
    }
}
