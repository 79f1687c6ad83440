#include "design/KVStorageComposition.h"

#include "design/KVColor.h"
#include "engine/util/CaseTable.h"

#include <array>

namespace {

struct TokenColor {
    StorageColorToken token;
    QColor color;
};

// One row per token, in declaration order.
constexpr std::array<TokenColor, 8> colors{{
    {StorageColorToken::categoryApplications, KVColor::categoryApplications},
    {StorageColorToken::categoryDownloads, KVColor::categoryDownloads},
    {StorageColorToken::categoryDocuments, KVColor::categoryDocuments},
    {StorageColorToken::categoryMedia, KVColor::categoryMedia},
    {StorageColorToken::categoryDeveloper, KVColor::categoryDeveloper},
    {StorageColorToken::categoryCaches, KVColor::categoryCaches},
    {StorageColorToken::categoryOther, KVColor::categoryOther},
    {StorageColorToken::safe, KVColor::safe},
}};
static_assert(CaseTable::followsCaseOrder(colors, &TokenColor::token), "one colour per token, in declaration order");
static_assert(colors.back().token == StorageColorToken::safe, "every token has its colour");

} // namespace

namespace KVStorageComposition {

QColor color(StorageComposition::ColorToken token)
{
    return colors[static_cast<size_t>(token)].color;
}

std::vector<KVStorageSegment> segments(const StorageComposition& composition)
{
    std::vector<KVStorageSegment> result;
    result.reserve(static_cast<size_t>(composition.rows().size()));
    for (const StorageComposition::Row& row : composition.rows())
        result.push_back({row.title, row.bytes, color(row.color)});
    return result;
}

} // namespace KVStorageComposition
