#include "JsonNumbers.h"

#include <QTimeZone>
#include <cmath>

namespace JsonNumbers {
namespace {

const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

} // namespace

std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger answers its default for a fraction or a value out of range;
    // two different defaults tell that apart from a real value.
    const qint64 first = value.toInteger(0);
    const qint64 second = value.toInteger(1);
    if (first != second)
        return std::nullopt;
    return first;
}

double secondsSinceReferenceDate(const QDateTime& date)
{
    return double(referenceDate.msecsTo(date)) / 1000.0;
}

std::optional<QDateTime> dateFromSecondsSinceReferenceDate(double seconds)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12)
        return std::nullopt;
    return referenceDate.addMSecs(qint64(std::llround(seconds * 1000.0)));
}

} // namespace JsonNumbers
