/*
 * Turns each row of a storage composition into one bar segment, keeping the order and resolving
 * the row's colour token to a colour.
 */
#include "design/KVStorageComposition.h"

#include "design/KVColor.h"

namespace KVStorageComposition {

std::vector<KVStorageSegment> segments(const StorageComposition& composition)
{
    std::vector<KVStorageSegment> result;
    result.reserve(static_cast<size_t>(composition.rows().size()));
    for (const StorageComposition::Row& row : composition.rows())
        result.push_back({row.title, row.bytes, KVColor::named(row.color)});
    return result;
}

} // namespace KVStorageComposition
