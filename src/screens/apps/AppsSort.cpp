/*
 * Keeps the titles of the sort orders in one constant table, from which the list of cases, the
 * lookup by number and the title are all answered.
 */
#include "AppsSort.h"

#include "engine/util/CaseTable.h"

#include <array>

namespace {

struct SortFacts {
    AppsSort::Value value;
    const char* title;
};

// One row per case, in chip order.
constexpr std::array<SortFacts, AppsSort::caseCount> facts{{
    {AppsSort::all, "All"},
    {AppsSort::largest, "Largest"},
    {AppsSort::recentlyUsed, "Recently used"},
}};
// Checked while compiling, so rows that do not match the enumerators stop the build.
static_assert(CaseTable::followsCaseOrder(facts), "one row per case, in declaration order");

} // namespace

const QList<AppsSort>& AppsSort::allCases()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<AppsSort> cases = CaseTable::casesOf<AppsSort>(facts);
    return cases;
}

std::optional<AppsSort> AppsSort::fromRawValue(int rawValue)
{
    return CaseTable::fromRawValue<AppsSort>(facts, rawValue);
}

QString AppsSort::title() const
{
    return QString::fromUtf8(CaseTable::rowOf(facts, value_).title);
}
