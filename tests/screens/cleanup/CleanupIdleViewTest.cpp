/*
 * Checks the idle state of the Cleanup screen in two layers. The rules come first, without a
 * window: tables fix which figures, tints and column counts follow from a stored history or a
 * width, and one test reads that history from a real store. The fixture then puts the live view in
 * a main window and counts its start requests, so the later tests can drive it by key, mouse and
 * accessibility action. A fixed date is passed wherever a relative day is worked out, so no result
 * depends on the clock.
 */
#include "screens/cleanup/CleanupIdleView.h"

#include "AccessibleTree.h"
#include "DesignTestSupport.h"
#include "EventLoop.h"

#include "design/KVColor.h"
#include "design/KVEmptyState.h"
#include "design/KVMetricBlock.h"
#include "design/KVStatusPill.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "platform/MemoryPreferences.h"
#include "screens/common/ColumnGrid.h"
#include "screens/cleanup/CleanupCategoryCard.h"

#include <QAccessible>
#include <QLocale>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

using namespace DesignTestSupport;
using History = CleanupIdleRules::History;
using Metric = CleanupIdleRules::Metric;

namespace {

// Mid-afternoon in local time, so an hour earlier is still the same day: 14:00 gives "Today". The
// rules take this date as an argument.
const QDateTime now(QDate(2026, 3, 10), QTime(15, 0), Qt::LocalTime);

// Takes one field from each metric in order, so a case compares a whole row of figures in one
// expectation and a failure prints the row.
std::vector<QString> values(const std::vector<Metric>& metrics)
{
    std::vector<QString> shown;
    for (const Metric& metric : metrics)
        shown.push_back(metric.value);
    return shown;
}

std::vector<QColor> tints(const std::vector<Metric>& metrics)
{
    std::vector<QColor> shown;
    for (const Metric& metric : metrics)
        shown.push_back(metric.tint);
    return shown;
}

} // namespace

TEST(CleanupIdleRules, HistoryTable)
{
    // Set before any text is built, because the table expects English wording and a point as the
    // decimal mark, whatever the machine's own locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QColor primary = KVColor::textPrimary, safe = KVColor::safe;
    struct Case {
        const char* name;
        // The values stand in this order: last scan, bytes found, last cleaning, bytes freed. The
        // two tables of expected texts and tints follow the same order.
        History history;
        bool empty;
        std::vector<QString> values;
        std::vector<QColor> tints;
    };
    // The dates stay in the primary color. Bytes found turn to the safe color once a scan is
    // stored, even at "0 B", while bytes freed need to be above zero. The empty state goes by the
    // dates alone: 5'000'000 bytes freed without a scan or cleaning still counts as empty. Sizes
    // use decimal units, so 1'234'000'000 reads "1.23 GB" and 1'500 rounds to "2 KB".
    const std::vector<Case> cases = {
        {"nothing stored", History{}, true, {"Never", "—", "Never", "0 B"}, {primary, primary, primary, primary}},
        {"one scan",
         History{now.addSecs(-3600), 1'234'000'000, std::nullopt, 0},
         false,
         {"Today", "1.23 GB", "Never", "0 B"},
         {primary, safe, primary, primary}},
        {"moves to the Trash only",
         History{std::nullopt, std::nullopt, std::nullopt, 5'000'000},
         true,
         {"Never", "—", "Never", "5 MB"},
         {primary, primary, primary, safe}},
        {"a scan that found nothing",
         History{now, 0, std::nullopt, 0},
         false,
         {"Today", "0 B", "Never", "0 B"},
         {primary, safe, primary, primary}},
        {"three days ago",
         History{now.addDays(-3), 42'000, now.addDays(-1), 1'500},
         false,
         {"3 Days Ago", "42 KB", "Yesterday", "2 KB"},
         {primary, safe, primary, safe}},
        {"cleaned without a scan on record",
         History{std::nullopt, std::nullopt, now.addDays(-45), 9},
         false,
         {"Never", "—", "1 Month Ago", "9 bytes"},
         {primary, primary, primary, safe}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(CleanupIdleRules::showsEmptyState(test.history), test.empty);
        const std::vector<Metric> metrics = CleanupIdleRules::metrics(test.history, now);
        EXPECT_EQ(values(metrics), test.values);
        EXPECT_EQ(tints(metrics), test.tints);
    }
    // The table compares only values and tints, so the labels and symbols are spot-checked once
    // here, on an empty history.
    const std::vector<Metric> metrics = CleanupIdleRules::metrics({}, now);
    EXPECT_EQ(metrics[0].label, "Last scan");
    EXPECT_EQ(metrics[1].symbol, "sparkles");
    EXPECT_EQ(metrics[2].label, "Last cleaned");
    EXPECT_EQ(metrics[3].symbol, "checkmark.circle");
    // Leaves the C locale as the default for tests that run later in the same process. The checks
    // above do not stop the test, so a failed one still gets here.
    QLocale::setDefault(QLocale::c());
}

TEST(CleanupIdleRules, ColumnRules)
{
    struct Case {
        double width;
        int cards;
        int metrics;
    };
    // The metrics go from one column to two at 388 and to four at 776, twice that width; 387 and
    // 775 are the last widths below each step, and three columns never appear in the table. The
    // cards still stand in one column at 388 and in two by 712. Zero and negative widths give one
    // column, so a grid never ends up with none.
    const Case cases[] = {{712, 2, 2}, {1072, 2, 4}, {776, 2, 4}, {775, 2, 2}, {388, 1, 2}, {387, 1, 1},
                          {320, 1, 1}, {319, 1, 1},  {194, 1, 1}, {193, 1, 1}, {0, 1, 1},   {-5, 1, 1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.width);
        EXPECT_EQ(CleanupCategoryCard::gridColumns(test.width), test.cards);
        EXPECT_EQ(CleanupIdleRules::metricColumns(test.width), test.metrics);
    }
}

TEST(CleanupIdleRules, HistoryIsReadFromTheStore)
{
    MemoryPreferences preferences;
    CleanupHistoryStore store(preferences);
    EXPECT_EQ(History::from(store), History{});
    store.recordScan(77, now);
    // Moving a file to the Trash by hand adds its 500 bytes to the amount freed but is not a
    // cleaning, so the date of the last cleaning stays empty.
    store.recordManualTrash(500, 1, QStringLiteral("Large Files"), now);
    EXPECT_EQ(History::from(store), (History{now, 77, std::nullopt, 500}));
}

class CleanupIdleViewTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        window = std::make_unique<QMainWindow>();
        view = new CleanupIdleView;
        // Counts requests instead of running a scan, so a test can tell one start from two.
        QObject::connect(view, &CleanupIdleView::startRequested, [this] { ++starts; });
        // The window takes ownership of its central widget, so the fixture keeps a plain pointer
        // and must not delete the view.
        window->setCentralWidget(view);
        render(window.get(), QSize(712, 900));
        QApplication::setActiveWindow(window.get());
        // Focus goes to the window and not to the button, so the Return test shows that the key
        // works without tabbing to the button first.
        window->setFocus();
    }

    std::unique_ptr<QMainWindow> window;
    CleanupIdleView* view = nullptr;
    int starts = 0;
};

