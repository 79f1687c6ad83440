/*
 * Keeps a category's lists of largest files and folders in step with what leaves the disk, and
 * converts them to and from their stored JSON. Removal handles the folders first and the files
 * second, because the file pass needs to know which folders are already counted. Reading and
 * writing share the same two keys, and fields under other keys travel along in otherFields.
 */
#include "StorageCategoryDetail.h"

#include "engine/util/StoredJson.h"

#include "engine/util/SaturatingMath.h"

#include <QJsonArray>
#include <algorithm>

namespace {

// Part of the stored format: with another key, details stored earlier would no longer decode.
const QString largestFilesKey = QStringLiteral("largestFiles");
const QString largestChildrenKey = QStringLiteral("largestChildren");

QJsonArray itemsToJson(const QList<MeasuredItem>& items)
{
    QJsonArray array;
    for (const MeasuredItem& item : items)
        array.append(item.toJson());
    return array;
}

} // namespace

// Example: a listed folder of 500 bytes leaves with a listed file of 200 inside it, and a file of
// 30 elsewhere leaves too. The result is 530, as the 200 are part of the 500.
qint64 StorageCategoryDetail::removeWithin(const PathSet& gone)
{
    qint64 lost = 0;
    QList<FilePath> foldersGone;
    largestChildren.removeIf([&](const MeasuredItem& folder) {
        if (!gone.covers(folder.id_))
            return false;
        foldersGone.append(folder.id_);
        // A negative size counts as 0, so it cannot lower the total.
        lost = SaturatingMath::add(lost, std::max<qint64>(folder.bytes, 0));
        return true;
    });
    const auto isInside = [](const MeasuredItem& file, const QList<FilePath>& folders) {
        return std::any_of(folders.cbegin(), folders.cend(),
                           [&file](const FilePath& folder) { return file.id_.isInside(folder); });
    };
    bool foldersShrank = false;
    largestFiles.removeIf([&](const MeasuredItem& file) {
        if (!gone.covers(file.id_))
            return false;
        // A folder that left took its files with it: counted already.
        if (isInside(file, foldersGone))
            return true;
        const qint64 bytes = std::max<qint64>(file.bytes, 0);
        lost = SaturatingMath::add(lost, bytes);
        // A file of 30 bytes that left a listed folder of 100 leaves that folder at 70; the floor
        // of 0 covers a folder listed with less than its file.
        for (MeasuredItem& folder : largestChildren) {
            if (file.id_.isInside(folder.id_)) {
                folder.bytes = std::max<qint64>(folder.bytes - bytes, 0);
                foldersShrank = true;
            }
        }
        return true;
    });
    // Without a shrunken folder the list is left as it is, in its order and including entries of 0
    // bytes.
    if (foldersShrank) {
        largestChildren.removeIf([](const MeasuredItem& folder) { return folder.bytes < 1; });
        std::stable_sort(largestChildren.begin(), largestChildren.end(),
                         [](const MeasuredItem& a, const MeasuredItem& b) { return a.bytes > b.bytes; });
    }
    return lost;
}

QJsonObject StorageCategoryDetail::toJson() const
{
    return StoredJson::withFields(
        QJsonObject{
            {largestFilesKey, itemsToJson(largestFiles)},
            {largestChildrenKey, itemsToJson(largestChildren)},
        },
        otherFields);
}

std::optional<StorageCategoryDetail> StorageCategoryDetail::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    // Only the first maximumItems of each list are read.
    const auto itemsFromJson = [](const QJsonValue& items) {
        return StoredJson::toList<MeasuredItem>(items, maximumItems, StoredJson::Keep::first);
    };
    auto files = itemsFromJson(object.value(largestFilesKey));
    auto children = itemsFromJson(object.value(largestChildrenKey));
    // One bad list discards the whole detail, not just that half.
    if (!files || !children)
        return std::nullopt;
    return StorageCategoryDetail{std::move(*files), std::move(*children),
                                 StoredJson::otherFields(object, {largestFilesKey, largestChildrenKey})};
}
