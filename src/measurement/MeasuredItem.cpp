/*
 * Converts one listed item to its stored JSON object and back, carrying along keys it does not
 * know.
 */
#include "MeasuredItem.h"

#include "engine/util/StoredJson.h"

namespace {

const QString pathKey = QStringLiteral("path");
const QString bytesKey = QStringLiteral("bytes");
const QString isDirectoryKey = QStringLiteral("isDirectory");

} // namespace

QJsonObject MeasuredItem::toJson() const
{
    return StoredJson::withFields(
        QJsonObject{
            {pathKey, StoredJson::fromPath(id_)},
            {bytesKey, bytes},
            {isDirectoryKey, isDirectory},
        },
        otherFields);
}

std::optional<MeasuredItem> MeasuredItem::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const std::optional<FilePath> path = StoredJson::toPath(object.value(pathKey));
    const std::optional<qint64> size = StoredJson::toWholeNumber(object.value(bytesKey));
    const QJsonValue directory = object.value(isDirectoryKey);
    // A missing isDirectory gives an undefined value, which is not a bool, so the item is rejected
    // instead of being read as a file.
    if (!path || !size || !directory.isBool())
        return std::nullopt;
    // The three known keys are left out here, so otherFields holds just the foreign ones for
    // toJson() to write back.
    return MeasuredItem{*path, *size, directory.toBool(),
                        StoredJson::otherFields(object, {pathKey, bytesKey, isDirectoryKey})};
}
