#include "StoredJson.h"

#include <cmath>

namespace StoredJson {
namespace {

const QDateTime& referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

// About 31,700 years either way: far past any date the stores hold, and well
// inside what QDateTime and a double of milliseconds carry exactly enough.
constexpr double largestSeconds = 1e12;

} // namespace

QJsonValue fromDate(const QDateTime& date)
{
    return double(referenceDate().msecsTo(date)) / 1000.0;
}

std::optional<QDateTime> toDate(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double seconds = value.toDouble();
    if (!std::isfinite(seconds) || std::fabs(seconds) > largestSeconds)
        return std::nullopt;
    return referenceDate().addMSecs(std::llround(seconds * 1000.0));
}

QJsonValue fromUuid(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> toUuid(const QJsonValue& value)
{
    const QString text = value.toString();
    if (!value.isString() || text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

std::optional<qint64> toWholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Whole numbers that fit are kept exactly; anything else answers the
    // fallback, and two different fallbacks tell that apart from a real value.
    const qint64 low = value.toInteger(0);
    if (low != value.toInteger(1))
        return std::nullopt;
    return low;
}

bool isUnset(const QJsonObject& object, const QString& key)
{
    const auto found = object.constFind(key);
    return found == object.constEnd() || found->isNull();
}

} // namespace StoredJson
