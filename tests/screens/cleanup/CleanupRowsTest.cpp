/*
 * Checks the list of found items at three levels: the text rules of CleanupRowTexts, the flat rows
 * that CleanupResultsListModel makes from the items, and the live list inside a
 * CleanupResultsView. The fixture plays the screen that owns the ScanResult: a request from the
 * view changes the result, which goes back through setInputs. Rows hold pointers into an item
 * list, so several tests compare addresses as well as values. Others log model signals to show
 * that only the touched rows are reported, and compare the updated rows with a fresh rowsFor().
 * Expanding and collapsing change the model at once, while the geometry may follow in an
 * animation.
 */
#include "CleanupTestItems.h"
#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "EventLoop.h"
#include "ModelSignalLog.h"
#include "RowListDriver.h"
#include "SteppedAnimationDriver.h"

#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVMotion.h"
#include "design/KVNumericText.h"
#include "engine/util/DateHelpers.h"
#include "screens/cleanup/CleanupListContent.h"
#include "screens/cleanup/CleanupResultRowDelegate.h"
#include "screens/cleanup/CleanupResultsListModel.h"
#include "screens/cleanup/CleanupResultsView.h"
#include "screens/cleanup/CleanupRowTexts.h"
#include "screens/common/RowListView.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace DesignTestSupport;

namespace {
// Passed as the home folder, so paths below it are shortened to "~" in the detail lines.
const FilePath home("/home/ann");
} // namespace

TEST(CleanupRowRulesTest, CategoryTitleCountsAllItemsWithTheRightNoun)
{
    // The noun depends on the category as well as on the number: heavy files count files, safe
    // cache counts cache folders.
    EXPECT_EQ(CleanupRowTexts::titleLine(CleanCategory::heavyFiles, 1), "Heavy Files · 1 file");
    EXPECT_EQ(CleanupRowTexts::titleLine(CleanCategory::heavyFiles, 2), "Heavy Files · 2 files");
    EXPECT_EQ(CleanupRowTexts::titleLine(CleanCategory::safeCache, 5), "Safe Cache · 5 cache folders");
    EXPECT_EQ(CleanupRowTexts::titleLine(CleanCategory::oldDownloads, 3), "Old Downloads · 3 downloads");
    EXPECT_EQ(CleanupRowTexts::titleLine(CleanCategory::oldInstallers, 1), "Old Installers · 1 installer");
}

TEST(CleanupRowRulesTest, CategoryCheckboxState)
{
    struct Case {
        qsizetype selected;
        qsizetype count;
        Qt::CheckState state;
    };
    // 0 of 0 is the case to watch: the selected number equals the count, yet the box must be
    // unticked, so comparing the two for equality is not enough.
    const Case cases[] = {{0, 0, Qt::Unchecked}, {0, 3, Qt::Unchecked},        {1, 1, Qt::Checked},
                          {3, 3, Qt::Checked},   {1, 3, Qt::PartiallyChecked}, {2, 3, Qt::PartiallyChecked}};
    for (const Case& c : cases)
        EXPECT_EQ(CleanupRowTexts::checkState(c.selected, c.count), c.state) << c.selected << "/" << c.count;
}

TEST(CleanupRowRulesTest, CategorySizeIsTheSelectionsOrElseEverythings)
{
    // The arguments are the selected count, the selected bytes and the total bytes. With nothing
    // selected the total shows, 3000 as "3 KB"; with one item selected only its 1000 bytes show.
    EXPECT_EQ(CleanupRowTexts::categorySizeText(0, 0, 3000), "3 KB");
    EXPECT_EQ(CleanupRowTexts::categorySizeText(1, 1000, 3000), "1 KB");
    EXPECT_EQ(CleanupRowTexts::categorySizeText(0, 0, 0), "0 B");
    // The colour follows the selected count and not the bytes.
    EXPECT_EQ(CleanupRowTexts::categorySizeColor(0), KVColor::textSecondary);
    EXPECT_EQ(CleanupRowTexts::categorySizeColor(1), KVColor::safe);
}

TEST(CleanupRowRulesTest, DetailLineJoinsFolderDateAndReason)
{
    const QDateTime modified(QDate(2025, 3, 4), QTime(12, 0), QTimeZone("Europe/Berlin"));
    CleanupTestItem item{.name = "setup.dmg",
                         .modifiedAt = modified,
                         .reason = "Not opened in 45 days",
                         .folder = "/home/ann/Downloads"};
    // The date is formatted by the same helper with its default locale, so this line passes on a
    // machine with another locale. The exact spelling is pinned below for US English only.
    EXPECT_EQ(CleanupRowTexts::detailLine(item.make(), home),
              "~/Downloads · Modified " + DateHelpers::abbreviatedDate(modified) + " · Not opened in 45 days");
    EXPECT_EQ(DateHelpers::abbreviatedDate(modified, QLocale(QLocale::English, QLocale::UnitedStates)), "Mar 4, 2025");

    // Without a date the "Modified" part goes together with its separator, so no empty part is
    // left between two dots.
    item.modifiedAt.reset();
    EXPECT_EQ(CleanupRowTexts::detailLine(item.make(), home), "~/Downloads · Not opened in 45 days");
    // A folder outside the home folder keeps its full path.
    item.folder = "/srv/shared";
    EXPECT_EQ(CleanupRowTexts::detailLine(item.make(), home), "/srv/shared · Not opened in 45 days");
}

