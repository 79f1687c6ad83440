// The date texts the screens show: capitalised relative ages, abbreviated
// dates with and without the time, in explicit locales.
#include "engine/util/DateHelpers.h"
#include "LocalTime.h"

#include <gtest/gtest.h>

TEST(DateTexts, RelativeAgeTitleCapitalisesEveryWord)
{
    const QDateTime now = local(2024, 6, 15, 12);
    struct Case {
        int days;
        const char* text;
    };
    const Case cases[] = {
        {0, "Today"},         {1, "Yesterday"},    {3, "3 Days Ago"},    {30, "1 Month Ago"},
        {90, "3 Months Ago"}, {365, "1 Year Ago"}, {800, "2 Years Ago"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateHelpers::relativeAgeTitle(now.addDays(-c.days), now), QString::fromUtf8(c.text)) << c.days;
    // A date on a later day is shown as that day, as the locale writes it.
    EXPECT_EQ(DateHelpers::relativeAgeTitle(now.addDays(2), now), DateHelpers::abbreviatedDate(now.addDays(2)));
}

TEST(DateTexts, AbbreviatedDateInEachLocale)
{
    const QDateTime date = local(2025, 3, 4, 15, 7, 42);
    struct Case {
        const char* locale;
        const char* date;
        const char* dateTime;
    };
    const Case cases[] = {
        {"en_US", "Mar 4, 2025", "Mar 4, 2025, 3:07 PM"}, {"en_GB", "4 Mar 2025", "4 Mar 2025, 15:07"},
        {"de_DE", "4. März 2025", "4. März 2025, 15:07"}, {"fr_FR", "4 mars 2025", "4 mars 2025, 15:07"},
        {"ja_JP", "2025年3月4日", "2025年3月4日, 15:07"}, {"C", "4 Mar 2025", "4 Mar 2025, 15:07"},
    };
    for (const Case& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(DateHelpers::abbreviatedDate(date, locale), QString::fromUtf8(c.date)) << c.locale;
        EXPECT_EQ(DateHelpers::abbreviatedDateTime(date, locale), QString::fromUtf8(c.dateTime)) << c.locale;
    }
}

TEST(DateTexts, TheDayIsTheLocalOne)
{
    // 23:30 UTC on 4 March is 00:30 on 5 March in Berlin (ctest sets the zone).
    const QDateTime utc(QDate(2025, 3, 4), QTime(23, 30), Qt::UTC);
    ASSERT_EQ(utc.toLocalTime().date(), QDate(2025, 3, 5)) << "run with TZ=Europe/Berlin";
    EXPECT_EQ(DateHelpers::abbreviatedDate(utc, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("Mar 5, 2025"));
}

TEST(DateTexts, AnInvalidDateHasNoText)
{
    EXPECT_EQ(DateHelpers::abbreviatedDate(QDateTime(), QLocale::c()), QString());
    EXPECT_EQ(DateHelpers::abbreviatedDateTime(QDateTime(), QLocale::c()), QString());
}
