#pragma once

#include "screens/cleanup/CleanupListContent.h"
#include "screens/cleanup/CleanupListRow.h"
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
// the items. A tick changes no row's height: its changes name their roles,
// which leave out Qt::SizeHintRole.
class CleanupResultsListModel : public KeyedRowsModel<CleanupListRow, QUuid> {
public:
    enum : int { sizeTextRole = RowRoles::firstOwn, detailRole };

    explicit CleanupResultsListModel(std::optional<FilePath> home, QObject* parent = nullptr);

    void setInputs(const QList<CleanItem>& items, const QSet<CleanCategory>& expanded);
    // The same with the selection figures of `items` the caller keeps.
    void setInputs(const QList<CleanItem>& items, const QSet<CleanCategory>& expanded, const SelectionSummary& figures);
    // The content made for the items (on another thread, say), taken as it is.
    void setInputs(CleanupListContent content);
    // The same items with other categories expanded.
    void setExpanded(const QSet<CleanCategory>& expanded);

    // The rows of a list of items (pure: what setInputs shows); they point
    // into `items`, which must outlive them.
    static QList<CleanupListRow> rowsFor(const QList<CleanItem>& items, const QSet<CleanCategory>& expanded);

    // What a change of ticks reports as changed on its rows.
    static QList<int> tickRoles();

protected:
    QVariant rowData(const CleanupListRow& row, int role) const override;

private:
    // Takes the ticks of `items` (the same items as the content's, in order)
    // row by row.
    void takeTicks(const QList<CleanItem>& items);
    // Shows `content` in place of the rows shown.
    void take(CleanupListContent content);
    // Shows or hides the item rows of `category` under its header.
    void expand(CleanCategory category, bool shows);
    // Points the item rows at the content's items.
    void pointRowsAtItems();

    std::optional<FilePath> home;
    // What is shown: the caller's items, shared and never changed (their own
    // ticks may be out of date: the content's ticks are shown), the headers'
    // figures, the expanded categories and where each row stands. Its rows
    // are the model's own (content.rows stays empty).
    CleanupListContent content;
};
