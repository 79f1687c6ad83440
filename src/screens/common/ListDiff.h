#pragma once

#include <QHash>
#include <algorithm>
#include <QList>
#include <QSet>

// How a keyed list went from one order of keys to another, in the terms a
// list model reports to its views:
//
//  - same: the keys and their order are unchanged (rows may still have new
//    values: the model compares them one by one);
//  - edits: rows went and rows came while the rows that stayed kept their
//    order; `removed` runs are ranges of old positions (last first, so each
//    can be removed as it stands), `inserted` runs ranges of new positions
//    (first first);
//  - reorder: the same keys in another order (a sort);
//  - reset: anything else, or more runs than `maxRuns` (a filter that keeps
//    every fourth row is cheaper to show again than to report run by run).
//
// Keys must be distinct within each list.
template <typename Key>
struct ListDiff {
    enum class Kind { same, edits, reorder, reset };
    struct Run {
        qsizetype first = 0;
        qsizetype last = 0;
        friend bool operator==(const Run&, const Run&) = default;
    };

    Kind kind = Kind::same;
    QList<Run> removed;
    QList<Run> inserted;

    static ListDiff between(const QList<Key>& before, const QList<Key>& after, qsizetype maxRuns = 8)
    {
        ListDiff diff;
        if (before == after)
            return diff;
        // A first list, or an emptied one: one run, with no key hashed.
        if (before.isEmpty() || after.isEmpty()) {
            diff.kind = Kind::edits;
            if (!before.isEmpty())
                diff.removed.append(Run{0, before.size() - 1});
            if (!after.isEmpty())
                diff.inserted.append(Run{0, after.size() - 1});
            return diff;
        }
        const QSet<Key> oldKeys(before.cbegin(), before.cend());
        const QSet<Key> newKeys(after.cbegin(), after.cend());
        QList<Key> oldKept;
        QList<Key> newKept;
        for (const Key& key : before)
            if (newKeys.contains(key))
                oldKept.append(key);
        for (const Key& key : after)
            if (oldKeys.contains(key))
                newKept.append(key);
        if (oldKept != newKept) {
            const bool sameKeys = oldKept.size() == before.size() && newKept.size() == after.size();
            diff.kind = sameKeys ? Kind::reorder : Kind::reset;
            return diff;
        }
        diff.kind = Kind::edits;
        diff.removed = runsOf(before, newKeys);
        diff.inserted = runsOf(after, oldKeys);
        std::reverse(diff.removed.begin(), diff.removed.end());
        if (diff.removed.size() + diff.inserted.size() > maxRuns) {
            diff.kind = Kind::reset;
            diff.removed.clear();
            diff.inserted.clear();
        }
        return diff;
    }

private:
    // The runs of positions of `keys` whose key is not in `kept`.
    static QList<Run> runsOf(const QList<Key>& keys, const QSet<Key>& kept)
    {
        QList<Run> runs;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (kept.contains(keys.at(i)))
                continue;
            if (!runs.isEmpty() && runs.last().last == i - 1)
                runs.last().last = i;
            else
                runs.append(Run{i, i});
        }
        return runs;
    }
};
