/*
 * Checks that selection figures updated change by change equal those counted from the whole list.
 * Kept holds a list of items with a summary beside it and passes each change to both, so that the
 * running summary can be compared with SelectionSummary::of() for the current items. Further tests
 * compare the figures with ScanResult's own sums and drive them past the range of qint64.
 */
#include "engine/models/SelectionSummary.h"

#include "TestItems.h"
#include "engine/models/ScanResult.h"

#include <gtest/gtest.h>
#include <functional>
#include <limits>

namespace {

// The result's items after each step, and the summary kept step by step
// beside them; after every step it must equal a full count.
struct Kept {
    QList<CleanItem> items;
    SelectionSummary summary;

    void toggle(qsizetype index)
    {
        // The summary hears of the change first, while the item still has its old selection. In
        // the other order the second argument would be taken from the flipped item and give the
        // old value.
        summary.selectionChanged(items[index], !items[index].isSelected());
        items[index].setSelected(!items[index].isSelected());
    }
    void setCategory(CleanCategory category, bool selected)
    {
        for (CleanItem& item : items) {
            if (item.category() == category) {
                // Items that already have the wanted selection are passed on as well, so a call
                // that changes nothing must leave the figures as they are; switching a category on
                // twice in a row relies on this.
                summary.selectionChanged(item, selected);
                item.setSelected(selected);
            }
        }
    }
    void removeAt(qsizetype index)
    {
        // Must come before removeAt: afterwards the index belongs to the next item, or to none.
        summary.remove(items[index]);
        items.removeAt(index);
    }
    void append(const CleanItem& item)
    {
        summary.add(item);
        items.append(item);
    }
};

CleanItem made(CleanCategory category, qint64 size, bool selected, std::optional<qint64> allocated = std::nullopt)
{
    TestItem item;
    item.category = category;
    item.logicalSize = size;
    item.allocatedSize = allocated;
    item.isSelected = selected;
    return item.make();
}

} // namespace

TEST(SelectionSummary, KeptFiguresEqualAFullCountAfterEveryStep)
{
    using Step = std::function<void(Kept&)>;
    const QList<CleanItem> start = {
        made(CleanCategory::oldDownloads, 10, true),      made(CleanCategory::oldDownloads, 20, false),
        made(CleanCategory::heavyFiles, 300, true, 4096), made(CleanCategory::safeCache, 0, true),
        made(CleanCategory::oldInstallers, 7, false, 0), // allocated 0: the logical size counts
    };
    const struct {
        const char* name;
        // The steps of a case run on the same list, so an index means the place left by the
        // earlier steps: in the exclusions case removeAt(2) drops the heavy file, removeAt(1) the
        // unselected download, and the last removeAt(0) the download just toggled off.
        std::vector<Step> steps;
    } cases[] = {
        {"toggles there and back",
         {[](Kept& k) { k.toggle(0); }, [](Kept& k) { k.toggle(1); }, [](Kept& k) { k.toggle(0); },
          [](Kept& k) { k.toggle(1); }}},
        {"a category off and on",
         {[](Kept& k) { k.setCategory(CleanCategory::oldDownloads, false); },
          [](Kept& k) { k.setCategory(CleanCategory::oldDownloads, true); },
          [](Kept& k) { k.setCategory(CleanCategory::oldDownloads, true); }}},
        {"exclusions of selected and unselected",
         {[](Kept& k) { k.removeAt(2); }, [](Kept& k) { k.removeAt(1); }, [](Kept& k) { k.toggle(0); },
          [](Kept& k) { k.removeAt(0); }}},
        {"everything removed, then one found",
         {[](Kept& k) {
              // The whole loop is one step, so the figures are compared once the list is empty.
              while (!k.items.isEmpty())
                  k.removeAt(0);
          },
          [](Kept& k) { k.append(made(CleanCategory::safeCache, 5, true)); }}},
        {"a zero-byte item toggled", {[](Kept& k) { k.toggle(3); }, [](Kept& k) { k.toggle(3); }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kept kept{start, SelectionSummary::of(start)};
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i](kept);
            EXPECT_EQ(kept.summary, SelectionSummary::of(kept.items)) << "after step " << i;
        }
    }
}

TEST(SelectionSummary, FiguresReadLikeTheResultsOwnSums)
{
    ScanResult result;
    result.items = {made(CleanCategory::oldDownloads, 10, true), made(CleanCategory::oldDownloads, 20, false),
                    made(CleanCategory::heavyFiles, 300, true, 4096)};
    const SelectionSummary summary = SelectionSummary::of(result.items);
    EXPECT_EQ(summary.itemCount(), 3);
    EXPECT_EQ(summary.selectedCount(), 2);
    EXPECT_EQ(summary.totalBytes(), result.totalBytes());
    EXPECT_EQ(summary.selectedBytes(), result.selectedBytes());
    EXPECT_EQ(summary.activeCategoryCount(), result.activeCategories().size());
    // Takes in categories without items, where both sides have to agree as well.
    for (CleanCategory category : CleanCategory::allCases()) {
        SCOPED_TRACE(category.rawValue().toStdString());
        EXPECT_EQ(summary.totalBytes(category), result.totalBytes(category));
        EXPECT_EQ(summary.selectedBytes(category), result.selectedBytes(category));
        EXPECT_EQ(summary.isCategoryFullySelected(category), result.isCategoryFullySelected(category));
        EXPECT_EQ(summary.isCategoryPartiallySelected(category), result.isCategoryPartiallySelected(category));
    }
}

TEST(SelectionSummary, SumsPastTheRangeHoldAtItsEndAndComeBack)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    const CleanItem huge = made(CleanCategory::heavyFiles, most, true);
    const CleanItem more = made(CleanCategory::heavyFiles, most, true);
    SelectionSummary summary = SelectionSummary::of({huge, more});
    EXPECT_EQ(summary.totalBytes(), most);
    EXPECT_EQ(summary.selectedBytes(), most);
    // Exact underneath: taking one away gives the other back, not max − max.
    summary.remove(huge);
    EXPECT_EQ(summary.selectedBytes(), most);
    // Tells the summary alone; the item itself stays selected. Its bytes leave the selected sum
    // but not the total, since the item is still counted.
    summary.selectionChanged(more, false);
    EXPECT_EQ(summary.selectedBytes(), 0);
    EXPECT_EQ(summary.totalBytes(), most);
}
