#pragma once

#include "engine/models/CleanCategory.h"
#include "engine/models/CleanItem.h"

#include <QList>
#include <array>

// The figures of a scan result's selection, per cleanup category and in all:
// how many items there are and how many are selected, and their recoverable
// bytes. Built once from a list of items, then kept up to date one change at
// a time (each change costs the same however many items there are), so a
// toggle never goes over the whole result again. Byte figures read like the
// result's own sums: held within the qint64 range.
class SelectionSummary {
public:
    SelectionSummary() = default;
    // A full count of `items`.
    static SelectionSummary of(const QList<CleanItem>& items);

    // `item` joined, or left, the items counted.
    void add(const CleanItem& item);
    void remove(const CleanItem& item);
    // The flag of a counted item changed: `item` as it was before the change.
    void selectionChanged(const CleanItem& item, bool isSelected);

    qsizetype itemCount() const;
    qsizetype selectedCount() const;
    qint64 totalBytes() const;
    qint64 selectedBytes() const;
    qsizetype itemCount(CleanCategory category) const { return at(category).items; }
    qsizetype selectedCount(CleanCategory category) const { return at(category).selected; }
    qint64 totalBytes(CleanCategory category) const;
    qint64 selectedBytes(CleanCategory category) const;
    // The categories with at least one item.
    qsizetype activeCategoryCount() const;
    bool isCategoryFullySelected(CleanCategory category) const;
    bool isCategoryPartiallySelected(CleanCategory category) const;

    friend bool operator==(const SelectionSummary&, const SelectionSummary&) = default;

private:
    // Exact sums: past the qint64 range only when read.
    __extension__ typedef __int128 Bytes;

    struct Figures {
        qsizetype items = 0;
        qsizetype selected = 0;
        Bytes bytes = 0;
        Bytes selectedBytes = 0;
        friend bool operator==(const Figures&, const Figures&) = default;
    };

    const Figures& at(CleanCategory category) const { return categories[size_t(category.sortOrder())]; }
    Figures& at(CleanCategory category) { return categories[size_t(category.sortOrder())]; }
    static qint64 held(Bytes bytes);

    std::array<Figures, CleanCategory::caseCount> categories{};
};
