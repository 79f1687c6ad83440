/*
 * Joins lists of category names so that entries one side lacks keep their places. Both public
 * functions end in the same helper, which slots names of one list into another behind their old
 * neighbours: one takes names outside the known set, the other takes names this copy added since
 * the base.
 */
#include "CategoryLists.h"

namespace CategoryLists {
namespace {

// `into` with each name of `from` that `takes` and `into` lacks inserted
// after the last name before it in `from` that `into` has.
template <typename Predicate>
QStringList insertedInPlace(QStringList into, const QStringList& from, Predicate takes)
{
    // Starting at 0 puts names that follow no shared one in front. With into [B, A] and from [A,
    // X], A is found at 0, so X goes in at 1: [B, X, A].
    qsizetype position = 0;
    for (const QString& name : from) {
        const qsizetype found = into.indexOf(name);
        if (found >= 0) {
            position = found + 1;
        } else if (takes(name)) {
            into.insert(position, name);
            ++position;
        }
    }
    return into;
}

const QStringList* namesIn(const std::optional<PreferenceValue>& value)
{
    return value ? std::get_if<QStringList>(&*value) : nullptr;
}

} // namespace

QStringList keepingUnknown(const QStringList& stored, const QStringList& current, const QSet<QString>& known)
{
    return insertedInPlace(current, stored, [&known](const QString& name) { return !known.contains(name); });
}

PreferenceMerge merge(QStringList whenAbsent)
{
    return [whenAbsent = std::move(whenAbsent)](
               const std::optional<PreferenceValue>& base, const std::optional<PreferenceValue>& mine,
               const std::optional<PreferenceValue>& theirs) -> std::optional<PreferenceValue> {
        const QStringList* mineNames = namesIn(mine);
        const QStringList* theirNames = namesIn(theirs);
        if (!mineNames || !theirNames)
            return mine;
        const QStringList* baseNames = namesIn(base);
        const QStringList& before = base ? (baseNames ? *baseNames : QStringList()) : whenAbsent;
        // True for a name in exactly one of base and mine. Base [a, b], mine [a, c], theirs [a, b,
        // d]: b and c changed, so joined starts as [a, d] and c then follows a: [a, c, d].
        const auto changedHere = [&](const QString& name) {
            return before.contains(name) != mineNames->contains(name);
        };
        QStringList joined;
        for (const QString& name : *theirNames) {
            if (!changedHere(name) && !joined.contains(name))
                joined.append(name);
        }
        return PreferenceValue(insertedInPlace(joined, *mineNames, changedHere));
    };
}

} // namespace CategoryLists
