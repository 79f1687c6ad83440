/*
 * Turns a finished measurement into its stored JSON and back, and takes deleted items out of it.
 * Reading is all or nothing: the required fields must decode first, and an optional field that is
 * present but malformed rejects the whole object. removeWithin() edits the lists and the sizes
 * together so that they stay in step, and returns the bytes the lists lost so that a caller can
 * correct figures of its own.
 */
#include "StorageBreakdownMeasurement.h"

#include "engine/util/StoredJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

namespace {

// A key added here must also join the list passed to StoredJson::otherFields() in fromJson(), or
// its value would be kept as an unknown field as well.
const QString sizesKey = QStringLiteral("sizes");
const QString measuredAtKey = QStringLiteral("measuredAt");
const QString unreadableKey = QStringLiteral("unreadableFolders");
const QString protectedKey = QStringLiteral("protectedFolders");
const QString detailsKey = QStringLiteral("details");

// Writes key and value as neighbours, in the map's order: two categories give an array of four
// elements. categoryMapFromJson() relies on this pairing.
template <typename Value, typename Encode>
QJsonArray categoryMapToJson(const std::map<StorageCategory, Value>& map, Encode encode)
{
    QJsonArray array;
    for (const auto& [category, value] : map) {
        array.append(category.rawValue());
        array.append(encode(value));
    }
    return array;
}

// A flat array alternating a category's raw value and a value; absent when
// its length is odd, a key names no category or a value does not decode. A
// category given twice keeps the later value.
template <typename Value, typename Decode>
std::optional<std::map<StorageCategory, Value>> categoryMapFromJson(const QJsonValue& json, Decode decode)
{
    if (!json.isArray())
        return std::nullopt;
    const QJsonArray array = json.toArray();
    // Must come before the loop, which reads the element at i + 1 without a further check.
    if (array.size() % 2 != 0)
        return std::nullopt;
    std::map<StorageCategory, Value> map;
    for (qsizetype i = 0; i < array.size(); i += 2) {
        const QJsonValue key = array.at(i);
        if (!key.isString())
            return std::nullopt;
        const auto category = StorageCategory::fromRawValue(key.toString());
        std::optional<Value> value = decode(array.at(i + 1));
        if (!category || !value)
            return std::nullopt;
        map.insert_or_assign(category.value(), std::move(*value));
    }
    return map;
}

} // namespace

QJsonObject StorageBreakdownMeasurement::toJson() const
{
    // Starting from the unknown fields lets the inserts below win if a key occurs in both.
    QJsonObject object = otherFields;
    object.insert(sizesKey, categoryMapToJson(sizes, [](qint64 bytes) { return QJsonValue(bytes); }));
    object.insert(measuredAtKey, StoredJson::fromDate(measuredAt));
    object.insert(unreadableKey, unreadableFolders);
    if (protectedFolders)
        object.insert(protectedKey, *protectedFolders);
    if (details) {
        object.insert(detailsKey, categoryMapToJson(*details, [](const StorageCategoryDetail& detail) {
                          return QJsonValue(detail.toJson());
                      }));
    }
    return object;
}

std::optional<StorageBreakdownMeasurement> StorageBreakdownMeasurement::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();

    auto sizes = categoryMapFromJson<qint64>(object.value(sizesKey), StoredJson::toWholeNumber);
    const auto measuredAt = StoredJson::toDate(object.value(measuredAtKey));
    const auto unreadable = StoredJson::toWholeNumber(object.value(unreadableKey));
    if (!sizes || !measuredAt || !unreadable)
        return std::nullopt;

    StorageBreakdownMeasurement measurement;
    measurement.sizes = std::move(*sizes);
    measurement.measuredAt = *measuredAt;
    measurement.unreadableFolders = *unreadable;
    // An unset key leaves the optional empty, which is valid; a key that is set but does not
    // decode fails the whole measurement.
    if (!StoredJson::isUnset(object, protectedKey)) {
        measurement.protectedFolders = StoredJson::toWholeNumber(object.value(protectedKey));
        if (!measurement.protectedFolders)
            return std::nullopt;
    }
    if (!StoredJson::isUnset(object, detailsKey)) {
        measurement.details =
            categoryMapFromJson<StorageCategoryDetail>(object.value(detailsKey), StorageCategoryDetail::fromJson);
        if (!measurement.details)
            return std::nullopt;
    }
    measurement.otherFields =
        StoredJson::otherFields(object, {sizesKey, measuredAtKey, unreadableKey, protectedKey, detailsKey});
    return measurement;
}

std::map<StorageCategory, qint64> StorageBreakdownMeasurement::removeWithin(const PathSet& gone)
{
    std::map<StorageCategory, qint64> lost;
    if (!details || gone.isEmpty())
        return lost;
    for (auto& [category, detail] : *details) {
        const qsizetype itemsBefore = detail.largestFiles.size() + detail.largestChildren.size();
        const qint64 bytes = detail.removeWithin(gone);
        // Compares item counts, not bytes, to see whether this category lost anything; an
        // untouched category stays out of the result.
        if (detail.largestFiles.size() + detail.largestChildren.size() == itemsBefore)
            continue;
        lost[category] = bytes;
        // With a size of 100 and 30 bytes lost, 70 remain; with a size of 20 the result is held at
        // 0. The returned map still says 30.
        if (const auto size = sizes.find(category); size != sizes.end())
            size->second = std::max<qint64>(size->second - bytes, 0);
    }
    return lost;
}
