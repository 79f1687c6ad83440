#include "StorageSnapshot.h"

#include "engine/util/StoredJson.h"

namespace {

const QString dateKey = QStringLiteral("date");
const QString freeBytesKey = QStringLiteral("freeBytes");

} // namespace

QJsonObject StorageSnapshot::toJson() const
{
    return QJsonObject{{dateKey, StoredJson::fromDate(date)}, {freeBytesKey, freeBytes}};
}

std::optional<StorageSnapshot> StorageSnapshot::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    const auto date = StoredJson::toDate(object.value(dateKey));
    const auto freeBytes = StoredJson::toWholeNumber(object.value(freeBytesKey));
    if (!date || !freeBytes)
        return std::nullopt;
    return StorageSnapshot{*date, *freeBytes};
}
