#pragma once

#include "measurement/StorageComposition.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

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
    // Makes ahead, with their figures, the rows of `coming` past the rows
    // shown now, which keep theirs. The next setRows keeps a row made ahead
    // only while it shows what that one brings, and from the first that
    // does not makes its rows anew: the list looks and moves as one that
    // was never prepared.
    void prepare(const QList<StorageComposition::Row>& coming, const Selectable& selectable);
    bool hasPreparedRows() const { return preparedFrom.has_value(); }

    const QList<StorageCategoryRow*>& rows() const { return rows_; }

signals:
    void rowSelected(const QString& id);

private:
    void appendRow(const StorageComposition::Row& row, bool canSelect);
    void dropRowsFrom(qsizetype index);

    bool compactRows;
    QVBoxLayout* column;
    QList<StorageCategoryRow*> rows_;
    QList<QWidget*> dividers;
    // The index of the first row prepare() made, until the next setRows.
    std::optional<qsizetype> preparedFrom;
};
