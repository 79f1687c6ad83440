#pragma once

#include "platform/FilePath.h"
#include "platform/PreferenceValue.h"
#include "platform/Preferences.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>
#include <algorithm>
#include <optional>

// The value forms of the JSON the stores keep in the preferences: dates as
// seconds (with fraction) since 2001-01-01 00:00:00 UTC, identifiers as
// 36-character upper-case UUID strings, byte counts as whole numbers. A read
// answers absent for anything that does not have the expected form.
namespace StoredJson {

QJsonValue fromDate(const QDateTime& date);
// A finite number of seconds within any real date's reach, as a UTC date.
std::optional<QDateTime> toDate(const QJsonValue& value);

QJsonValue fromUuid(const QUuid& id);
// A hyphenated 36-character UUID string, in either case.
std::optional<QUuid> toUuid(const QJsonValue& value);

// A number without fraction that fits in qint64.
std::optional<qint64> toWholeNumber(const QJsonValue& value);

// A path as its text when it is valid UTF-8; else, so that it still names
// the same file, {"percentEncoded": "<text>"}: each byte that is not part of
// valid UTF-8, and each "%", written "%" and two upper-case hex digits, the
// rest as text ("/home/ann/caf%E9.txt").
QJsonValue fromPath(const FilePath& path);
// Either form of fromPath; absent for anything else (a "%" not followed by
// two hex digits in the encoded form).
std::optional<FilePath> toPath(const QJsonValue& value);

// A store's record as stored under its key: plain JSON, or (as older
// versions stored it) JSON text in a data value. Absent when the key holds
// nothing, or something that is neither.
std::optional<QJsonValue> fromPreference(const std::optional<PreferenceValue>& value);
// A stored list or record as a merge of two copies reads it: `value` in
// either form of fromPreference, as an array or an object; an empty one when
// nothing is stored, absent when it holds anything else.
std::optional<QJsonArray> arrayFromPreference(const std::optional<PreferenceValue>& value);
std::optional<QJsonObject> objectFromPreference(const std::optional<PreferenceValue>& value);
// The same of what `preferences` hold under `key`.
std::optional<QJsonValue> read(const Preferences& preferences, const QString& key);

// The fields of `object` but the `known` ones: what a newer version stored
// in a record, kept to be written back with it (withFields).
QJsonObject otherFields(const QJsonObject& object, std::initializer_list<QString> known);
// `object` with the `other` fields it does not hold itself.
QJsonObject withFields(QJsonObject object, const QJsonObject& other);

// True when `key` is missing or null: the form of an unset optional field.
bool isUnset(const QJsonObject& object, const QString& key);

// Which end of a stored list is read when it holds more than is kept.
enum class Keep { first, last };

// The array `value` as a list of T (each element by T::fromJson), read only
// as far as it is kept: its first or last `limit` elements, the others not
// looked at. Absent when it is not an array or an element read does not
// decode. `cut`, when given, is set when the array held more than `limit`.
template <typename T>
std::optional<QList<T>> toList(const QJsonValue& value, qsizetype limit, Keep keep, bool* cut = nullptr)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    const qsizetype count = std::min(array.size(), limit);
    const qsizetype from = keep == Keep::first ? 0 : array.size() - count;
    if (cut && array.size() > limit)
        *cut = true;
    QList<T> list;
    list.reserve(count);
    for (qsizetype i = from; i < from + count; ++i) {
        std::optional<T> decoded = T::fromJson(array.at(i));
        if (!decoded)
            return std::nullopt;
        list.append(std::move(*decoded));
    }
    return list;
}

} // namespace StoredJson
