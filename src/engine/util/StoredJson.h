#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>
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

// True when `key` is missing or null: the form of an unset optional field.
bool isUnset(const QJsonObject& object, const QString& key);

} // namespace StoredJson
