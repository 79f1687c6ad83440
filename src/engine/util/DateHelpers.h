#pragma once

#include <QDateTime>
#include <QString>

// Ages in whole days of the local calendar. Dates may be given in UTC or
// local time; day boundaries are those of the local time zone.
namespace DateHelpers {

// Calendar days from the day of `from` to the day of `to`; 0 when `to` lies on
// an earlier day or either date is invalid. 23:59 yesterday and 00:01 today are
// 1 day apart.
qint64 daysBetween(const QDateTime& from, const QDateTime& to);

// "today", "yesterday", "5 days ago", "1 month ago", "3 months ago",
// "1 year ago", "2 years ago"; a date after `now` is "today".
QString relativeAgeDescription(const QDateTime& date, const QDateTime& now);

// True when `date` lies strictly before `now` moved back by `days` local
// calendar days, time of day kept (so across a daylight-saving change the
// cutoff is 23 or 25 hours per day back, not 24). False when the cutoff cannot
// be computed.
bool isOlderThan(int days, const QDateTime& date, const QDateTime& now);

} // namespace DateHelpers
