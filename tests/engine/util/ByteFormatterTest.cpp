/*
 * Checks the texts made for byte counts, transfer rates and percentages against tables of exact
 * strings. The tables use a fixed US English locale, so the expected separators do not depend on
 * the machine; other tests pass French and German, or swap the default locale for a single call.
 * Headline and rate figures go through a shared helper that compares the split value and unit as
 * well as the joined text. Zero, negative, NaN, infinite and very large inputs have rows of their
 * own beside the ordinary magnitudes.
 */
#include "engine/util/ByteFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);
constexpr qint64 maxBytes = std::numeric_limits<qint64>::max();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// A figure expected as value and unit, and as the two joined by one space.
struct PartsCase {
    // A double, so one table type serves whole byte counts as well as fractional, NaN and infinite
    // rates.
    double amount;
    const char* value;
    const char* unit;
};

// The caller passes both forms of the same figure, so the split and the joined function are held
// to the same row.
void expectParts(const ByteFormatter::Parts& parts, const QString& text, const PartsCase& expected)
{
    EXPECT_EQ(parts.value, expected.value) << expected.amount;
    EXPECT_EQ(parts.unit, expected.unit) << expected.amount;
    // Joined from the expected strings rather than from `parts`, so a wrong part cannot hide the
    // same mistake in the text.
    EXPECT_EQ(text, QString(expected.value) + ' ' + expected.unit) << expected.amount;
}

} // namespace

