#pragma once

#include "platform/FilePath.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class KVRowDivider;
class QVBoxLayout;

// A column of list rows keyed by path, with a KVRowDivider (inset 8 on the
// left and the right) after every row but the last. setKeys() keeps the row
// of every key that stays, so its hover, focus, open menu and whatever else
// it holds survive a new list; only rows of new keys are made and only rows
// of keys that went are deleted. Rows are moved only when the order changes.
class KeyedRowList : public QWidget {
    Q_OBJECT

public:
    static constexpr int dividerInset = 8;

    using RowFactory = std::function<QWidget*(const FilePath& key)>;

    explicit KeyedRowList(QWidget* parent = nullptr);

    // Shows one row per key, in order (keys are distinct); `make` builds the
    // row of a key that has none yet.
    void setKeys(const QList<FilePath>& keys, const RowFactory& make);

    const QList<FilePath>& keys() const { return order; }
    // The row of `key`, or nullptr.
    QWidget* row(const FilePath& key) const { return rows.value(key); }
    int dividerCount() const;

private:
    void relayout();

    QVBoxLayout* column;
    QList<FilePath> order;
    QHash<FilePath, QWidget*> rows;
    QList<QWidget*> dividers;
};
