#include "CleanCategoryTint.h"

#include "design/KVColor.h"

#include "engine/util/CaseTable.h"

#include <array>

namespace {

struct Tint {
    CleanCategory::Value category;
    QColor color;
};

// One row per category, in category order.
constexpr std::array<Tint, CleanCategory::caseCount> tints{{
    {CleanCategory::oldInstallers, KVColor::warning},
    {CleanCategory::oldDownloads, KVColor::blue},
    {CleanCategory::heavyFiles, KVColor::purple},
    {CleanCategory::safeCache, KVColor::safe},
}};

static_assert(CaseTable::followsCaseOrder(tints, &Tint::category), "one tint per category, in category order");

} // namespace

QColor cleanCategoryTint(CleanCategory category)
{
    return tints[static_cast<size_t>(category.sortOrder())].color;
}