TEST(ByteFormatterTest, FormatPicksUnitAndDigitsByMagnitude)
{
    struct Case {
        qint64 bytes;
        const char* text;
    };
    // KB shows no decimals, MB at most one and GB at most two, with trailing zeros dropped. The
    // unit depends on the rounded figure: 999,949,999 is 999.949999 MB and stays 999.9 MB, while
    // 999,950,000 would round to 1,000.0 MB and becomes 1 GB. GB is the largest unit, so larger
    // counts only gain digit groups.
    const Case cases[] = {
        {0, "0 B"},
        {-5, "0 B"},
        {std::numeric_limits<qint64>::min(), "0 B"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {512, "512 bytes"},
        {999, "999 bytes"},
        {1'000, "1 KB"},
        {1'499, "1 KB"},
        {1'500, "2 KB"},
        {999'499, "999 KB"},
        // Rounds up to 1,000 KB, so it moves on to MB.
        {999'500, "1 MB"},
        {1'000'000, "1 MB"},
        {1'200'000, "1.2 MB"},
        // Halves round up.
        {1'150'000, "1.2 MB"},
        {1'149'999, "1.1 MB"},
        {999'949'999, "999.9 MB"},
        {999'950'000, "1 GB"},
        {1'500'000'000, "1.5 GB"},
        {1'234'567'890, "1.23 GB"},
        {1'205'000'000, "1.21 GB"},
        {12'340'000'000, "12.34 GB"},
        {5'000'000'000'000, "5,000 GB"},
        {maxBytes, "9,223,372,036.85 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteFormatter::format(c.bytes, english), c.text) << c.bytes;
}

TEST(ByteFormatterTest, HeadlineUsesOnlyMegabytesAndGigabytes)
{
    // Zero and negative counts give 0 GB, but a single byte is already counted in MB and rounds to
    // 0 there. With no KB step, 500,000 bytes is 0.5 MB.
    const PartsCase cases[] = {
        {0, "0", "GB"},
        {-1, "0", "GB"},
        {1, "0", "MB"},
        {500'000, "0.5", "MB"},
        {1'200'000, "1.2", "MB"},
        {999'960'000, "1", "GB"},
        {12'340'000'000, "12.34", "GB"},
        {2'500'000'000'000, "2,500", "GB"},
    };
    for (const PartsCase& c : cases) {
        // The cast is exact: the amounts in this table are whole numbers far below 2^53.
        const auto bytes = static_cast<qint64>(c.amount);
        expectParts(ByteFormatter::headlineParts(bytes, english), ByteFormatter::formatHeadline(bytes, english), c);
    }
}

TEST(ByteFormatterTest, SeparatorsFollowTheLocaleAndStayInTheValue)
{
    // French groups digits with a space character; the split into value and
    // unit must not break the number there.
    const QLocale french(QLocale::French, QLocale::France);
    // Taken from the locale, because which space character French uses depends on the locale data.
    // The size is asserted before front() is read, and a separator that is no space would leave
    // the split untested.
    const QString group = french.groupSeparator();
    ASSERT_EQ(group.size(), 1);
    ASSERT_TRUE(group.front().isSpace()) << int(group.front().unicode());

    // 1,234,567,000,000 bytes is 1,234.567 GB, which rounds to 1,234.57.
    const ByteFormatter::Parts parts = ByteFormatter::headlineParts(1'234'567'000'000, french);
    EXPECT_EQ(parts.value, "1" + group + "234,57");
    EXPECT_EQ(parts.unit, "GB");
    EXPECT_EQ(ByteFormatter::format(1'234'567'000'000, french), "1" + group + "234,57 GB");

    // The same amount as a rate has the same digits; only the unit gains "/s".
    const ByteFormatter::Parts rate = ByteFormatter::rateParts(1'234'567'000'000.0, french);
    EXPECT_EQ(rate.value, parts.value);
    EXPECT_EQ(rate.unit, "GB/s");

    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(ByteFormatter::format(1'234'567'000'000, german), "1.234,57 GB");
    EXPECT_EQ(ByteFormatter::format(1'200'000, german), "1,2 MB");
}

TEST(ByteFormatterTest, UsesTheDefaultLocaleWhenNoneIsGiven)
{
    // A default-constructed QLocale takes the current default, so this has to come before
    // setDefault. The default is shared by the whole process and is put back before the check.
    const QLocale previous;
    QLocale::setDefault(english);
    const QString text = ByteFormatter::format(5'000'000'000'000);
    QLocale::setDefault(previous);
    EXPECT_EQ(text, "5,000 GB");
}

TEST(ByteFormatterTest, PercentClampsToWholePercentages)
{
    struct Case {
        double fraction;
        const char* text;
    };
    // The rounding is to the nearest whole percent, halves up: 0.005 is 0.5 percent and gives 1%,
    // 0.994 is 99.4 percent and gives 99%. NaN counts as zero, and the infinities clamp to the two
    // ends.
    const Case cases[] = {
        {0.456, "46%"}, {1.0, "100%"}, {0.0, "0%"},        {0.005, "1%"},      {0.994, "99%"},
        {-0.2, "0%"},   {1.7, "100%"}, {notANumber, "0%"}, {infinity, "100%"}, {-infinity, "0%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteFormatter::percent(c.fraction, english), c.text) << c.fraction;
}

TEST(ByteFormatterTest, PercentUnclampedKeepsSharesBeyondTheWhole)
{
    struct Case {
        double fraction;
        const char* text;
    };
    // Negative shares keep their sign and large ones are grouped. Infinity stops at the largest
    // qint64, while NaN is still zero.
    const Case cases[] = {
        {0.456, "46%"},           {3.0, "300%"},
        {-0.5, "-50%"},           {notANumber, "0%"},
        {12'345.0, "1,234,500%"}, {infinity, "9,223,372,036,854,775,807%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteFormatter::percentUnclamped(c.fraction, english), c.text) << c.fraction;
}

TEST(ByteFormatterTest, RatesBelow1024BytesPerSecondShowAsZero)
{
    // The threshold applies to the rounded rate: 1,023.4 becomes 1,023 and shows as zero, 1,023.5
    // becomes 1,024 and passes. The units still step by 1,000, so 1,024 is 1.024 KB and shows as
    // 1. A zero rate is given in KB/s, unlike the zero headline in GB.
    const PartsCase cases[] = {
        {0, "0", "KB/s"},
        {1'000, "0", "KB/s"},
        {1'023.4, "0", "KB/s"},
        {1'023.5, "1", "KB/s"},
        {1'024, "1", "KB/s"},
        {3'200'000, "3.2", "MB/s"},
        {-5, "0", "KB/s"},
        {-infinity, "0", "KB/s"},
        {notANumber, "0", "KB/s"},
        // Past the qint64 range the count stops at its largest value.
        {1e300, "9,223,372,036.85", "GB/s"},
        {infinity, "9,223,372,036.85", "GB/s"},
    };
    for (const PartsCase& c : cases)
        expectParts(ByteFormatter::rateParts(c.amount, english), ByteFormatter::formatRate(c.amount, english), c);
}
