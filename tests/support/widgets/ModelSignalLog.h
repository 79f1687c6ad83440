/*
 * Records a model's change signals as a list that tests can compare or count. The constructor
 * connects to the model, and each signal then appends one entry, so `entries` keeps the order in
 * which they came. Call clear() after preparing the model to see only what follows.
 */
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QObject>

// What a model told its views, signal by signal: the kind and, for row
// signals, the first and last row.
class ModelSignalLog : public QObject {
public:
    enum class Kind { changed, inserted, removed, reordered, reset };
    struct Entry {
        Kind kind;
        // Stays -1 for reordered and reset, which carry no rows.
        int first = -1;
        int last = -1;
        // Compares kind and both rows, so whole lists can be checked with ==.
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    explicit ModelSignalLog(const QAbstractItemModel* model) : QObject(nullptr)
    {
        // With `this` as context, the connection ends when the log is destroyed, even if the model
        // lives on.
        connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
            entries.append({Kind::changed, from.row(), to.row()});
        });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            entries.append({Kind::inserted, first, last});
        });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
            entries.append({Kind::removed, first, last});
        });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { entries.append({Kind::reordered}); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { entries.append({Kind::reset}); });
    }

    int count(Kind kind) const
    {
        return int(std::count_if(entries.cbegin(), entries.cend(), [kind](const Entry& e) { return e.kind == kind; }));
    }
    void clear() { entries.clear(); }

    QList<Entry> entries;
};
