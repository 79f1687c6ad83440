#include "CleanupTestItems.h"
#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "EventLoop.h"

#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVNumericText.h"
#include "engine/util/DateHelpers.h"
#include "screens/cleanup/CleanupCategoryRow.h"
#include "screens/cleanup/CleanupItemList.h"
#include "screens/cleanup/CleanupItemRow.h"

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
using State = NativeCheckbox::State;

namespace {
const FilePath home("/home/ann");
} // namespace

TEST(CleanupRowRulesTest, CategoryTitleCountsAllItemsWithTheRightNoun)
{
    EXPECT_EQ(CleanupCategoryRow::titleLine(CleanCategory::heavyFiles, 1), "Heavy Files · 1 file");
    EXPECT_EQ(CleanupCategoryRow::titleLine(CleanCategory::heavyFiles, 2), "Heavy Files · 2 files");
    EXPECT_EQ(CleanupCategoryRow::titleLine(CleanCategory::safeCache, 5), "Safe Cache · 5 cache folders");
    EXPECT_EQ(CleanupCategoryRow::titleLine(CleanCategory::oldDownloads, 3), "Old Downloads · 3 downloads");
    EXPECT_EQ(CleanupCategoryRow::titleLine(CleanCategory::oldInstallers, 1), "Old Installers · 1 installer");
}

TEST(CleanupRowRulesTest, CategoryCheckboxState)
{
    struct Case {
        qsizetype selected;
        qsizetype count;
        State state;
    };
    const Case cases[] = {{0, 0, State::off}, {0, 3, State::off}, {1, 1, State::on},
                          {3, 3, State::on},  {1, 3, State::mixed}, {2, 3, State::mixed}};
    for (const Case& c : cases)
        EXPECT_EQ(CleanupCategoryRow::checkboxState(c.selected, c.count), c.state) << c.selected << "/" << c.count;
}

TEST(CleanupRowRulesTest, CategorySizeIsTheSelectionsOrElseEverythings)
{
    EXPECT_EQ(CleanupCategoryRow::sizeText(0, 0, 3000), "3 KB");
    EXPECT_EQ(CleanupCategoryRow::sizeText(1, 1000, 3000), "1 KB");
    EXPECT_EQ(CleanupCategoryRow::sizeText(0, 0, 0), "0 B");
    EXPECT_EQ(CleanupCategoryRow::sizeColor(0), KVColor::textSecondary);
    EXPECT_EQ(CleanupCategoryRow::sizeColor(1), KVColor::safe);
}

TEST(CleanupRowRulesTest, DetailLineJoinsFolderDateAndReason)
{
    const QDateTime modified(QDate(2025, 3, 4), QTime(12, 0), QTimeZone("Europe/Berlin"));
    CleanupTestItem item{.name = "setup.dmg", .modifiedAt = modified, .reason = "Not opened in 45 days",
                         .folder = "/home/ann/Downloads"};
    EXPECT_EQ(CleanupItemRow::detailLine(item.make(), home),
              "~/Downloads · Modified " + DateHelpers::abbreviatedDate(modified) + " · Not opened in 45 days");
    EXPECT_EQ(DateHelpers::abbreviatedDate(modified, QLocale(QLocale::English, QLocale::UnitedStates)),
              "Mar 4, 2025");

    item.modifiedAt.reset();
    EXPECT_EQ(CleanupItemRow::detailLine(item.make(), home), "~/Downloads · Not opened in 45 days");
    item.folder = "/srv/shared";
    EXPECT_EQ(CleanupItemRow::detailLine(item.make(), home), "/srv/shared · Not opened in 45 days");
}

class CleanupRowsTest : public DesignTest {
protected:
    // The row of an item on screen, once its list has made it.
    static CleanupItemRow* shownRow(const CleanupCategoryRow& category, const QUuid& id)
    {
        EventLoop::spinUntil([&] { return category.itemRow(id) != nullptr; });
        return category.itemRow(id);
    }

    DesktopActionsRecorder desktop;
    DesktopActions actions = desktop.actions();
};

TEST_F(CleanupRowsTest, ItemRowShowsSizeAndSelection)
{
    CleanupItemRow row(CleanupTestItem{.name = "a.zip", .logicalSize = 5000, .allocatedSize = 0}.make(), actions);
    EXPECT_EQ(row.sizeLabel()->text(), "5 KB") << "an allocated size of 0 falls back to the logical size";
    EXPECT_EQ(row.checkbox()->state(), State::off);
    EXPECT_FALSE(row.isSelected());

    CleanupTestItem selected{.name = "a.zip", .logicalSize = 5000, .allocatedSize = 8192, .isSelected = true};
    row.setItem(selected.make());
    EXPECT_EQ(row.checkbox()->state(), State::on);
    EXPECT_TRUE(row.isSelected());
    EXPECT_EQ(row.sizeLabel()->text(), "8 KB");
    EXPECT_EQ(row.sizeLabel()->palette().color(QPalette::WindowText), KVColor::safe);

    CleanupItemRow empty(CleanupTestItem{.name = "b"}.make(), actions);
    EXPECT_EQ(empty.sizeLabel()->text(), "0 B");
}

