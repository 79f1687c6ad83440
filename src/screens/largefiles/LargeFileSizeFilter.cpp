/*
 * Keeps each filter's title and byte bound in one constant table and answers the title, the bound,
 * the case list and the raw value lookup from it. Rows are found by the filter's value, so their
 * order has to follow the enumerators, which is checked at compile time.
 */
#include "LargeFileSizeFilter.h"

#include "engine/util/CaseTable.h"

#include <array>

namespace {

struct FilterFacts {
    LargeFileSizeFilter::Value value;
    const char* title;
    qint64 minimumBytes;
};

// One row per case, in chip order.
constexpr std::array<FilterFacts, LargeFileSizeFilter::caseCount> facts{{
    {LargeFileSizeFilter::all, "All", 0},
    {LargeFileSizeFilter::over500MB, "> 500 MB", 500'000'000},
    {LargeFileSizeFilter::over1GB, "> 1 GB", 1'000'000'000},
    {LargeFileSizeFilter::over5GB, "> 5 GB", 5'000'000'000},
}};
static_assert(CaseTable::followsCaseOrder(facts), "one row per case, in declaration order");

const FilterFacts& factsOf(LargeFileSizeFilter filter)
{
    return CaseTable::rowOf(facts, filter.value());
}

} // namespace

const QList<LargeFileSizeFilter>& LargeFileSizeFilter::allCases()
{
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const QList<LargeFileSizeFilter> cases = CaseTable::casesOf<LargeFileSizeFilter>(facts);
    return cases;
}

std::optional<LargeFileSizeFilter> LargeFileSizeFilter::fromRawValue(int rawValue)
{
    return CaseTable::fromRawValue<LargeFileSizeFilter>(facts, rawValue);
}

QString LargeFileSizeFilter::title() const
{
    return QString::fromUtf8(factsOf(*this).title);
}

qint64 LargeFileSizeFilter::minimumBytes() const
{
    return factsOf(*this).minimumBytes;
}
