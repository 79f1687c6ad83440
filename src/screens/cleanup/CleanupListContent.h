#pragma once

#include "screens/cleanup/CleanupListRow.h"

#include "engine/models/CleanCategory.h"
#include "engine/models/CleanItem.h"
#include "engine/models/SelectionSummary.h"

#include <QList>
#include <QSet>

#include <array>
#include <vector>

// What the list of cleanup results shows for a list of items: its rows (for
// every category with items, in category order, its header and, while the
// category is expanded, its items in scan order), each item's tick, and where
// each item and each header stands among the rows.
//
// Plain values, made in one pass over the items on any thread: a scan's
// worker makes the list its findings first show in, so the window takes it
// whole instead of going over every item.
struct CleanupListContent {
    // The positions in `items` of each category's items, in scan order.
    using Groups = std::array<std::vector<qsizetype>, CleanCategory::caseCount>;

    // The items, shared with the list they were made from (never changed:
    // the item rows point into them).
    QList<CleanItem> items;
    // The figures of `items`, which the headers show.
    SelectionSummary figures;
    QSet<CleanCategory> expanded;
    Groups groups;
    // Each item's tick, by its position.
    std::vector<bool> ticks;
    QList<CleanupListRow> rows;
    // The row of each item (-1 while its category is collapsed), and of each
    // category's header (-1 without items).
    std::vector<int> itemRows;
    std::array<int, CleanCategory::caseCount> headerRows{};

    // The content of `items` with the categories `expanded` open; `figures`
    // count `items`.
    static CleanupListContent of(const QList<CleanItem>& items, const SelectionSummary& figures,
                                 const QSet<CleanCategory>& expanded);
    // The categories a new list of results opens with: every one with items.
    static QSet<CleanCategory> opening(const SelectionSummary& figures);

    // Whether this fits a list of `count` items counted as `counted`, with
    // the categories `open` expanded (for a caller that knows the items are
    // the same, or an untouched copy of them).
    bool isFor(qsizetype count, const QSet<CleanCategory>& open, const SelectionSummary& counted) const;

    // The header of `category` as the figures give it (neither expanded nor
    // under another category).
    static CleanupListRow headerRow(CleanCategory category, const SelectionSummary& figures);
    // The rows of the items of `category`, appended to `to`.
    void appendItemRows(QList<CleanupListRow>& to, CleanCategory category) const;
    // Works out itemRows and headerRows from the groups and `expanded`.
    void place();
};
