#pragma once

#include "engine/models/RuleScanOutput.h"

#include <QStringList>

// The names of the items a rule offered, sorted: the order of a walk is the
// file system's, so tests compare the set.
inline QStringList sortedItemNames(const RuleScanOutput& output)
{
    QStringList names;
    for (const CleanItem& item : output.items)
        names.append(item.name());
    names.sort();
    return names;
}