TEST_F(CleanupIdleViewTest, ShowsTheEmptyStateUntilAScanIsRecorded)
{
    EXPECT_TRUE(view->emptyState()->isVisible());
    EXPECT_FALSE(view->metricGrid()->isVisible());
    EXPECT_EQ(view->emptyState()->titleLabel()->text(), "No scans yet on this computer");

    // A scan that found nothing is enough to replace the empty state, and its figure reads "0 B",
    // not the dash of a missing scan.
    view->setHistory(History{now.addDays(-3), 0, std::nullopt, 0}, now);
    EXPECT_FALSE(view->emptyState()->isVisible());
    ASSERT_TRUE(view->metricGrid()->isVisible());
    EXPECT_EQ(view->metricBlocks()[0]->value(), "3 Days Ago");
    EXPECT_EQ(view->metricBlocks()[1]->value(), "0 B");
    EXPECT_EQ(view->metricBlocks()[2]->value(), "Never");
    EXPECT_EQ(view->metricBlocks()[3]->value(), "0 B");
}

TEST_F(CleanupIdleViewTest, ListsEveryCheckWithoutStatusInTwoColumns)
{
    ASSERT_EQ(view->cards().size(), CleanCategory::allCases().size());
    for (qsizetype i = 0; i < view->cards().size(); ++i) {
        const CleanCategory category = CleanCategory::allCases()[i];
        EXPECT_EQ(view->cards()[i]->category(), category);
        EXPECT_EQ(view->cards()[i]->descriptionLabel()->text(), category.explanation());
        EXPECT_FALSE(view->cards()[i]->statusPill()->isVisible());
    }
    EXPECT_EQ(labelStartingWith(view, "Kuvro checks "),
              "Kuvro checks " + CleanCategory::checkList()
                  + ", then lists everything it found. Nothing moves to the Trash until you review the list and "
                    "confirm.");
    // The column counts below hold only for this width, so it is confirmed first: at 712 both
    // grids have two columns.
    EXPECT_EQ(view->width(), 712);
    EXPECT_EQ(view->cardGrid()->columns(), 2);
    EXPECT_EQ(view->metricGrid()->columns(), 2);
    window->resize(1072, 900);
    // Resizing reaches the child layouts through events, so they have to be processed before the
    // column counts are read.
    QApplication::processEvents();
    EXPECT_EQ(view->metricGrid()->columns(), 4);
    window->resize(300, 900);
    QApplication::processEvents();
    EXPECT_EQ(view->cardGrid()->columns(), 1);
}

TEST_F(CleanupIdleViewTest, ReturnAndTheButtonStartAScan)
{
    sendKey(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Return);
    EXPECT_EQ(starts, 1);
    // The focused widget is looked up again because the first key press may have moved the focus.
    // The repeats of a held key must not count: the total rises from 1 to 2, not by one for each
    // repeat.
    holdKey(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Return, 3);
    EXPECT_EQ(starts, 2) << "a held key starts one scan";
    click(view->startButton());
    EXPECT_EQ(starts, 3);
}

TEST_F(CleanupIdleViewTest, AccessibleTree)
{
    // Qt keeps and frees these interfaces itself, so the test only checks for null and deletes
    // nothing.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(view->startButton());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), "Start scan");
    ASSERT_TRUE(button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A button's Press clicks it after its brief pressed look.
    EXPECT_TRUE(EventLoop::spinUntil([&] { return starts == 1; }));

    const std::vector<AccessibleNode> tree = accessibleTree(window.get());
    EXPECT_TRUE(everyControlIsNamedAndPressable(tree));
    // The list must match exactly, so a category card that began to report itself as a button
    // would fail here.
    EXPECT_EQ(accessibleNames(tree, QAccessible::Button), QStringList{"Start scan"});
    const QStringList texts = accessibleNames(tree, QAccessible::StaticText);
    EXPECT_TRUE(texts.contains("No scans yet on this computer")) << texts.join(" | ").toStdString();

    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(view->cards()[1]);
    ASSERT_TRUE(card);
    // Card 1 is read as one phrase: title, description and restore note joined by commas. The
    // description keeps its own full stop, hence the "., " in the middle.
    EXPECT_EQ(card->text(QAccessible::Name),
              "Old Downloads, Downloads untouched for 30+ days., Restore from the Trash any time before you empty it.");
}
