#include "AppsSort.h"

const QList<AppsSort>& AppsSort::allCases()
{
    static const QList<AppsSort> cases = {all, largest, recentlyUsed};
    return cases;
}

std::optional<AppsSort> AppsSort::fromRawValue(int rawValue)
{
    for (AppsSort sort : allCases()) {
        if (sort.rawValue() == rawValue)
            return sort;
    }
    return std::nullopt;
}

QString AppsSort::title() const
{
    switch (caseValue) {
    case all:
        return QStringLiteral("All");
    case largest:
        return QStringLiteral("Largest");
    case recentlyUsed:
        return QStringLiteral("Recently used");
    }
    return {};
}
