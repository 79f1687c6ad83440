#include "AgeMeasure.h"

#include "engine/util/DateHelpers.h"

#include <ctime>

namespace {
// The local day of a moment at or after 1970, as QDateTime::toLocalTime()
// gives it there (localtime_r on the zone last loaded, which that conversion
// has just reloaded); none before 1970, where QDateTime leaves daylight
// saving out, or when the C library cannot say.
std::optional<QDate> localDayByLibrary(qint64 msecsSinceEpoch)
{
    if (msecsSinceEpoch < 0)
        return std::nullopt;
    const time_t seconds = time_t(msecsSinceEpoch / 1000);
    struct tm local {};
    if (!::localtime_r(&seconds, &local))
        return std::nullopt;
    const QDate day(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}
}

AgeMeasure::AgeMeasure(const QDateTime& now, int thresholdDays) : moment(now)
{
    if (!now.isValid())
        return;
    today = now.toLocalTime().date();
    if (const std::optional<QDateTime> local = DateHelpers::ageCutoff(thresholdDays, now))
        cutoff = local->toUTC();
}

bool AgeMeasure::isOlder(const QDateTime& date) const
{
    return cutoff && date.isValid() && date < *cutoff;
}

qint64 AgeMeasure::daysBefore(const QDateTime& date) const
{
    if (!today || !date.isValid())
        return 0;
    const std::optional<QDate> day = localDayByLibrary(date.toMSecsSinceEpoch());
    if (!day)
        return DateHelpers::daysBetween(date, moment);
    const qint64 days = day->daysTo(*today);
    return days < 1 ? 0 : days;
}

QString AgeMeasure::description(const QDateTime& date) const
{
    // A date ahead of the moment is rare: measured as DateHelpers does.
    if (date > moment && DateHelpers::isLaterDay(date, moment))
        return DateHelpers::abbreviatedDate(date);
    return DateHelpers::ageDescription(daysBefore(date));
}
