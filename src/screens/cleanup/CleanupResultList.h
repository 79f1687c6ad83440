#pragma once

#include "engine/models/ItemCleanupResult.h"

#include <QList>
#include <QWidget>

class RowsNearScreen;

// The list of a finished clean-up's removed items, or of those that could
// not be removed: one row per result (badge, name over folder or failure
// message, size), a hairline between each two. A clean-up can handle
// thousands of items, so a row widget is made only near the screen
// (RowsNearScreen).
//
// Removed rows: the category's badge and tint, the name over the folder that
// held the item (both cut in the middle), the bytes freed. Failed rows: the
// badge in KVColor::danger, the name over the failure message (both cut at
// the end), the item's recoverable size, 2 points more padding.
class CleanupResultList : public QWidget {
    Q_OBJECT

public:
    enum class Kind { removed, failed };

    CleanupResultList(Kind kind, const QList<ItemCleanupResult>& results, QWidget* parent = nullptr);

    // The height of one row of `kind`, without its hairline.
    static int rowHeight(Kind kind);

    qsizetype count() const { return shown.size(); }
    // The row of the result at `index` once made, else nullptr.
    QWidget* row(qsizetype index) const { return rows.value(index); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeRow(const ItemCleanupResult& result) const;
    void placeRow(qsizetype index);
    int pitch() const { return rowHeight(kind) + 1; }

    Kind kind;
    QList<ItemCleanupResult> shown;
    QList<QWidget*> rows;
    RowsNearScreen* nearScreen;
};
