#include "MeasuredItem.h"

#include "engine/util/StoredJson.h"

#include <QUtf8StringView>

std::optional<QJsonObject> MeasuredItem::toJson() const
{
    if (!QUtf8StringView(id_.native()).isValidUtf8())
        return std::nullopt;
    return QJsonObject{
        {QStringLiteral("path"), QString::fromUtf8(id_.native())},
        {QStringLiteral("bytes"), bytes},
        {QStringLiteral("isDirectory"), isDirectory},
    };
}

std::optional<MeasuredItem> MeasuredItem::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QJsonValue id_ = object.value(QStringLiteral("path"));
    const std::optional<qint64> bytes = StoredJson::toWholeNumber(object.value(QStringLiteral("bytes")));
    const QJsonValue isDirectory = object.value(QStringLiteral("isDirectory"));
    if (!id_.isString() || !bytes || !isDirectory.isBool())
        return std::nullopt;
    return MeasuredItem{FilePath(id_.toString().toUtf8()), *bytes, isDirectory.toBool()};
}
