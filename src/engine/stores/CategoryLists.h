#pragma once

#include "platform/PreferenceMerge.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The two stored lists of category names (the enabled ones, and every one
// the writer knew), kept whole across versions and copies of the program:
// names this version does not know stay where they were, and two copies
// that each changed some categories keep both copies' changes.
namespace CategoryLists {

// `current` (this version's names, in its order) with every name of
// `stored` outside `known` put back after the name it followed there (first
// when it followed none of `current`'s).
QStringList keepingUnknown(const QStringList& stored, const QStringList& current, const QSet<QString>& known);

// The merge of a stored list of names: a name this copy added or removed
// since the base is added or removed, every other name is as the other
// copy's list has it; the order is theirs, with the names only this copy
// has after the names they followed here. An absent base stands for
// `whenAbsent` (what the program reads when nothing is stored). A value that
// is no list of names: this copy's.
PreferenceMerge merge(QStringList whenAbsent);

} // namespace CategoryLists
