#pragma once

#include "engine/models/CleanCategory.h"
#include "engine/models/CleanItem.h"
#include "engine/models/SkippedFolder.h"

#include <QList>
#include <QUuid>
#include <optional>

// A finished scan: the items found in display order (by category, then
// largest first), how long the scan took and what it could not read. Byte sums
// are sums of recoverable sizes; every query keeps the order of `items`.
struct ScanResult {
    QList<CleanItem> items;
    // Seconds.
    std::optional<double> duration;
    QList<SkippedFolder> skippedFolders;

    qint64 totalBytes() const;
    qint64 totalBytes(CleanCategory category) const;
    QList<CleanItem> itemsIn(CleanCategory category) const;
    QList<CleanItem> selectedItems() const;
    QList<CleanItem> selectedItems(CleanCategory category) const;
    qint64 selectedBytes() const;
    qint64 selectedBytes(CleanCategory category) const;
    // The categories with at least one item, each once, in category order.
    QList<CleanCategory> activeCategories() const;
    bool hasItems() const { return !items.isEmpty(); }
    // At least one item, all selected.
    bool isCategoryFullySelected(CleanCategory category) const;
    // At least one but not all items selected.
    bool isCategoryPartiallySelected(CleanCategory category) const;

    // Sets the flag of every item of `category`.
    void setCategorySelected(CleanCategory category, bool isSelected);
    // Sets the flag of the first item with `id`; later ones are untouched.
    void setItemSelected(const QUuid& id, bool isSelected);

    friend bool operator==(const ScanResult&, const ScanResult&) = default;

private:
    // How many of the category's items there are, and how many are selected.
    std::pair<qsizetype, qsizetype> selectionCounts(CleanCategory category) const;
};
