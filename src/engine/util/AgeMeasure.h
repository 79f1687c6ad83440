#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The ages of many dates measured from one moment, as DateHelpers measures
// them (local calendar days), for a scan that dates thousands of files: the
// moment's local day and the age cutoff are worked out once, and each date's
// local day is read from the C library's time zone as loaded then, without
// the re-read of the zone file that every local-time conversion of QDateTime
// costs.
class AgeMeasure {
public:
    // Ages measured from `now`; `thresholdDays` is the age isOlder() asks for.
    AgeMeasure(const QDateTime& now, int thresholdDays);

    // DateHelpers::isOlderThan(thresholdDays, date, now).
    bool isOlder(const QDateTime& date) const;
    // DateHelpers::daysBetween(date, now).
    qint64 daysBefore(const QDateTime& date) const;
    // DateHelpers::relativeAgeDescription(date, now).
    QString description(const QDateTime& date) const;

private:
    QDateTime moment;
    std::optional<QDate> today;
    // In UTC: comparing with a local time would convert it every time.
    std::optional<QDateTime> cutoff;
};
