/*
 * Turns a history entry into a JSON object and back. Both directions share four keys, and reading
 * yields an entry only if every field decodes, so a damaged one is refused whole instead of
 * returning with defaults filled in.
 */
#include "CleanupEvent.h"

#include "engine/util/StoredJson.h"

#include <QJsonArray>

namespace {

const QString dateKey = QStringLiteral("date");
const QString bytesFreedKey = QStringLiteral("bytesFreed");
const QString itemCountKey = QStringLiteral("itemCount");
const QString categoriesKey = QStringLiteral("categories");

std::optional<QStringList> strings(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& element : value.toArray()) {
        // One element that is no string fails the whole list, so a shortened one is not returned;
        // an empty array gives a valid empty list.
        if (!element.isString())
            return std::nullopt;
        list.append(element.toString());
    }
    return list;
}

} // namespace

QJsonObject CleanupEvent::toJson() const
{
    return QJsonObject{
        {dateKey, StoredJson::fromDate(id_)},
        {bytesFreedKey, bytesFreed},
        {itemCountKey, itemCount},
        {categoriesKey, QJsonArray::fromStringList(categories)},
    };
}

std::optional<CleanupEvent> CleanupEvent::fromJson(const QJsonValue& json)
{
    // A value that is no object becomes an empty one here, and its missing categories then make
    // strings fail.
    const QJsonObject object = json.toObject();
    const auto id_ = StoredJson::toDate(object.value(dateKey));
    const auto bytesFreed = StoredJson::toWholeNumber(object.value(bytesFreedKey));
    const auto itemCount = StoredJson::toWholeNumber(object.value(itemCountKey));
    const auto categories = strings(object.value(categoriesKey));
    if (!id_ || !bytesFreed || !itemCount || !categories)
        return std::nullopt;
    return CleanupEvent{*id_, *bytesFreed, *itemCount, *categories};
}
