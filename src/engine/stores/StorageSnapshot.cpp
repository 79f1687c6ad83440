/*
 * Converts a free-space reading to a JSON object and back, giving no snapshot unless both fields
 * can be read.
 */
#include "StorageSnapshot.h"

#include "engine/util/StoredJson.h"

namespace {

const QString dateKey = QStringLiteral("date");
const QString freeBytesKey = QStringLiteral("freeBytes");

} // namespace

QJsonObject StorageSnapshot::toJson() const
{
    return QJsonObject{{dateKey, StoredJson::fromDate(id_)}, {freeBytesKey, freeBytes}};
}

std::optional<StorageSnapshot> StorageSnapshot::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    const auto id_ = StoredJson::toDate(object.value(dateKey));
    const auto freeBytes = StoredJson::toWholeNumber(object.value(freeBytesKey));
    // These test presence, not value, so a reading of 0 free bytes is still accepted.
    if (!id_ || !freeBytes)
        return std::nullopt;
    return StorageSnapshot{*id_, *freeBytes};
}
