#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

// Ages in whole days of the local calendar. Dates may be given in UTC or
// local time; day boundaries are those of the local time zone.
namespace DateHelpers {

// Calendar days from the day of `from` to the day of `to`; 0 when `to` lies on
// an earlier day or either date is invalid. 23:59 yesterday and 00:01 today are
// 1 day apart.
qint64 daysBetween(const QDateTime& from, const QDateTime& to);

// "today", "yesterday", "5 days ago", "1 month ago", "3 months ago",
// "1 year ago", "2 years ago"; a date later on the day of `now` is "today",
// one on a later day is that day (abbreviatedDate).
QString relativeAgeDescription(const QDateTime& date, const QDateTime& now);

// True when `date` lies on a later local calendar day than `now`.
bool isLaterDay(const QDateTime& date, const QDateTime& now);

// The text of relativeAgeDescription for a date `days` calendar days back.
QString ageDescription(qint64 days);

// relativeAgeDescription with the first letter of every word upper case:
// "Today", "Yesterday", "3 Days Ago", "1 Month Ago"; a date on a later day
// as abbreviatedDate gives it.
QString relativeAgeTitle(const QDateTime& date, const QDateTime& now);

// The day of `date` (local time) in `locale`'s abbreviated form, without the
// time: the locale's long date without the weekday and with the month name
// abbreviated ("Mar 4, 2025" in en_US, "4. März 2025" in de_DE, "2025年3月4日"
// in ja_JP); the locale's short date where the long form gives no day, month
// and year once the weekday is gone. Empty for an invalid date.
QString abbreviatedDate(const QDateTime& date, const QLocale& locale = QLocale());

// abbreviatedDate, a comma and a blank, and the time of day in `locale`'s
// short time form without seconds ("Mar 4, 2025, 3:07 PM" in en_US,
// "4. März 2025, 15:07" in de_DE). Empty for an invalid date.
QString abbreviatedDateTime(const QDateTime& date, const QLocale& locale = QLocale());

// True when `date` lies strictly before `now` moved back by `days` local
// calendar days, time of day kept (so across a daylight-saving change the
// cutoff is 23 or 25 hours per day back, not 24). False when the cutoff cannot
// be represented (a threshold of millions of years): nothing is that old.
bool isOlderThan(int days, const QDateTime& date, const QDateTime& now);

// The cutoff of isOlderThan: `now` in local time moved back by `days` local
// calendar days; none when it cannot be represented or `now` is invalid.
std::optional<QDateTime> ageCutoff(int days, const QDateTime& now);

} // namespace DateHelpers
