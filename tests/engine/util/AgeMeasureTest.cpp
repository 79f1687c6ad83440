#include "engine/util/AgeMeasure.h"
#include "engine/util/DateHelpers.h"

#include "ScopedEnvironment.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

namespace {
// Every answer of `ages` for `date` beside DateHelpers's for the same moment.
void expectAsDateHelpers(const AgeMeasure& ages, const QDateTime& date, const QDateTime& now, int threshold)
{
    const std::string what = (date.toString(Qt::ISODateWithMs) + QStringLiteral(" from ")
                              + now.toString(Qt::ISODateWithMs) + QStringLiteral(" over %1 days").arg(threshold))
                                 .toStdString();
    EXPECT_EQ(ages.isOlder(date), DateHelpers::isOlderThan(threshold, date, now)) << what;
    EXPECT_EQ(ages.daysBefore(date), DateHelpers::daysBetween(date, now)) << what;
    EXPECT_EQ(ages.description(date), DateHelpers::relativeAgeDescription(date, now)) << what;
}

// Dates every 397 minutes over three years before `now` (at every hour of
// the day, in and out of daylight saving), every 17 minutes over the days
// around it (across the change some of the moments fall on), around
// midnight and the cutoff, before 1970, after `now`, and invalid.
QList<QDateTime> datesBefore(const QDateTime& now, int threshold)
{
    QList<QDateTime> dates;
    const qint64 end = now.toMSecsSinceEpoch();
    for (qint64 at = end - 3 * 366 * 86'400'000LL; at < end + 86'400'000LL; at += 397 * 60'000LL)
        dates.append(QDateTime::fromMSecsSinceEpoch(at, Qt::UTC));
    for (qint64 at = end - 3 * 86'400'000LL; at < end + 86'400'000LL; at += 17 * 60'000LL)
        dates.append(QDateTime::fromMSecsSinceEpoch(at, Qt::UTC));
    if (const std::optional<QDateTime> cutoff = DateHelpers::ageCutoff(threshold, now)) {
        for (const qint64 step : {-1'000LL, -1LL, 0LL, 1LL, 1'000LL})
            dates.append(cutoff->addMSecs(step).toUTC());
    }
    const QDate today = now.toLocalTime().date();
    for (int back = 0; back < 3; ++back) {
        const QDateTime midnight(today.addDays(-back), QTime(0, 0), Qt::LocalTime);
        for (const qint64 step : {-1LL, 0LL, 1LL})
            dates.append(midnight.addMSecs(step).toUTC());
    }
    dates.append(QDateTime(QDate(1969, 7, 20), QTime(20, 17), Qt::UTC));
    dates.append(QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59), Qt::UTC));
    dates.append(QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
    dates.append(QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
    dates.append(now.addYears(5).toUTC());
    dates.append(QDateTime());
    return dates;
}
}

// In zones with daylight saving on the hour, by half an hour, and with an
// offset of minutes, from moments in and out of daylight saving: every answer
// is DateHelpers's.
TEST(AgeMeasureTest, AnswersAsDateHelpersInEveryZone)
{
    for (const char* zone : {"Europe/Berlin", "America/Sao_Paulo", "Australia/Lord_Howe", "Asia/Kathmandu", "UTC"}) {
        const ScopedEnvironment timeZone("TZ", QByteArray(zone));
        SCOPED_TRACE(zone);
        const QDateTime nows[] = {
            QDateTime(QDate(2024, 3, 31), QTime(12, 0), Qt::UTC),
            QDateTime(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC),
            QDateTime(QDate(2025, 1, 15), QTime(23, 45), Qt::UTC),
            QDateTime(QDate(2024, 7, 1), QTime(0, 5), Qt::LocalTime),
        };
        for (const QDateTime& now : nows) {
            for (const int threshold : {1, 30}) {
                const AgeMeasure ages(now, threshold);
                for (const QDateTime& date : datesBefore(now, threshold))
                    expectAsDateHelpers(ages, date, now, threshold);
            }
        }
    }
}

// No usable moment or cutoff: nothing is old, every age is "today".
TEST(AgeMeasureTest, WithoutAUsableMomentOrCutoffNothingIsOld)
{
    const QDateTime date(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime now(QDate(2024, 6, 15), QTime(12, 0), Qt::UTC);
    const AgeMeasure invalid{QDateTime(), 30};
    EXPECT_FALSE(invalid.isOlder(date));
    EXPECT_EQ(invalid.description(date), QStringLiteral("today"));
    const AgeMeasure tooFarBack(now, std::numeric_limits<int>::max());
    EXPECT_FALSE(tooFarBack.isOlder(date));
    EXPECT_EQ(tooFarBack.description(date), QStringLiteral("24 years ago"));
    EXPECT_TRUE(AgeMeasure(now, 30).isOlder(date));
}