// The results list of a view, fed like the Cleanup screen feeds it: toggles
// and exclusions change the result, which comes back through setInputs.
class CleanupRowsTest : public DesignTest {
protected:
    void show(QList<CleanItem> items)
    {
        // The result is stored in the fixture before the view is made, because the view's rows
        // point into the item list it is given and that list has to live as long as they are used.
        result = ScanResult{std::move(items), 1.0, {}};
        view = std::make_unique<CleanupResultsView>(result, false, actions, home);
        // Items are matched by id, since a row number also counts headers and shifts as categories
        // open and close. The handler runs inside the emit, so the model already has the new state
        // when a click returns.
        QObject::connect(view.get(), &CleanupResultsView::toggleItemRequested, [this](const QUuid& id) {
            for (CleanItem& item : result.items)
                if (item.id() == id)
                    item.setSelected(!item.isSelected());
            view->setInputs(result, false);
        });
        QObject::connect(view.get(), &CleanupResultsView::toggleCategoryRequested, [this](CleanCategory category) {
            ++categoryToggles;
            // A partly selected category becomes fully selected and only a full one is cleared: 1
            // of 3 goes to 3 of 3, and 3 of 3 goes to none.
            const bool all = result.isCategoryFullySelected(category);
            result.setCategorySelected(category, !all);
            view->setInputs(result, false);
        });
        QObject::connect(view.get(), &CleanupResultsView::excludeRequested, [this](const CleanItem& item) {
            // Kept so that a test can compare what was asked for with the item, even after the
            // item has left the result.
            excluded.append(item);
            result.items.removeIf([&](const CleanItem& each) { return each.id() == item.id(); });
            view->setInputs(result, false);
        });
        render(view.get(), QSize(760, 900));
    }

    RowListView* list() const { return view->list(); }
    const CleanupResultsListModel* model() const { return view->listModel(); }
    // Looks the row up afresh on each call, so it stays right after rows are inserted or removed
    // above the item.
    int rowOf(const CleanItem& item) const { return model()->rowOf(item.id()); }
    QVariant data(int row, int role) const { return model()->index(row).data(role); }

    DesktopActionsRecorder desktop;
    DesktopActions actions = desktop.actions();
    ScanResult result;
    std::unique_ptr<CleanupResultsView> view;
    int categoryToggles = 0;
    QList<CleanItem> excluded;
};

TEST_F(CleanupRowsTest, RowsOfTheListForGivenItems)
{
    using Row = CleanupListRow;
    // The two categories alternate in scan order, so the rows come out right only if items are
    // grouped by category and keep their order inside each group.
    const QList<CleanItem> items{
        CleanupTestItem{.name = "a", .category = CleanCategory::safeCache, .logicalSize = 1000}.make(),
        CleanupTestItem{.name = "b", .category = CleanCategory::oldInstallers, .logicalSize = 2000, .isSelected = true}
            .make(),
        CleanupTestItem{.name = "c", .category = CleanCategory::safeCache, .logicalSize = 3000, .isSelected = true}
            .make(),
        CleanupTestItem{.name = "d", .category = CleanCategory::oldInstallers, .logicalSize = 4000}.make(),
    };
    // Expanded safe cache, collapsed installers: headers in category order,
    // items in scan order under the expanded one only.
    const QList<Row> rows = CleanupResultsListModel::rowsFor(items, {CleanCategory::safeCache});
    // Each row becomes a short string: "v" or ">" for an expanded or collapsed header, an indent
    // for an item, and a final "." for the last item of its category. One comparison then covers
    // order, nesting and expansion.
    QStringList shape;
    for (const Row& row : rows)
        shape << (row.isCategory() ? row.category.rawValue() + QString(row.expanded ? " v" : " >")
                                   : QString("  ") + row.item->name() + (row.endsCategory ? " ." : ""));
    EXPECT_EQ(shape, (QStringList{"Old Installers >", "Safe Cache v", "  a", "  c ."}));
    EXPECT_FALSE(rows.at(0).afterAnother);
    EXPECT_TRUE(rows.at(1).afterAnother) << "one divider, between the two categories";
    // A collapsed header still carries the figures of its hidden items: b is selected with 2000
    // bytes, and b and d together make 6000.
    EXPECT_EQ(rows.at(0).selectedCount, 1);
    EXPECT_EQ(rows.at(0).selectedBytes, 2000);
    EXPECT_EQ(rows.at(0).totalBytes, 6000);
    EXPECT_TRUE(rows.at(3).selected);
    EXPECT_TRUE(CleanupResultsListModel::rowsFor({}, {}).isEmpty());
}