TEST_F(CleanupRowsTest, ItemRowClickTogglesAndDoubleClickOpensWithoutToggling)
{
    const CleanItem item = CleanupTestItem{.name = "a.zip", .logicalSize = 10}.make();
    CleanupItemRow row(item, actions);
    int toggles = 0;
    row.onToggle = [&] { ++toggles; };
    render(&row, QSize(600, 48));

    click(&row);
    EXPECT_EQ(toggles, 1);
    click(row.checkbox());
    EXPECT_EQ(toggles, 2) << "the checkbox toggles once, through itself";

    toggles = 0;
    doubleClick(&row);
    EXPECT_EQ(toggles % 2, 0) << "a double click leaves the selection as it was";
    EXPECT_EQ(desktop.opened, QList<FilePath>{item.url()});
}

TEST_F(CleanupRowsTest, ItemRowMenuActsOnTheItemItWasOpenedFor)
{
    const CleanItem item = CleanupTestItem{.name = "a.zip", .logicalSize = 10, .folder = "/home/ann/Downloads"}.make();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* row = new CleanupItemRow(item, actions);
    layout->addWidget(row);
    QList<CleanItem> excluded;
    row->onExclude = [&](const CleanItem& it) { excluded.append(it); };
    render(&window, QSize(600, 60));

    QMenu* menu = row->popUpContextMenu(row->mapToGlobal(QPoint(10, 10)));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuTitles(menu), (QStringList{"Open", "Show in Folder", "Copy Path", "-", "Exclude from Cleanup"}));

    // The row goes (the list changed) while the menu is open.
    delete row;
    menu->actions().at(0)->trigger();
    menu->actions().at(1)->trigger();
    menu->actions().at(2)->trigger();
    menu->actions().at(4)->trigger();
    EXPECT_EQ(desktop.opened, QList<FilePath>{item.url()});
    EXPECT_EQ(desktop.revealed, QList<QList<FilePath>>{{item.url()}});
    EXPECT_EQ(desktop.copied, QList<FilePath>{FilePath("/home/ann/Downloads/a.zip")}) << "the full path";
    ASSERT_EQ(excluded.size(), 1);
    EXPECT_EQ(excluded.at(0), item);
    menu->close();
}

