#pragma once

#include "screens/storage/StorageData.h"

#include <QDateTime>
#include <map>
#include <optional>
#include <set>

// Storage data for the screen's tests and gallery.
namespace StorageFixtures {

inline constexpr qint64 GB = 1'000'000'000;

inline DiskSpaceInfo disk(qint64 freeBytes = 180 * GB, qint64 totalBytes = 500 * GB,
                          std::optional<QString> name = QStringLiteral("Macintosh HD"))
{
    return DiskSpaceInfo{freeBytes, totalBytes, std::move(name)};
}

// Data with `sizes` measured (all of them finished unless `measuring` names
// the one being walked).
inline StorageData data(const std::map<StorageCategory, qint64>& sizes, std::optional<StorageCategory> measuring = {},
                        const DiskSpaceInfo& space = disk())
{
    std::set<StorageCategory> finished;
    for (const auto& [category, bytes] : sizes) {
        if (!measuring || category != *measuring)
            finished.insert(category);
    }
    StorageData result;
    result.composition = StorageComposition(space, sizes, finished, measuring);
    result.isMeasuring = measuring.has_value();
    return result;
}

// A size for every category: these six their own, any other 1 GB.
inline std::map<StorageCategory, qint64> allSizes()
{
    const std::map<StorageCategory, qint64> known{
        {StorageCategory::applications, 42 * GB}, {StorageCategory::downloads, 18 * GB},
        {StorageCategory::documents, 64 * GB},    {StorageCategory::media, 95 * GB},
        {StorageCategory::developer, 12 * GB},    {StorageCategory::caches, 7 * GB}};
    std::map<StorageCategory, qint64> sizes;
    for (StorageCategory category : StorageCategory::allCases())
        sizes.emplace(category, known.contains(category) ? known.at(category) : 1 * GB);
    return sizes;
}

inline MeasuredItem item(const char* path, qint64 bytes, bool folder = false)
{
    return MeasuredItem{FilePath(path), bytes, folder};
}

} // namespace StorageFixtures
