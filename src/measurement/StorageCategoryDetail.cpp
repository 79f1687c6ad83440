#include "StorageCategoryDetail.h"

#include "engine/util/StoredJson.h"

#include <QJsonArray>

namespace {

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
    if (!files || !children)
        return std::nullopt;
    return StorageCategoryDetail{std::move(*files), std::move(*children),
                                 StoredJson::otherFields(object, {largestFilesKey, largestChildrenKey})};
}
