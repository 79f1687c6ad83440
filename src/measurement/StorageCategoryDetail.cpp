#include "StorageCategoryDetail.h"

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

std::optional<QList<MeasuredItem>> itemsFromJson(const QJsonValue& json)
{
    if (!json.isArray())
        return std::nullopt;
    const QJsonArray array = json.toArray();
    const qsizetype count = std::min<qsizetype>(array.size(), StorageCategoryDetail::maximumItems);
    QList<MeasuredItem> items;
    for (qsizetype i = 0; i < count; ++i) {
        auto item = MeasuredItem::fromJson(array.at(i));
        if (!item)
            return std::nullopt;
        items.append(std::move(*item));
    }
    return items;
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
    auto files = itemsFromJson(object.value(QStringLiteral("largestFiles")));
    auto children = itemsFromJson(object.value(QStringLiteral("largestChildren")));
    if (!files || !children)
        return std::nullopt;
    return StorageCategoryDetail{std::move(*files), std::move(*children)};
}
