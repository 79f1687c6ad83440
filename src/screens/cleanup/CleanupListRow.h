#pragma once

#include "engine/models/CleanCategory.h"
#include "engine/models/CleanItem.h"

#include <QUuid>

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
