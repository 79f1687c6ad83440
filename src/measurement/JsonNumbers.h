#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <optional>

// Numbers of the stored JSON forms.
namespace JsonNumbers {

// A JSON number that is whole and fits a signed 64-bit integer; absent for
// anything else (a fraction, a string, null).
std::optional<qint64> wholeNumber(const QJsonValue& value);

// Dates as seconds since 2001-01-01 00:00:00 UTC, with a fraction.
double secondsSinceReferenceDate(const QDateTime& date);
// Absent for a value that is not finite or lies beyond any real date.
std::optional<QDateTime> dateFromSecondsSinceReferenceDate(double seconds);

} // namespace JsonNumbers
