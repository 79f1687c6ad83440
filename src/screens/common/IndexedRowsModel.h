#pragma once

#include "screens/common/KeyBuckets.h"
#include "screens/common/ListDiff.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

// A list model that shows items of a list of plain values (the items, shared,
// never copied) at positions the owner chooses: row r shows
// items.at(shown.at(r)). Keys (keyOf) tell items apart; an item whose key came
// earlier in the list is not shown.
//
// setItems() tells the views only what changed:
//  - the same items (or items with the same keys in the same places) shown
//    in a new order or through a new filter: the rows are compared by place,
//    with no hashing and no copy: a move of the same rows (layoutChanged, the
//    persistent indexes, the current row among them, following their items),
//    a few runs of rows removed and inserted, or a reset for anything larger;
//  - items with the same keys in the same places: dataChanged for the rows
//    whose value differs;
//  - any other new list: the shown rows compared by key (ListDiff), then the
//    values of the rows that stayed.
// Subclasses answer data() for an item.
template <typename Item, typename Key>
class IndexedRowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(shownPositions_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= shownPositions_.size())
            return {};
        return itemData(itemAt(index.row()), role);
    }

    const QList<Item>& items() const { return items_; }
    // Where each key stands in items() (shared: it does not change once made).
    std::shared_ptr<const KeyBuckets<Key>> keyBuckets() const { return keyBuckets_; }
    const Item& itemAt(int row) const { return items_.at(shownPositions_.at(row)); }
    // The positions in items() of the rows, in row order.
    const QList<qsizetype>& shownPositions() const { return shownPositions_; }
    // The row of the item with `key`, or -1.
    int rowOf(const Key& key) const
    {
        for (qsizetype row = 0; row < shownPositions_.size(); ++row)
            if (keyOf(items_.at(shownPositions_.at(row))) == key)
                return int(row);
        return -1;
    }

    // Shows the items at `shown` (positions in `items`, in the order to show).
    void setItems(QList<Item> items, const QList<qsizetype>& shown)
    {
        const bool sameItems = items.size() == items_.size() && items.constData() == items_.constData();
        // The same items through the very positions of last time: nothing changed.
        if (sameItems && shown.isSharedWith(shownAsked) && shown.constData() == shownAsked.constData()
            && shown.size() == shownAsked.size())
            return;
        shownAsked = shown;
        bool sameKeys = sameItems;
        if (!sameItems && items.size() == items_.size() && !items_.isEmpty()) {
            sameKeys = true;
            for (qsizetype i = 0; sameKeys && i < items.size(); ++i)
                sameKeys = keyOf(items.at(i)) == keyOf(items_.at(i));
        }
        if (!sameKeys)
            markRepeats(items);
        QList<qsizetype> next;
        next.reserve(shown.size());
        for (const qsizetype position : shown)
            if (position >= 0 && position < items.size() && !repeated[size_t(position)])
                next.append(position);
        if (!sameKeys) {
            placeByKey(std::move(items), std::move(next));
            return;
        }
        const QList<Item> before = std::exchange(items_, std::move(items));
        placeByPosition(std::move(next));
        if (!sameItems)
            reportChanged([&](qsizetype position) { return !(before.at(position) == items_.at(position)); });
    }

protected:
    virtual const Key& keyOf(const Item& item) const = 0;
    virtual QVariant itemData(const Item& item, int role) const = 0;

    // Reports every row as changed (a value all rows show changed).
    void allRowsChanged()
    {
        if (!shownPositions_.isEmpty())
            emit dataChanged(index(0), index(int(shownPositions_.size()) - 1));
    }

    // Reports, in runs, the rows that show an item with one of `keys`: each
    // key is looked up, with no row visited.
    template <typename Keys>
    void reportChangedKeys(const Keys& keys)
    {
        const auto keyAt = [this](qsizetype position) -> const Key& { return keyOf(items_.at(position)); };
        std::vector<int> rows;
        for (const Key& key : keys) {
            keyBuckets_->forEachPositionOf(key, keyAt, [&](qsizetype position) {
                if (const int row = rowOfPosition(position); row >= 0)
                    rows.push_back(row);
            });
        }
        std::sort(rows.begin(), rows.end());
        for (size_t first = 0; first < rows.size();) {
            size_t last = first;
            while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
                ++last;
            emit dataChanged(index(rows[first]), index(rows[last]));
            first = last + 1;
        }
    }

    // Reports, in runs, the rows whose item position `changed` holds for.
    template <typename Changed>
    void reportChanged(Changed changed)
    {
        qsizetype runStart = -1;
        for (qsizetype row = 0; row <= shownPositions_.size(); ++row) {
            const bool differs = row < shownPositions_.size() && changed(shownPositions_.at(row));
            if (differs && runStart < 0)
                runStart = row;
            if (!differs && runStart >= 0) {
                emit dataChanged(index(int(runStart)), index(int(row) - 1));
                runStart = -1;
            }
        }
    }

