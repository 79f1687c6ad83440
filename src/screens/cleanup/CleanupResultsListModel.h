#pragma once

#include "screens/common/KeyedRowsModel.h"
#include "screens/common/RowRoles.h"

#include "engine/models/CleanCategory.h"
#include "engine/models/CleanItem.h"

#include <QSet>
#include <QUuid>

#include <optional>

// One row of the cleanup results: a category's header (its counts and sums,
// whether it is expanded) or one found item of an expanded category.
struct CleanupListRow {
    CleanCategory category = CleanCategory::oldInstallers;
    // The item; absent on a category's header.
    std::optional<CleanItem> item;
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

    bool isCategory() const { return !item.has_value(); }
    QUuid key() const;
    // The key of the header of `category`.
    static QUuid headerKey(CleanCategory category);
    friend bool operator==(const CleanupListRow&, const CleanupListRow&) = default;
};

// The found items of a scan as one list: for every category with items, in
// category order, its header and, while the category is expanded, its items
// in scan order. Headers answer the title line (display and accessible
// name), "Collapse" or "Expand" (hint), the category's tri-state checkbox and
// its expansion; items answer their name, the accessible text (name, size,
// detail line), the full path (tooltip), their tick and selected trait, and
// open on a double click. A toggle, an exclusion or an expansion reports only
// the rows it touches.
class CleanupResultsListModel : public KeyedRowsModel<CleanupListRow, QUuid> {
public:
    enum : int { sizeTextRole = RowRoles::firstOwn, detailRole };

    explicit CleanupResultsListModel(std::optional<FilePath> home, QObject* parent = nullptr);

    void setInputs(const QList<CleanItem>& items, const QSet<CleanCategory>& expanded);

    // The rows of a list of items (pure: what setInputs shows).
    static QList<CleanupListRow> rowsFor(const QList<CleanItem>& items, const QSet<CleanCategory>& expanded);

protected:
    QVariant rowData(const CleanupListRow& row, int role) const override;

private:
    std::optional<FilePath> home;
};