TEST_F(CleanupRowsTest, ItemRowTooltipIsTheFullPathAndTheAccessibleElementReadsNameSizeAndDetail)
{
    const CleanItem item = CleanupTestItem{.name = "<b>a.zip</b>", .logicalSize = 2000, .isSelected = true,
                                           .folder = "/home/ann/Downloads"}
                               .make();
    CleanupItemRow row(item, actions);
    render(&row, QSize(600, 48));
    EXPECT_TRUE(row.toolTip().contains("/home/ann/Downloads/&lt;b&gt;a.zip&lt;/b&gt;")) << row.toolTip();

    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name),
              "<b>a.zip</b>, 2 KB, " + CleanupItemRow::detailLine(item));
    EXPECT_TRUE(element->state().selected);
    ASSERT_NE(element->actionInterface(), nullptr);
    EXPECT_TRUE(element->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

TEST_F(CleanupRowsTest, CategoryRowHeaderFollowsTheSelection)
{
    QList<CleanItem> items{
        CleanupTestItem{.name = "a", .category = CleanCategory::oldDownloads, .logicalSize = 1000}.make(),
        CleanupTestItem{.name = "b", .category = CleanCategory::oldDownloads, .logicalSize = 2000}.make(),
        CleanupTestItem{.name = "c", .category = CleanCategory::oldDownloads, .logicalSize = 3000}.make(),
    };
    CleanupCategoryRow row(CleanCategory::oldDownloads, items, true, actions);
    EXPECT_EQ(row.titleLabel()->text(), "Old Downloads · 3 downloads");
    EXPECT_EQ(row.checkbox()->state(), State::off);
    EXPECT_EQ(row.sizeLabel()->text(), "6 KB");

    items[1].setSelected(true);
    row.setItems(items);
    EXPECT_EQ(row.checkbox()->state(), State::mixed);
    EXPECT_EQ(row.sizeLabel()->text(), "2 KB");
    for (CleanItem& item : items)
        item.setSelected(true);
    row.setItems(items);
    EXPECT_EQ(row.checkbox()->state(), State::on);
    EXPECT_EQ(row.sizeLabel()->text(), "6 KB");
    EXPECT_EQ(row.titleLabel()->text(), "Old Downloads · 3 downloads") << "the title counts every item";
}

TEST_F(CleanupRowsTest, CategoryRowUpdatesItsItemRowsInPlace)
{
    QList<CleanItem> items;
    for (int i = 0; i < 4; ++i)
        items.append(CleanupTestItem{.name = QString::number(i), .logicalSize = 100}.make());
    CleanupCategoryRow row(CleanCategory::oldDownloads, items, true, actions);
    render(&row, QSize(700, 300));
    CleanupItemRow* first = shownRow(row, items.at(0).id());
    CleanupItemRow* third = shownRow(row, items.at(2).id());
    ASSERT_NE(first, nullptr);

    items[2].setSelected(true);
    row.setItems(items);
    EXPECT_EQ(row.itemRow(items.at(2).id()), third) << "a toggle keeps the row";
    EXPECT_EQ(third->checkbox()->state(), State::on);

    items.removeAt(1);
    row.setItems(items);
    EXPECT_EQ(row.itemRowCount(), 3);
    EXPECT_EQ(row.itemRow(items.at(0).id()), first) << "an exclusion keeps the other rows";
    EXPECT_EQ(row.itemRow(items.at(1).id()), third);
    EXPECT_EQ(row.titleLabel()->text(), "Old Downloads · 3 downloads");
}

TEST_F(CleanupRowsTest, CategoryRowCallbacksAndExpansion)
{
    const QList<CleanItem> items{CleanupTestItem{.name = "a", .logicalSize = 1}.make()};
    CleanupCategoryRow row(CleanCategory::oldDownloads, items, true, actions);
    int categoryToggles = 0;
    QList<QUuid> itemToggles;
    QList<bool> expansions;
    row.onToggleCategory = [&] { ++categoryToggles; };
    row.onToggleItem = [&](const QUuid& id) { itemToggles.append(id); };
    row.onExpandedChange = [&](bool expand) {
        expansions.append(expand);
        row.setExpanded(expand);
    };
    render(&row, QSize(700, 120));

    click(row.checkbox());
    EXPECT_EQ(categoryToggles, 1);
    EXPECT_TRUE(expansions.isEmpty()) << "the checkbox does not expand";
    CleanupItemRow* item = shownRow(row, items.at(0).id());
    ASSERT_NE(item, nullptr);
    click(item);
    EXPECT_EQ(itemToggles, QList<QUuid>{items.at(0).id()});

    EXPECT_EQ(row.expandButton()->accessibleDescription(), "Collapse");
    click(row.expandButton());
    EXPECT_EQ(expansions, QList<bool>{false});
    EXPECT_FALSE(row.itemsColumn()->isVisible());
    EXPECT_EQ(row.expandButton()->accessibleDescription(), "Expand");
    click(row.expandButton());
    EXPECT_TRUE(row.itemsColumn()->isVisible());
}

TEST_F(CleanupRowsTest, ManyItemsGetRowsOnlyNearTheScreen)
{
    QList<CleanItem> items;
    for (int i = 0; i < 2000; ++i)
        items.append(CleanupTestItem{.name = QStringLiteral("file-%1").arg(i), .logicalSize = 100}.make());
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* row = new CleanupCategoryRow(CleanCategory::oldDownloads, items, true, actions);
    area.setWidget(row);
    render(&area, QSize(700, 400));
    ASSERT_NE(shownRow(*row, items.at(0).id()), nullptr);
    const qsizetype made = row->itemRowCount();
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 100);
    EXPECT_EQ(row->itemRow(items.at(1999).id()), nullptr);

    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    CleanupItemRow* last = row->itemRow(items.at(1999).id());
    ASSERT_NE(last, nullptr) << "scrolling makes the rows that come on screen";
    EXPECT_EQ(last->item(), items.at(1999));
    EXPECT_EQ(last->y(), 1999 * CleanupItemList::rowHeight());

    // A toggle of an item without a row yet shows once its row is made.
    items[1000].setSelected(true);
    row->setItems(items);
    EXPECT_EQ(row->itemsColumn()->makeRow(items.at(1000).id())->checkbox()->state(), State::on);
    // An exclusion moves the rows below it up.
    items.removeAt(0);
    row->setItems(items);
    EXPECT_EQ(row->itemRow(items.at(1998).id()), last);
    EXPECT_EQ(last->y(), 1998 * CleanupItemList::rowHeight());
}
