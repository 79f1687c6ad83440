#include "DateHelpers.h"

namespace DateHelpers {

qint64 daysBetween(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    const qint64 days = from.toLocalTime().date().daysTo(to.toLocalTime().date());
    return days < 1 ? 0 : days;
}

bool isLaterDay(const QDateTime& date, const QDateTime& now)
{
    return date.isValid() && now.isValid() && date.toLocalTime().date() > now.toLocalTime().date();
}

QString relativeAgeDescription(const QDateTime& date, const QDateTime& now)
{
    // A date ahead of the clock (a clock that was ahead, a file from
    // another machine) is no age: it is shown as it is.
    if (isLaterDay(date, now))
        return abbreviatedDate(date);
    return ageDescription(daysBetween(date, now));
}

QString ageDescription(qint64 days)
{
    if (days <= 0)
        return QStringLiteral("today");
    if (days == 1)
        return QStringLiteral("yesterday");
    if (days < 30)
        return QString::number(days) + QStringLiteral(" days ago");
    if (days < 60)
        return QStringLiteral("1 month ago");
    if (days < 365)
        return QString::number(days / 30) + QStringLiteral(" months ago");
    if (days < 730)
        return QStringLiteral("1 year ago");
    return QString::number(days / 365) + QStringLiteral(" years ago");
}

bool isOlderThan(int days, const QDateTime& date, const QDateTime& now)
{
    const std::optional<QDateTime> cutoff = ageCutoff(days, now);
    return cutoff && date.isValid() && date < *cutoff;
}

std::optional<QDateTime> ageCutoff(int days, const QDateTime& now)
{
    if (!now.isValid())
        return std::nullopt;
    const QDateTime local = now.toLocalTime();
    const QDateTime cutoff = local.addDays(-static_cast<qint64>(days));
    // A cutoff too far back to be represented wraps round or comes out
    // invalid; either way nothing is that old.
    if (!cutoff.isValid() || (days >= 0 && cutoff > local) || (days < 0 && cutoff < local))
        return std::nullopt;
    return cutoff;
}

} // namespace DateHelpers
