#pragma once

#include "measurement/StorageComposition.h"

#include <QList>
#include <QWidget>
#include <functional>

class QVBoxLayout;
class StorageCategoryRow;

// The rows of a storage composition, one StorageCategoryRow each (compact on
// the Overview, full on the Storage screen), with a divider inset 8 points
// left and right between two rows. A new list of rows updates the rows in
// place by position, so the rows that stay keep their hover and focus; only
// rows past the new end go and only new ones are made. Selecting a row emits
// rowSelected with the row's identifier.
class StorageRowList : public QWidget {
    Q_OBJECT

public:
    // Whether a row can be selected; none leaves every row inert.
    using Selectable = std::function<bool(const StorageComposition::Row& row)>;

    explicit StorageRowList(bool compact, QWidget* parent = nullptr);

    void setRows(const QList<StorageComposition::Row>& rows, const Selectable& selectable);

    const QList<StorageCategoryRow*>& rows() const { return rows_; }

signals:
    void rowSelected(const QString& id);

private:
    bool compactRows;
    QVBoxLayout* column;
    QList<StorageCategoryRow*> rows_;
    QList<QWidget*> dividers;
};