TEST_F(CleanupRowsTest, ItemRowsShowSizeAndSelection)
{
    // The three items cover a zero allocated size, a non-zero one, and an item that sets no size.
    show({CleanupTestItem{.name = "a.zip", .logicalSize = 5000, .allocatedSize = 0}.make(),
          CleanupTestItem{.name = "b.zip", .logicalSize = 5000, .allocatedSize = 8192, .isSelected = true}.make(),
          CleanupTestItem{.name = "c"}.make()});
    const int a = rowOf(result.items[0]);
    const int b = rowOf(result.items[1]);
    EXPECT_EQ(data(a, CleanupResultsListModel::sizeTextRole).toString(), "5 KB")
        << "an allocated size of 0 falls back to the logical size";
    EXPECT_EQ(data(a, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(data(a, RowRoles::selected).toBool());
    // A non-zero allocated size is used in place of the logical one: 8192 bytes shows as "8 KB",
    // although the logical size is 5000.
    EXPECT_EQ(data(b, CleanupResultsListModel::sizeTextRole).toString(), "8 KB");
    EXPECT_EQ(data(b, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(data(b, RowRoles::selected).toBool());
    EXPECT_EQ(CleanupRowTexts::itemSizeColor(true), KVColor::safe);
    EXPECT_EQ(CleanupRowTexts::itemSizeColor(false), KVColor::textSecondary);
    EXPECT_EQ(data(rowOf(result.items[2]), CleanupResultsListModel::sizeTextRole).toString(), "0 B");
}

TEST_F(CleanupRowsTest, ItemClickTogglesAndDoubleClickOpensWithoutToggling)
{
    show({CleanupTestItem{.name = "a.zip", .logicalSize = 10}.make(),
          CleanupTestItem{.name = "b.zip", .logicalSize = 10}.make()});
    int toggles = 0;
    // A second connection beside the fixture's own. It counts each request, so a toggle that is
    // undone at once still shows up, which the final selection alone would hide.
    QObject::connect(view.get(), &CleanupResultsView::toggleItemRequested, [&] { ++toggles; });
    const int row = rowOf(result.items[0]);
    RowListDriver::click(list(), row);
    EXPECT_TRUE(result.items[0].isSelected());
    RowListDriver::click(list(), row, RowListView::Part::checkbox);
    EXPECT_FALSE(result.items[0].isSelected()) << "the checkbox toggles once";
    EXPECT_EQ(toggles, 2);

    // Not even for a moment: the first click of the pair never toggles (the
    // clean button's title would change twice).
    RowListDriver::doubleClick(list(), row);
    EXPECT_EQ(toggles, 2);
    // A click on the row's body is held back while it could still become a double click. If one
    // were left waiting after the pair, it would toggle the item later.
    EXPECT_FALSE(list()->hasPendingClick());
    EXPECT_TRUE(EventLoop::spinUntil([&] { return desktop.opened.size() == 1; }));
    EXPECT_EQ(toggles, 2) << "nor after the double-click interval";
    EXPECT_FALSE(result.items[0].isSelected()) << "a double click leaves the selection as it was";
    // A list with exactly one path, so opening the file twice would fail here too.
    EXPECT_EQ(desktop.opened, QList<FilePath>{result.items[0].url()});

    // A click on one row and then at once on another: each a single click.
    RowListDriver::pressAndRelease(list(), row, RowListView::Part::body);
    RowListDriver::click(list(), rowOf(result.items[1]));
    EXPECT_TRUE(result.items[0].isSelected());
    EXPECT_TRUE(result.items[1].isSelected());
    // Two more than before. The first click was still waiting when the other row was clicked, and
    // it has to be carried out, neither dropped nor joined with the second into a double click.
    EXPECT_EQ(toggles, 4);
}

TEST_F(CleanupRowsTest, ItemMenuActsOnTheItemItWasOpenedFor)
{
    show({CleanupTestItem{.name = "a.zip", .logicalSize = 10, .folder = "/home/ann/Downloads"}.make(),
          CleanupTestItem{.name = "b.zip", .logicalSize = 10}.make()});
    // A copy and not a reference, because the item is removed from the result below and the checks
    // still need its id and path.
    const CleanItem item = result.items[0];
    QMenu* menu = RowListDriver::openMenu(list(), rowOf(item));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuTitles(menu), (QStringList{"Open", "Show in Folder", "Copy Path", "-", "Exclude from Cleanup"}));
    EXPECT_EQ(RowListDriver::openMenu(list(), RowListDriver::headerTitled(list(), "Old Downloads")), nullptr)
        << "a category header has no menu";

    // The row goes (the list changed) while the menu is open.
    menu = RowListDriver::openMenu(list(), rowOf(item));
    // From here on no row or list entry stands behind the open menu, so its actions can work only
    // from what they kept about the item when it was opened.
    result.items.removeFirst();
    view->setInputs(result, false);
    // The indexes count the separator as well: 0 is Open, 1 Show in Folder, 2 Copy Path, 3 the
    // separator and 4 Exclude from Cleanup.
    menu->actions().at(0)->trigger();
    menu->actions().at(1)->trigger();
    menu->actions().at(2)->trigger();
    menu->actions().at(4)->trigger();
    EXPECT_EQ(desktop.opened, QList<FilePath>{item.url()});
    // A list of lists: one request to reveal, holding one path.
    EXPECT_EQ(desktop.revealed, QList<QList<FilePath>>{{item.url()}});
    EXPECT_EQ(desktop.copied, QList<FilePath>{FilePath("/home/ann/Downloads/a.zip")}) << "the full path";
    // The item has already left the result, so the fixture's handler finds nothing to remove, but
    // it still records the request.
    ASSERT_EQ(excluded.size(), 1);
    EXPECT_EQ(excluded.at(0), item);
    menu->close();
}

TEST_F(CleanupRowsTest, ItemTooltipIsTheFullPathAndTheAccessibleRowReadsNameSizeAndDetail)
{
    // The name looks like markup on purpose. The tooltip text and the accessible name must both
    // carry the tags unchanged, neither stripped nor interpreted.
    show({CleanupTestItem{
        .name = "<b>a.zip</b>", .logicalSize = 2000, .isSelected = true, .folder = "/home/ann/Downloads"}
              .make()});
    const CleanItem& item = result.items[0];
    const int row = rowOf(item);
    EXPECT_EQ(data(row, Qt::ToolTipRole).toString(), "/home/ann/Downloads/<b>a.zip</b>") << "shown as plain text";
    QAccessibleInterface* element = RowListDriver::rowInterface(list(), row);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::TreeItem);
    EXPECT_EQ(element->text(QAccessible::Name), "<b>a.zip</b>, 2 KB, " + CleanupRowTexts::detailLine(item, home));
    // One tick is reported to assistive tools as two states, selected and checked, and both have
    // to agree with the item.
    EXPECT_TRUE(element->state().selected);
    EXPECT_TRUE(element->state().checked);
    ASSERT_NE(element->actionInterface(), nullptr);
    EXPECT_TRUE(element->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

TEST_F(CleanupRowsTest, CategoryHeaderFollowsTheSelection)
{
    // The sizes differ, so the size text shows which items were counted.
    show({CleanupTestItem{.name = "a", .category = CleanCategory::oldDownloads, .logicalSize = 1000}.make(),
          CleanupTestItem{.name = "b", .category = CleanCategory::oldDownloads, .logicalSize = 2000}.make(),
          CleanupTestItem{.name = "c", .category = CleanCategory::oldDownloads, .logicalSize = 3000}.make()});
    struct Step {
        QList<int> selected;
        Qt::CheckState state;
        const char* size;
    };
    // The first and last steps both read "6 KB" for different reasons: with nothing selected the
    // total is shown, with everything selected the selection is. The check state tells them apart.
    // In the middle step only the second item counts, 2000 bytes.
    const Step steps[] = {
        {{}, Qt::Unchecked, "6 KB"}, {{1}, Qt::PartiallyChecked, "2 KB"}, {{0, 1, 2}, Qt::Checked, "6 KB"}};
    for (const Step& step : steps) {
        for (int i = 0; i < 3; ++i)
            result.items[i].setSelected(step.selected.contains(i));
        // The items were changed directly in the fixture's list, so the model learns of it only
        // through this call.
        view->setInputs(result, false);
        // All items share one category, so its header is row 0.
        EXPECT_EQ(data(0, Qt::CheckStateRole).toInt(), step.state);
        EXPECT_EQ(data(0, CleanupResultsListModel::sizeTextRole).toString(), step.size);
        EXPECT_EQ(data(0, Qt::DisplayRole).toString(), "Old Downloads · 3 downloads") << "the title counts every item";
    }
}

TEST_F(CleanupRowsTest, ATogglesAndAnExclusionReportOnlyTheRowsTheyTouch)
{
    QList<CleanItem> items;
    for (int i = 0; i < 4; ++i)
        items.append(CleanupTestItem{.name = QString::number(i), .logicalSize = 100}.make());
    // Gives row 0 for the header and rows 1 to 4 for the items, so the item at index i is in row i
    // + 1.
    show(items);
    using Kind = ModelSignalLog::Kind;
    ModelSignalLog log(model());
    // Read through const access on purpose. Non-const access to a shared QList can detach it, and
    // the address would then belong to another copy than the one the rows point into.
    const CleanItem& third = std::as_const(result.items).at(2);
    EXPECT_EQ(model()->rowAt(rowOf(third)).item, &third) << "the rows point into the caller's list, not a copy";

    RowListDriver::click(list(), rowOf(third));
    // The item and its category's header.
    EXPECT_EQ(log.entries, (QList<ModelSignalLog::Entry>{{Kind::changed, 0, 0}, {Kind::changed, 3, 3}}));
    EXPECT_TRUE(result.items.isDetached()) << "once changed, the caller's list is its own: later toggles copy nothing";
    EXPECT_EQ(data(3, Qt::CheckStateRole).toInt(), int(Qt::Checked)) << "the tick shows, from the caller's new list";

    log.clear();
    // Copied first, because the fixture's handler removes the item from the list while the signal
    // is being handled.
    const CleanItem excludedItem = result.items[1];
    emit view->excludeRequested(excludedItem);
    // Index 1 is row 2. The removal is reported before the header's new figures, and the remaining
    // items, which only move up, get no change of their own.
    EXPECT_EQ(log.entries, (QList<ModelSignalLog::Entry>{{Kind::removed, 2, 2}, {Kind::changed, 0, 0}}));
    // The header and the three items left.
    EXPECT_EQ(model()->rowCount(), 4);
    EXPECT_EQ(data(0, Qt::DisplayRole).toString(), "Old Downloads · 3 downloads");
}

// Collapsing or expanding a category takes or brings its items' rows in one
// go and changes its header; the rows are then what the list of the items
// with those categories expanded is, and a tick reaches the right row.
TEST_F(CleanupRowsTest, ExpandingAndCollapsingMoveOnlyTheCategorysItemRows)
{
    const auto make = [](const char* name, CleanCategory category) {
        return CleanupTestItem{.name = name, .category = category, .logicalSize = 100}.make();
    };
    // Rows: 0 installers, 1-2 its items, 3 downloads, 4-6 its items, 7 cache, 8 its item.
    show({make("i1", CleanCategory::oldInstallers), make("d1", CleanCategory::oldDownloads),
          make("i2", CleanCategory::oldInstallers), make("d2", CleanCategory::oldDownloads),
          make("d3", CleanCategory::oldDownloads), make("c1", CleanCategory::safeCache)});
    using Kind = ModelSignalLog::Kind;
    using Entries = QList<ModelSignalLog::Entry>;
    struct Step {
        CleanCategory category;
        bool expand;
        Entries told;
    };
    // The steps build on one another, so the row numbers shift. Once the downloads and then the
    // installers are collapsed, the downloads header has moved from row 3 to row 1, and its items
    // come back as rows 2 to 4. Each step reports the item rows first and the header after them.
    const Step steps[] = {
        {CleanCategory::oldDownloads, false, {{Kind::removed, 4, 6}, {Kind::changed, 3, 3}}},
        {CleanCategory::oldInstallers, false, {{Kind::removed, 1, 2}, {Kind::changed, 0, 0}}},
        {CleanCategory::oldDownloads, true, {{Kind::inserted, 2, 4}, {Kind::changed, 1, 1}}},
        {CleanCategory::oldInstallers, true, {{Kind::inserted, 1, 2}, {Kind::changed, 0, 0}}},
    };
    for (const Step& step : steps) {
        // A new log for each step, so it holds only what that step caused.
        ModelSignalLog log(model());
        view->setCategoryExpanded(step.category, step.expand);
        EXPECT_EQ(log.entries, step.told) << step.category.rawValue().toStdString() << " " << step.expand;
        // The model was updated in place, while rowsFor() starts from nothing. Comparing them
        // catches counts, flags or pointers that an update left stale.
        EXPECT_EQ(model()->rows(), CleanupResultsListModel::rowsFor(result.items, view->expandedCategories()));
        log.clear();
        // The last item belongs to the cache, which stays expanded as the last category. Its row
        // is therefore the last one whatever is open above, with its header directly before it. A
        // stale row number after the move would show up here.
        RowListDriver::click(list(), rowOf(result.items.last()));
        const int cacheRow = model()->rowCount() - 1;
        // The header and its only item are neighbours, so they are reported as one range.
        EXPECT_EQ(log.entries, (Entries{{Kind::changed, cacheRow - 1, cacheRow}})) << "the cache's header and item";
        EXPECT_EQ(model()->rows(), CleanupResultsListModel::rowsFor(result.items, view->expandedCategories()));
    }
}

TEST_F(CleanupRowsTest, HeaderCheckboxSelectsAndTheRestOfTheHeaderExpands)
{
    show({CleanupTestItem{.name = "a", .logicalSize = 1}.make()});
    RowListDriver::click(list(), RowListDriver::headerTitled(list(), "Old Downloads"), RowListView::Part::checkbox);
    EXPECT_EQ(categoryToggles, 1);
    // The category is open from the start, so it has to be open still after the click on its
    // checkbox.
    EXPECT_TRUE(view->expandedCategories().contains(CleanCategory::oldDownloads)) << "the checkbox does not expand";
    EXPECT_EQ(data(0, RowRoles::pressHint).toString(), "Collapse");
    EXPECT_EQ(model()->rowCount(), 2);

    RowListDriver::click(list(), RowListDriver::headerTitled(list(), "Old Downloads"));
    EXPECT_FALSE(view->expandedCategories().contains(CleanCategory::oldDownloads));
    EXPECT_EQ(model()->rowCount(), 1) << "the items leave the list";
    // Fetched once and asked again after the key presses below, so the interface has to report the
    // row's present state and not the state it had when it was made.
    QAccessibleInterface* header =
        RowListDriver::rowInterface(list(), RowListDriver::headerTitled(list(), "Old Downloads"));
    // The header reads its title line and size, then its rule; its hint says
    // what a press does.
    EXPECT_EQ(header->text(QAccessible::Name), "Old Downloads · 1 download, 1 byte");
    EXPECT_EQ(header->text(QAccessible::Description), "Downloads untouched for 30+ days.");
    EXPECT_EQ(header->text(QAccessible::Help), "Expand");
    EXPECT_EQ(header->actionInterface()->localizedActionDescription(QAccessibleActionInterface::pressAction()),
              "Expand");
    EXPECT_TRUE(header->state().collapsed);
    EXPECT_TRUE(header->state().expandable);

    // The keys: Right expands, Left collapses; Space toggles the checkbox.
    list()->setFocus(Qt::TabFocusReason);
    // The keys act on the current row, so the list needs both the focus and a current index before
    // they are sent.
    list()->setCurrentIndex(model()->index(0));
    sendKey(list(), Qt::Key_Right);
    EXPECT_EQ(model()->rowCount(), 2);
    EXPECT_TRUE(header->state().expanded);
    sendKey(list(), Qt::Key_Left);
    EXPECT_EQ(model()->rowCount(), 1);
    sendKey(list(), Qt::Key_Space);
    // The click on the checkbox at the start was the first toggle; Right and Left must not have
    // added any.
    EXPECT_EQ(categoryToggles, 2);
    // Press on the header expands and collapses, Toggle selects.
    header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(model()->rowCount(), 2);
    header->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(categoryToggles, 3);
}

TEST_F(CleanupRowsTest, EveryItemIsInTheListAndTheAccessibleTree)
{
    QList<CleanItem> items;
    // Enough rows to run far beyond the 900 pixel window, so a list that kept only its visible
    // rows would fail.
    for (int i = 0; i < 2000; ++i)
        items.append(CleanupTestItem{.name = QString("item-%1").arg(i), .logicalSize = 1000 + i}.make());
    show(items);
    // One header and 2000 items.
    ASSERT_EQ(model()->rowCount(), 2001);
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(list());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->role(), QAccessible::Tree);
    EXPECT_EQ(tree->text(QAccessible::Name), "What was found");
    // The accessible tree is flat although its role is Tree: child n is row n, headers included,
    // so child 2000 is the last item.
    ASSERT_EQ(tree->childCount(), 2001);
    EXPECT_TRUE(tree->child(2000)->text(QAccessible::Name).startsWith("item-1999, "));
    // Only the header and the 1999 items before it lie above the last row, with no gaps inside a
    // category.
    EXPECT_EQ(list()->rowRect(2000).top(),
              CleanupResultRowDelegate::headerHeight() + 1999 * CleanupResultRowDelegate::itemHeight());
    // The list is as tall as its rows (the screen's column scrolls it).
    EXPECT_EQ(list()->sizeHint().height(), list()->rowRect(2000).bottom() + 1);
}

TEST_F(CleanupRowsTest, ExpandingAndCollapsingMoveWhileTheListAlreadyHoldsTheNewRows)
{
    QList<CleanItem> items;
    for (int i = 0; i < 3; ++i)
        items.append(CleanupTestItem{.name = QString("d%1").arg(i), .logicalSize = 100}.make());
    for (int i = 0; i < 2; ++i)
        items.append(
            CleanupTestItem{.name = QString("c%1").arg(i), .category = CleanCategory::safeCache, .logicalSize = 10}
                .make());
    // Seven rows: the downloads header with three items, then the cache header with two.
    show(items);
    const int open = list()->sizeHint().height();
    const int header = CleanupResultRowDelegate::headerHeight();
    // Collapsing takes away the three item rows and also the space below them, which a category
    // has only while its items show.
    const int closed = open - 3 * CleanupResultRowDelegate::itemHeight() - CleanupResultRowDelegate::spaceAfterCategory;
    // A plain QModelIndex does not follow moving rows. This one can be kept because rows are only
    // inserted and removed below row 0.
    const QModelIndex downloads = model()->index(0);
    // Every y of the list falls in the row it names, or in no row.
    const auto placesAgree = [&] {
        for (int y = 0; y < list()->sizeHint().height(); ++y) {
            const int row = list()->rowAt(y);
            // A negative row means that no row lies at this y, which is allowed during a move. The
            // x of 10 is just some point inside a row.
            if (row >= 0 && !list()->rowRect(row).contains(10, y))
                return false;
        }
        return true;
    };
    QList<int> heights;
    // Used as the stop condition, so it runs at the steps of the animation: it records the height,
    // checks that rowAt() and rowRect() agree in that intermediate state, and ends the stepping
    // once the list is still.
    const auto settled = [&] {
        heights << list()->sizeHint().height();
        EXPECT_TRUE(placesAgree()) << "at height " << heights.last();
        return !list()->isMoving();
    };

    KVMotion::setAnimationsEnabled(true);
    // Set up before the category is collapsed, so the animation that starts there is advanced by
    // the test's steps and not by real time.
    SteppedAnimationDriver driver;
    view->setCategoryExpanded(CleanCategory::oldDownloads, false);
    // The model and the accessible tree change at once; the picture follows.
    EXPECT_EQ(model()->rowCount(), 4);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(list())->childCount(), 4);
    EXPECT_TRUE(list()->isMoving());
    EXPECT_EQ(list()->sizeHint().height(), open) << "the items' place closes from its full height";
    // This point lies ten pixels below the header, where the first item was. That row has left the
    // model, so a click there must not reach another one.
    EXPECT_EQ(list()->rowAt(header + 10), -1) << "the picture of the items going takes no clicks";
    EXPECT_EQ(list()->expansion(downloads), 1.0) << "the chevron starts turning from down";
    ASSERT_TRUE(driver.stepUntil(settled));
    EXPECT_EQ(list()->expansion(downloads), 0.0);
    EXPECT_EQ(list()->sizeHint().height(), closed);
    EXPECT_TRUE(std::any_of(heights.begin(), heights.end(), [&](int h) { return h > closed && h < open; }))
        << "it closed through the heights between";
    // The height may not overshoot either end, which would make the content below the list jump.
    EXPECT_TRUE(std::all_of(heights.begin(), heights.end(), [&](int h) { return h >= closed && h <= open; }));

    // Without this the heights recorded while closing would satisfy the check for the opening
    // below.
    heights.clear();
    view->setCategoryExpanded(CleanCategory::oldDownloads, true);
    EXPECT_EQ(model()->rowCount(), 7);
    EXPECT_EQ(list()->sizeHint().height(), closed) << "the items grow in from nothing";
    EXPECT_LT(list()->rowOpacity(1), 1.0) << "and fade in";
    // The row is already in the model but takes up no height yet.
    EXPECT_EQ(list()->rowRect(1).height(), 0);
    ASSERT_TRUE(driver.stepUntil(settled));
    EXPECT_EQ(list()->sizeHint().height(), open);
    EXPECT_EQ(list()->rowOpacity(1), 1.0);
    EXPECT_EQ(list()->expansion(downloads), 1.0);
    EXPECT_TRUE(std::any_of(heights.begin(), heights.end(), [&](int h) { return h > closed && h < open; }));

    // With animations off (reduced motion), nothing moves.
    KVMotion::setAnimationsEnabled(false);
    // No stepping follows this call, so the list must reach its final height and chevron position
    // before it returns.
    view->setCategoryExpanded(CleanCategory::oldDownloads, false);
    EXPECT_FALSE(list()->isMoving());
    EXPECT_EQ(list()->sizeHint().height(), closed);
    EXPECT_EQ(list()->expansion(downloads), 0.0);
}

// "Tick all" of a category whose items lie between another's in scan order:
// its header and every item row are told once, in one run in row order, and
// the change names what changed without the rows' size (the list measures
// nothing again). Collapsed, the category's ticks still follow.
TEST_F(CleanupRowsTest, TickingAllOfACategoryTellsItsRowsOnceInOrder)
{
    const auto make = [](const char* name, CleanCategory category) {
        return CleanupTestItem{.name = name, .category = category, .logicalSize = 100}.make();
    };
    // Rows: 0 installers, 1-2 its items, 3 downloads, 4-6 its items.
    show({make("d1", CleanCategory::oldDownloads), make("i1", CleanCategory::oldInstallers),
          make("d2", CleanCategory::oldDownloads), make("i2", CleanCategory::oldInstallers),
          make("d3", CleanCategory::oldDownloads)});
    using Kind = ModelSignalLog::Kind;
    using Entries = QList<ModelSignalLog::Entry>;
    // Collects the roles named by each dataChanged signal, which are checked apart from the rows
    // in the log.
    QList<QList<int>> roles;
    QObject::connect(model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex&, const QModelIndex&, const QList<int>& named) { roles.append(named); });

    ModelSignalLog log(model());
    // Nothing is selected yet, so the fixture's handler selects the whole category and makes a
    // single setInputs call.
    emit view->toggleCategoryRequested(CleanCategory::oldDownloads);
    // The header and its three items lie next to each other, so one range from 3 to 6 covers them.
    EXPECT_EQ(log.entries, (Entries{{Kind::changed, 3, 6}}));
    ASSERT_EQ(roles.size(), 1);
    // In Qt an empty role list means that any role may have changed, the size hint included. The
    // check below proves something only if the list is not empty.
    EXPECT_FALSE(roles.at(0).isEmpty());
    EXPECT_FALSE(roles.at(0).contains(Qt::SizeHintRole));
    for (int row = 3; row <= 6; ++row)
        EXPECT_EQ(data(row, Qt::CheckStateRole).toInt(), int(Qt::Checked)) << row;
    EXPECT_EQ(data(0, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    view->setCategoryExpanded(CleanCategory::oldDownloads, false);
    // Drops the removal and header change caused by collapsing, so the next comparison sees the
    // toggle alone.
    log.clear();
    // All three are ticked by now, so this request clears them. Their rows are hidden, and no
    // change may be reported for rows that do not exist.
    emit view->toggleCategoryRequested(CleanCategory::oldDownloads);
    EXPECT_EQ(log.entries, (Entries{{Kind::changed, 3, 3}})) << "the header alone while its items are hidden";
    EXPECT_EQ(data(3, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    view->setCategoryExpanded(CleanCategory::oldDownloads, true);
    EXPECT_EQ(model()->rows(), CleanupResultsListModel::rowsFor(result.items, view->expandedCategories()))
        << "the items come back unticked";
}

// A list made beforehand for the items (by a scan's worker, from a copy of
// them) is taken as it is; one made for other figures is not.
TEST_F(CleanupRowsTest, AListMadeBeforehandForTheItemsIsTakenAsItIs)
{
    const QList<CleanItem> items{
        CleanupTestItem{.name = "a", .category = CleanCategory::safeCache, .logicalSize = 1000}.make(),
        CleanupTestItem{.name = "b", .category = CleanCategory::oldInstallers, .isSelected = true}.make(),
        CleanupTestItem{.name = "c", .category = CleanCategory::safeCache, .logicalSize = 3000}.make(),
    };
    result = ScanResult{items, 1.0, {}};
    // Gives the result its own storage. Copying a QList shares its data, so until now both lists
    // had the same item addresses and the pointer checks below could not tell which one the rows
    // use.
    result.items.detach();
    // The figures are worked out once from the items and then passed on, both for choosing the
    // categories that start open and for making the content.
    const SelectionSummary figures = SelectionSummary::of(items);
    const QSet<CleanCategory> opening = CleanupListContent::opening(figures);
    EXPECT_EQ(opening, (QSet<CleanCategory>{CleanCategory::safeCache, CleanCategory::oldInstallers}));

    view = std::make_unique<CleanupResultsView>(result, figures, CleanupListContent::of(items, figures, opening), false,
                                                actions, home);
    EXPECT_EQ(model()->rows(), CleanupResultsListModel::rowsFor(result.items, opening));
    const int cRow = rowOf(items.at(2));
    // An address in items and not in result.items, which shows that the prepared content was taken
    // over and not built again.
    EXPECT_EQ(model()->rowAt(cRow).item, &items.at(2)) << "the rows point into the list it was made from";

    // Made for the first two items only: the view makes its own.
    const QList<CleanItem> fewer = items.mid(0, 2);
    const SelectionSummary fewerFigures = SelectionSummary::of(fewer);
    // The view gets the figures of the full result but content made for two items. It has to
    // notice the mismatch and build its own rows, or item c would be missing from the list.
    view = std::make_unique<CleanupResultsView>(
        result, figures, CleanupListContent::of(fewer, fewerFigures, CleanupListContent::opening(fewerFigures)), false,
        actions, home);
    EXPECT_EQ(model()->rows(), CleanupResultsListModel::rowsFor(result.items, opening));
    // The rows now point into the result's own list, which tells this case from the one where the
    // prepared content was used.
    EXPECT_EQ(model()->rowAt(rowOf(items.at(2))).item, &std::as_const(result.items).at(2));
}
