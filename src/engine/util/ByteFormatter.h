#pragma once

#include <QLocale>
#include <QString>

// Byte counts, storage figures, percentages and transfer rates as text.
// Sizes use decimal units (1 KB = 1,000 bytes) with the number of fraction
// digits fixed per unit (none for bytes and KB, one for MB, two for GB),
// trailing zeros dropped. Unit names are English; digits, grouping and the
// decimal separator come from `locale`.
namespace ByteFormatter {

// A figure split into its number and its unit, e.g. ("12.34", "GB").
struct Parts {
    QString value;
    QString unit;

    QString joined() const;
    friend bool operator==(const Parts&, const Parts&) = default;
};

// Bytes to GB: "512 bytes", "1 byte", "1.2 MB"; "0 B" below 1.
QString format(qint64 bytes, const QLocale& locale = QLocale());
// MB and GB only (a value below 1 MB also in MB); "0 GB" below 1.
QString formatHeadline(qint64 bytes, const QLocale& locale = QLocale());
// formatHeadline() as number and unit; grouping spaces stay in the number.
Parts headlineParts(qint64 bytes, const QLocale& locale = QLocale());
// A fraction clamped to 0...1 (NaN counts as 0) as a whole percentage: "46%".
QString percent(double fraction, const QLocale& locale = QLocale());
// percent() without the clamp: 3 is "300%", -0.5 "-50%"; NaN is "0%", and a
// share too large for a whole number stops at the largest one.
QString percentUnclamped(double fraction, const QLocale& locale = QLocale());
// Bytes per second rounded to whole bytes (halves away from zero), at least
// 0: "3.2 MB/s"; "0 KB/s" below 1,024.
QString formatRate(double bytesPerSecond, const QLocale& locale = QLocale());
// formatRate() as number and unit: ("3.2", "MB/s").
Parts rateParts(double bytesPerSecond, const QLocale& locale = QLocale());

} // namespace ByteFormatter
