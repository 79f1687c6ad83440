#include "LargeFileSizeFilter.h"

const QList<LargeFileSizeFilter>& LargeFileSizeFilter::allCases()
{
    static const QList<LargeFileSizeFilter> cases = {all, over500MB, over1GB, over5GB};
    return cases;
}

std::optional<LargeFileSizeFilter> LargeFileSizeFilter::fromRawValue(int rawValue)
{
    for (LargeFileSizeFilter filter : allCases()) {
        if (filter.rawValue() == rawValue)
            return filter;
    }
    return std::nullopt;
}

QString LargeFileSizeFilter::title() const
{
    switch (caseValue) {
    case all:
        return QStringLiteral("All");
    case over500MB:
        return QStringLiteral("> 500 MB");
    case over1GB:
        return QStringLiteral("> 1 GB");
    case over5GB:
        return QStringLiteral("> 5 GB");
    }
    return {};
}

qint64 LargeFileSizeFilter::minimumBytes() const
{
    switch (caseValue) {
    case all:
        return 0;
    case over500MB:
        return 500'000'000;
    case over1GB:
        return 1'000'000'000;
    case over5GB:
        return 5'000'000'000;
    }
    return 0;
}
