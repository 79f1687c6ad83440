#pragma once

#include "screens/common/ListDiff.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <algorithm>

// A list model over a list of plain row values, each with a distinct key
// (Row::key()) and equality. setRows() takes the whole new list and tells the
// views only what changed: dataChanged for rows whose value differs,
// rowsRemoved and rowsInserted when rows went or came in a few runs,
// layoutChanged (with the persistent indexes, the current row among them,
// following their keys) when the same rows came in another order, and a reset
// for anything larger, such as a filter. Subclasses answer data() for a row.
template <typename Row, typename Key>
class KeyedRowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rows_.size())
            return {};
        return rowData(rows_.at(index.row()), role);
    }

    const QList<Row>& rows() const { return rows_; }
    const Row& rowAt(int row) const { return rows_.at(row); }
    // The position of the row with `key`, or -1.
    int rowOf(const Key& key) const
    {
        for (qsizetype i = 0; i < rows_.size(); ++i)
            if (rows_.at(i).key() == key)
                return static_cast<int>(i);
        return -1;
    }

    void setRows(QList<Row> rows)
    {
        if (rows_.isEmpty()) {
            // A first list: every row is new, taken as it is, with no key looked at.
            if (rows.isEmpty())
                return;
            beginInsertRows({}, 0, int(rows.size()) - 1);
            rows_ = std::move(rows);
            endInsertRows();
            return;
        }
        const QList<Key> before = keysOf(rows_);
        const QList<Key> after = keysOf(rows);
        const ListDiff<Key> diff = ListDiff<Key>::between(before, after);
        switch (diff.kind) {
        case ListDiff<Key>::Kind::same:
            replaceValues(std::move(rows));
            return;
        case ListDiff<Key>::Kind::edits: {
            for (const auto& run : diff.removed) {
                beginRemoveRows({}, int(run.first), int(run.last));
                rows_.remove(run.first, run.last - run.first + 1);
                endRemoveRows();
            }
            for (const auto& run : diff.inserted) {
                const qsizetype count = run.last - run.first + 1;
                beginInsertRows({}, int(run.first), int(run.last));
                if (rows_.isEmpty()) {
                    // Every row is new (a first list): taken as it is, shared.
                    rows_ = rows;
                    endInsertRows();
                    continue;
                }
                QList<Row> merged;
                merged.reserve(rows_.size() + count);
                merged.append(rows_.mid(0, run.first));
                merged.append(rows.mid(run.first, count));
                merged.append(rows_.mid(run.first));
                rows_ = std::move(merged);
                endInsertRows();
            }
            replaceValues(std::move(rows));
            return;
        }
        case ListDiff<Key>::Kind::reorder: {
            emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
            QHash<Key, int> newRow;
            newRow.reserve(after.size());
            for (qsizetype i = 0; i < after.size(); ++i)
                newRow.insert(after.at(i), int(i));
            const QModelIndexList persistent = persistentIndexList();
            QModelIndexList moved;
            moved.reserve(persistent.size());
            for (const QModelIndex& old : persistent)
                moved.append(index(newRow.value(before.at(old.row())), old.column()));
            QList<Row> reordered = rows_;
            for (qsizetype i = 0; i < rows_.size(); ++i)
                reordered[newRow.value(before.at(i))] = rows_.at(i);
            rows_ = std::move(reordered);
            changePersistentIndexList(persistent, moved);
            emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
            replaceValues(std::move(rows));
            return;
        }
        case ListDiff<Key>::Kind::reset:
            beginResetModel();
            rows_ = std::move(rows);
            endResetModel();
            return;
        }
    }

protected:
    virtual QVariant rowData(const Row& row, int role) const = 0;

    // Reports every row as changed (a value all rows show changed, such as the
    // largest size their bars are scaled to).
    void allRowsChanged()
    {
        if (!rows_.isEmpty())
            emit dataChanged(index(0), index(int(rows_.size()) - 1));
    }

    // A row to change in place, for a subclass that knows which rows a change
    // touches; it then reports them with rowsChanged().
    Row& rowToChange(int row) { return rows_[row]; }
    // Inserts `rows` before row `first` (rowCount() for the end), for a
    // subclass that knows where new rows go: one insertion, no comparing.
    void insertRowsAt(int first, const QList<Row>& rows)
    {
        if (rows.isEmpty())
            return;
        beginInsertRows({}, first, first + int(rows.size()) - 1);
        rows_.insert(first, rows.size(), Row());
        std::copy(rows.cbegin(), rows.cend(), rows_.begin() + first);
        endInsertRows();
    }
    // Removes `count` rows from row `first` on: one removal, no comparing.
    void removeRowsAt(int first, int count)
    {
        if (count <= 0)
            return;
        beginRemoveRows({}, first, first + count - 1);
        rows_.remove(first, count);
        endRemoveRows();
    }
    // Reports `rows` as changed, in runs of consecutive rows; `roles` names
    // what changed on them (empty: anything may have).
    void rowsChanged(QList<int> rows, const QList<int>& roles = {})
    {
        if (!std::is_sorted(rows.cbegin(), rows.cend()))
            std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (qsizetype i = 0; i < rows.size();) {
            qsizetype end = i;
            while (end + 1 < rows.size() && rows.at(end + 1) == rows.at(end) + 1)
                ++end;
            emit dataChanged(index(rows.at(i)), index(rows.at(end)), roles);
            i = end + 1;
        }
    }

private:
    static QList<Key> keysOf(const QList<Row>& rows)
    {
        QList<Key> keys;
        keys.reserve(rows.size());
        for (const Row& row : rows)
            keys.append(row.key());
        return keys;
    }

    // Takes the new values of rows in place (same keys, same order), with one
    // dataChanged per run of changed rows.
    void replaceValues(QList<Row> rows)
    {
        // The very rows the model holds (a first list, taken shared).
        if (rows.constData() == rows_.constData() && rows.size() == rows_.size())
            return;
        qsizetype runStart = -1;
        for (qsizetype i = 0; i <= rows.size(); ++i) {
            const bool changed = i < rows.size() && !(rows_.at(i) == rows.at(i));
            if (changed && runStart < 0)
                runStart = i;
            if (!changed && runStart >= 0) {
                for (qsizetype j = runStart; j < i; ++j)
                    rows_[j] = rows.at(j);
                emit dataChanged(index(int(runStart)), index(int(i) - 1));
                runStart = -1;
            }
        }
    }

    QList<Row> rows_;
};
