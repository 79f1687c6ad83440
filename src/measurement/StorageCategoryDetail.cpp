#include "StorageCategoryDetail.h"

#include "engine/util/StoredJson.h"

#include <QJsonArray>

namespace {

QJsonArray itemsToJson(const QList<MeasuredItem>& items)
{
    QJsonArray array;
    for (const MeasuredItem& item : items) {
        if (auto json = item.toJson())
            array.append(*json);
    }
    return array;
}

} // namespace

QJsonObject StorageCategoryDetail::toJson() const
{
    return QJsonObject{
        {QStringLiteral("largestFiles"), itemsToJson(largestFiles)},
        {QStringLiteral("largestChildren"), itemsToJson(largestChildren)},
    };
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
    auto files = itemsFromJson(object.value(QStringLiteral("largestFiles")));
    auto children = itemsFromJson(object.value(QStringLiteral("largestChildren")));
    if (!files || !children)
        return std::nullopt;
    return StorageCategoryDetail{std::move(*files), std::move(*children)};
}
