#include "ByteFormatter.h"

#include "engine/util/SaturatingMath.h"

#include <array>
#include <cmath>

namespace ByteFormatter {
namespace {

enum Unit { bytesUnit, kilobytesUnit, megabytesUnit, gigabytesUnit };

struct UnitRule {
    qint64 divisor;
    int fractionDigits;
    const char* name;
};

constexpr std::array<UnitRule, 4> unitRules{{
    {1, 0, "bytes"},
    {1'000, 0, "KB"},
    {1'000'000, 1, "MB"},
    {1'000'000'000, 2, "GB"},
}};

constexpr qint64 powerOfTen(int exponent)
{
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// `count` in steps of `step`, rounded half up (count is at least 1, so no
// intermediate value can overflow).
qint64 roundedSteps(qint64 count, qint64 step)
{
    const qint64 whole = count / step;
    const qint64 rest = count % step;
    return rest >= step - rest ? whole + 1 : whole;
}

QString paddedDigits(qint64 value, int width, const QLocale& locale)
{
    QString digits = locale.toString(value);
    const QString zero = locale.zeroDigit();
    while (digits.size() < width * zero.size())
        digits.prepend(zero);
    return digits;
}

// A count of at least 1 byte in the largest unit from `smallest` up to GB
// that it reaches; a count that rounds up to 1,000 of its unit moves on to
// the next unit ("1 MB", not "1,000 KB").
Parts formatCount(qint64 count, Unit smallest, const QLocale& locale)
{
    int unit = gigabytesUnit;
    while (unit > smallest && count < unitRules[unit].divisor)
        --unit;

    qint64 scaled = 0;
    qint64 scale = 1;
    for (;;) {
        const UnitRule& rule = unitRules[unit];
        scale = powerOfTen(rule.fractionDigits);
        scaled = roundedSteps(count, rule.divisor / scale);
        if (unit == gigabytesUnit || scaled / scale < 1'000)
            break;
        ++unit;
    }

    qint64 fraction = scaled % scale;
    int shownDigits = unitRules[unit].fractionDigits;
    while (shownDigits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --shownDigits;
    }
    QString value = locale.toString(scaled / scale);
    if (shownDigits > 0)
        value += locale.decimalPoint() + paddedDigits(fraction, shownDigits, locale);

    QString unitName = QString::fromLatin1(unitRules[unit].name);
    if (unit == bytesUnit && count == 1)
        unitName = QStringLiteral("byte");
    return {value, unitName};
}

Parts generalParts(qint64 bytes, const QLocale& locale)
{
    if (bytes < 1)
        return {QStringLiteral("0"), QStringLiteral("B")};
    return formatCount(bytes, bytesUnit, locale);
}

} // namespace

QString Parts::joined() const
{
    return unit.isEmpty() ? value : value + u' ' + unit;
}

QString format(qint64 bytes, const QLocale& locale)
{
    return generalParts(bytes, locale).joined();
}

QString formatHeadline(qint64 bytes, const QLocale& locale)
{
    return headlineParts(bytes, locale).joined();
}

Parts headlineParts(qint64 bytes, const QLocale& locale)
{
    if (bytes < 1)
        return {QStringLiteral("0"), QStringLiteral("GB")};
    return formatCount(bytes, megabytesUnit, locale);
}

QString percent(double fraction, const QLocale& locale)
{
    // Written so that NaN fails the first test and counts as 0.
    const double clamped = fraction >= 0 ? std::min(fraction, 1.0) : 0.0;
    return percentUnclamped(clamped, locale);
}

QString percentUnclamped(double fraction, const QLocale& locale)
{
    // NaN counts as 0; infinities and huge shares stop at the qint64 limits.
    const qint64 wholePercent = SaturatingMath::toInt64(std::round(fraction * 100));
    return locale.toString(wholePercent) + locale.percent();
}

QString formatRate(double bytesPerSecond, const QLocale& locale)
{
    return rateParts(bytesPerSecond, locale).joined();
}

Parts rateParts(double bytesPerSecond, const QLocale& locale)
{
    const double rounded = std::round(bytesPerSecond);
    // NaN fails the test and counts as 0; infinities stop at the qint64 maximum.
    const qint64 count = rounded > 0 ? SaturatingMath::toInt64(rounded) : 0;
    if (count < 1'024)
        return {QStringLiteral("0"), QStringLiteral("KB/s")};
    Parts parts = formatCount(count, bytesUnit, locale);
    parts.unit += QStringLiteral("/s");
    return parts;
}

} // namespace ByteFormatter
