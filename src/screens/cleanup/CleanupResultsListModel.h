#pragma once

#include "screens/common/KeyedRowsModel.h"
#include "screens/common/RowRoles.h"

#include "engine/models/CleanCategory.h"
#include "engine/models/CleanItem.h"
#include "engine/models/SelectionSummary.h"

#include <QSet>
#include <QUuid>

#include <array>
#include <optional>
#include <vector>

// One row of the cleanup results: a category's header (its counts and sums,
// whether it is expanded) or one found item of an expanded category.
struct CleanupListRow {
    CleanCategory category = CleanCategory::oldInstallers;
    // The item, in the list the rows were made from (the model's own copy);
    // none on a category's header. Rows are equal when their items are.
    const CleanItem* item = nullptr;
    bool selected = false;
    // A header's figures.
    qsizetype count = 0;
    qsizetype selectedCount = 0;
    qint64 selectedBytes = 0;
    qint64 totalBytes = 0;
    bool expanded = false;
    // A header under another category (a divider above it).
    bool afterAnother = false;
    // An item that ends its category's column (4 points below it).
    bool endsCategory = false;

    bool isCategory() const { return item == nullptr; }
    QUuid key() const;
    // The key of the header of `category`.
    static QUuid headerKey(CleanCategory category);
    friend bool operator==(const CleanupListRow& a, const CleanupListRow& b);
};

// The found items of a scan as one list: for every category with items, in
// category order, its header and, while the category is expanded, its items
// in scan order. Headers answer the title line (display), the title line and
// size (accessible name), the rule (accessible description), "Collapse" or
// "Expand" (what a press does), the category's tri-state checkbox and its
// expansion; items answer their name, the accessible text (name, size, detail
// line), the full path (tooltip), their tick and selected trait, and open on
// a double click. A toggle, an exclusion or an expansion reports only the
// rows it touches.
//
// The model shares the caller's items and never changes them: their ticks are
// kept apart, so the caller's next change to its own list copies it once
// (as it would anyway) and the model copies nothing. The headers' figures
// are the caller's selection figures, when it keeps them, not a count of
// the items. New items that are the same items in the same order with other
// ticks (a toggle) cost a look at each item's id and tick, and change only
// the rows of the items that changed and their headers. Expanding or
// collapsing a category inserts or removes its items' rows in one go; where
// each item stands is worked out from the categories' order, without hashing
// the items.
class CleanupResultsListModel : public KeyedRowsModel<CleanupListRow, QUuid> {
public:
    enum : int { sizeTextRole = RowRoles::firstOwn, detailRole };

    explicit CleanupResultsListModel(std::optional<FilePath> home, QObject* parent = nullptr);

    void setInputs(const QList<CleanItem>& items, const QSet<CleanCategory>& expanded);
    // The same with the selection figures of `items` the caller keeps.
    void setInputs(const QList<CleanItem>& items, const QSet<CleanCategory>& expanded,
                   const SelectionSummary& figures);
    // The same items with other categories expanded.
    void setExpanded(const QSet<CleanCategory>& expanded);

    // The rows of a list of items (pure: what setInputs shows); they point
    // into `items`, which must outlive them.
    static QList<CleanupListRow> rowsFor(const QList<CleanItem>& items, const QSet<CleanCategory>& expanded);

protected:
    QVariant rowData(const CleanupListRow& row, int role) const override;

private:
    // The positions in `items` of each category's items, in scan order.
    using Groups = std::array<std::vector<qsizetype>, CleanCategory::caseCount>;
    // Each item's tick, by its position.
    using Ticks = std::vector<bool>;
    // Where each of `items` goes and its tick, in one pass over the items
    // (`figures` count them).
    static void sortOut(const QList<CleanItem>& items, const SelectionSummary& figures, Groups& groups,
                        Ticks& ticks);
    static CleanupListRow headerRow(CleanCategory category, const SelectionSummary& figures);
    static void appendItemRows(QList<CleanupListRow>& rows, CleanCategory category,
                               const std::vector<qsizetype>& group, const QList<CleanItem>& items, const Ticks& ticks);
    static QList<CleanupListRow> rowsOf(const Groups& groups, const QList<CleanItem>& items, const Ticks& ticks,
                                        const SelectionSummary& figures, const QSet<CleanCategory>& expanded);

    // Takes the ticks of `items` (the same items as `all`, in order) row by row.
    void takeTicks(const QList<CleanItem>& items);
    void rebuild();
    // Shows or hides the item rows of `category` under its header.
    void expand(CleanCategory category, bool shows);
    // Where each item and each header stands, from `groups` and `open`.
    void placeRows();
    // Points the item rows at the items of `all`.
    void pointRowsAtItems();

    std::optional<FilePath> home;
    // The caller's items, shared and never changed (their own ticks may be
    // out of date: `ticks` holds the ticks shown).
    QList<CleanItem> all;
    Ticks ticks;
    QSet<CleanCategory> open;
    // The headers' figures.
    SelectionSummary selection;
    Groups groups;
    // The row of each item of `all` (-1 while its category is collapsed), and
    // of each category's header (-1 without items).
    std::vector<int> itemRows;
    std::array<int, CleanCategory::caseCount> headerRows{};
};