private:
    static constexpr qsizetype maxRuns = 8;
    using Runs = QList<typename ListDiff<qsizetype>::Run>;

    // Marks the items whose key came earlier, and places their keys in
    // buckets for lookups (KeyBuckets: one hash per item, then passes in
    // order through memory).
    void markRepeats(const QList<Item>& items)
    {
        const Item* const first = items.constData();
        const auto keyAt = [&](qsizetype position) -> const Key& { return keyOf(first[position]); };
        keyBuckets_ = std::make_shared<const KeyBuckets<Key>>(items.size(), keyAt);
        repeated = keyBuckets_->repeats(keyAt);
    }

    // The row that shows the item at `position`, or -1. The rows of all
    // positions are listed at the first lookup after the rows changed; the
    // list keeps a share of the rows it was made from, so that any change of
    // them (which copies them first) tells it is out of date.
    int rowOfPosition(qsizetype position)
    {
        if (!rowsListedFrom.isSharedWith(shownPositions_) || rowsListedFrom.constData() != shownPositions_.constData()
            || rowsListedFrom.size() != shownPositions_.size() || rowByPosition.size() != size_t(items_.size())) {
            rowsListedFrom = shownPositions_;
            rowByPosition.assign(size_t(items_.size()), -1);
            for (qsizetype row = 0; row < shownPositions_.size(); ++row)
                rowByPosition[size_t(shownPositions_.at(row))] = int(row);
        }
        return position >= 0 && size_t(position) < rowByPosition.size() ? rowByPosition[size_t(position)] : -1;
    }

    // The rows of `rows` in runs of consecutive rows for which `out` holds.
    template <typename Out>
    static Runs runsOf(qsizetype rows, Out out)
    {
        Runs runs;
        for (qsizetype row = 0; row < rows; ++row) {
            if (!out(row))
                continue;
            if (!runs.isEmpty() && runs.last().last == row - 1)
                runs.last().last = row;
            else
                runs.append({row, row});
        }
        return runs;
    }

    // Old and new rows name the same items by position.
    void placeByPosition(QList<qsizetype> next)
    {
        // Not QList's ==: for two empty lists, one of them never allocated,
        // it hands memcmp a null pointer.
        if (std::equal(next.cbegin(), next.cend(), shownPositions_.cbegin(), shownPositions_.cend()))
            return;
        std::vector<int> oldRow(size_t(items_.size()), -1);
        std::vector<int> newRow(size_t(items_.size()), -1);
        for (qsizetype row = 0; row < shownPositions_.size(); ++row)
            oldRow[size_t(shownPositions_.at(row))] = int(row);
        for (qsizetype row = 0; row < next.size(); ++row)
            newRow[size_t(next.at(row))] = int(row);
        qsizetype kept = 0;
        bool inOrder = true;
        int last = -1;
        for (const qsizetype position : next) {
            const int was = oldRow[size_t(position)];
            if (was < 0)
                continue;
            ++kept;
            inOrder = inOrder && was > last;
            last = was;
        }
        if (kept == shownPositions_.size() && kept == next.size()) {
            moveRows(std::move(next), [&](int row) { return newRow[size_t(shownPositions_.at(row))]; });
            return;
        }
        if (!inOrder) {
            resetTo(std::move(next));
            return;
        }
        Runs removed =
            runsOf(shownPositions_.size(), [&](qsizetype row) { return newRow[size_t(shownPositions_.at(row))] < 0; });
        const Runs inserted = runsOf(next.size(), [&](qsizetype row) { return oldRow[size_t(next.at(row))] < 0; });
        editRows(std::move(next), std::move(removed), inserted);
    }

    // The items changed: old and new rows are matched by key. The rows that
    // go are removed while the old items stand, the rows that come are
    // inserted once the new ones do.
    void placeByKey(QList<Item> after, QList<qsizetype> next)
    {
        // A first list, or an emptied one: all rows go or come in one run,
        // with no key listed or compared.
        if (shownPositions_.isEmpty() || next.isEmpty()) {
            if (!shownPositions_.isEmpty()) {
                beginRemoveRows({}, 0, int(shownPositions_.size()) - 1);
                shownPositions_.clear();
                endRemoveRows();
            }
            items_ = std::move(after);
            if (!next.isEmpty()) {
                beginInsertRows({}, 0, int(next.size()) - 1);
                shownPositions_ = std::move(next);
                endInsertRows();
            }
            return;
        }
        QList<Key> oldKeys;
        oldKeys.reserve(shownPositions_.size());
        for (const qsizetype position : std::as_const(shownPositions_))
            oldKeys.append(keyOf(items_.at(position)));
        QList<Key> newKeys;
        newKeys.reserve(next.size());
        for (const qsizetype position : std::as_const(next))
            newKeys.append(keyOf(after.at(position)));
        const ListDiff<Key> diff = ListDiff<Key>::between(oldKeys, newKeys, maxRuns);
        if (diff.kind == ListDiff<Key>::Kind::reset) {
            beginResetModel();
            items_ = std::move(after);
            shownPositions_ = std::move(next);
            endResetModel();
            return;
        }
        // The old item of each row that stays, by its key.
        QHash<Key, qsizetype> oldPosition;
        oldPosition.reserve(shownPositions_.size());
        for (qsizetype row = 0; row < shownPositions_.size(); ++row)
            oldPosition.insert(oldKeys.at(row), shownPositions_.at(row));
        const QList<Item> before = items_;
        if (diff.kind == ListDiff<Key>::Kind::reorder) {
            QHash<Key, int> newRow;
            newRow.reserve(next.size());
            for (qsizetype row = 0; row < next.size(); ++row)
                newRow.insert(newKeys.at(row), int(row));
            emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
            items_ = std::move(after);
            movePersistent(std::move(next), [&](int row) { return newRow.value(oldKeys.at(row)); });
            emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        } else if (diff.kind == ListDiff<Key>::Kind::edits) {
            for (const auto& run : diff.removed) {
                beginRemoveRows({}, int(run.first), int(run.last));
                shownPositions_.remove(run.first, run.last - run.first + 1);
                endRemoveRows();
            }
            // The rows that stayed, at their new places.
            items_ = std::move(after);
            std::vector<bool> comes(size_t(next.size()), false);
            for (const auto& run : diff.inserted)
                std::fill(comes.begin() + run.first, comes.begin() + run.last + 1, true);
            QList<qsizetype> stayed;
            stayed.reserve(shownPositions_.size());
            for (qsizetype row = 0; row < next.size(); ++row)
                if (!comes[size_t(row)])
                    stayed.append(next.at(row));
            shownPositions_ = std::move(stayed);
            insertRuns(next, diff.inserted);
        } else {
            items_ = std::move(after);
            shownPositions_ = std::move(next);
        }
        reportChanged([&](qsizetype position) {
            const auto was = oldPosition.constFind(keyOf(items_.at(position)));
            return was != oldPosition.constEnd() && !(before.at(*was) == items_.at(position));
        });
    }

    // The same rows in a new order; `newRowOf(oldRow)`.
    template <typename NewRowOf>
    void moveRows(QList<qsizetype> next, NewRowOf newRowOf)
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        movePersistent(std::move(next), newRowOf);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    template <typename NewRowOf>
    void movePersistent(QList<qsizetype> next, NewRowOf newRowOf)
    {
        const QModelIndexList persistent = persistentIndexList();
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (const QModelIndex& old : persistent)
            moved.append(index(newRowOf(old.row()), old.column()));
        shownPositions_ = std::move(next);
        changePersistentIndexList(persistent, moved);
    }

    // `removed` runs of old rows go (last first), then `inserted` runs of new
    // rows come (first first); the rows between keep their places.
    void editRows(QList<qsizetype> next, Runs removed, const Runs& inserted)
    {
        if (removed.size() + inserted.size() > maxRuns) {
            resetTo(std::move(next));
            return;
        }
        std::sort(removed.begin(), removed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& run : std::as_const(removed)) {
            beginRemoveRows({}, int(run.first), int(run.last));
            shownPositions_.remove(run.first, run.last - run.first + 1);
            endRemoveRows();
        }
        insertRuns(next, inserted);
    }

    // Inserts the rows of `inserted` runs of `next`.
    template <typename RunList>
    void insertRuns(const QList<qsizetype>& next, const RunList& inserted)
    {
        for (const auto& run : inserted) {
            beginInsertRows({}, int(run.first), int(run.last));
            shownPositions_.insert(run.first, run.last - run.first + 1, 0);
            for (qsizetype row = run.first; row <= run.last; ++row)
                shownPositions_[row] = next.at(row);
            endInsertRows();
        }
    }

    void resetTo(QList<qsizetype> next)
    {
        beginResetModel();
        shownPositions_ = std::move(next);
        endResetModel();
    }

    QList<Item> items_;
    QList<qsizetype> shownPositions_;
    // The positions last asked for (shared), repeats included.
    QList<qsizetype> shownAsked;
    // Positions whose key came earlier in the items.
    std::vector<bool> repeated;
    // The positions of the items by key.
    std::shared_ptr<const KeyBuckets<Key>> keyBuckets_ = std::make_shared<const KeyBuckets<Key>>();
    // The row of each position, and a share of the rows it was listed from.
    std::vector<int> rowByPosition;
    QList<qsizetype> rowsListedFrom;
};
