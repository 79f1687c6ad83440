// The date texts of DateHelpers that the screens show (DateHelpers.h).
#include "engine/util/DateHelpers.h"

#include <QList>

namespace DateHelpers {

namespace {

// A date format split into fields (a run of one unquoted letter, "MMMM") and
// literals (anything else, quoted text included, kept as written).
struct FormatPart {
    QString text;
    bool field;
};

QList<FormatPart> splitFormat(const QString& format)
{
    QList<FormatPart> parts;
    auto addLiteral = [&parts](const QString& text) {
        if (!parts.isEmpty() && !parts.last().field)
            parts.last().text += text;
        else
            parts.append({text, false});
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? format.size() : end + 1;
            addLiteral(format.mid(i, stop - i));
            i = stop;
        } else if (c.isLetter() && c.unicode() < 128) {
            qsizetype j = i;
            while (j < format.size() && format.at(j) == c)
                ++j;
            parts.append({format.mid(i, j - i), true});
            i = j;
        } else {
            addLiteral(QString(c));
            ++i;
        }
    }
    return parts;
}

bool isWeekday(const FormatPart& part)
{
    return part.field && part.text.startsWith(QLatin1Char('d')) && part.text.size() >= 3;
}

// Whether a literal only separates fields (blanks and commas).
bool isSeparator(const FormatPart& part)
{
    if (part.field)
        return false;
    for (const QChar c : part.text)
        if (!c.isSpace() && c != QLatin1Char(',') && c != QChar(0x060C) && c != QChar(0xFF0C))
            return false;
    return true;
}

// `locale`'s long date format without the weekday, its month names
// abbreviated; empty when what is left lacks the day, the month or the year.
QString abbreviatedFormat(const QLocale& locale)
{
    QList<FormatPart> parts = splitFormat(locale.dateFormat(QLocale::LongFormat));
    for (qsizetype i = 0; i < parts.size();) {
        if (!isWeekday(parts[i])) {
            ++i;
            continue;
        }
        parts.removeAt(i);
        // The separator that went with the weekday: the one after it when the
        // weekday led, else the one before it.
        if (i == 0 && i < parts.size() && isSeparator(parts[i]))
            parts.removeAt(i);
        else if (i > 0 && isSeparator(parts[i - 1])) {
            parts.removeAt(i - 1);
            --i;
        }
    }
    bool day = false, month = false, year = false;
    QString format;
    for (FormatPart& part : parts) {
        if (part.field) {
            const QChar letter = part.text.at(0);
            day = day || letter == QLatin1Char('d');
            year = year || letter == QLatin1Char('y');
            if (letter == QLatin1Char('M')) {
                month = true;
                if (part.text.size() > 3)
                    part.text = QStringLiteral("MMM");
            }
        }
        format += part.text;
    }
    // A separator left at either end (a weekday between two separators).
    while (!parts.isEmpty() && isSeparator(parts.first())) {
        format.remove(0, parts.first().text.size());
        parts.removeFirst();
    }
    while (!parts.isEmpty() && isSeparator(parts.last())) {
        format.chop(parts.last().text.size());
        parts.removeLast();
    }
    return day && month && year ? format : QString();
}

} // namespace

QString relativeAgeTitle(const QDateTime& date, const QDateTime& now)
{
    if (isLaterDay(date, now))
        return abbreviatedDate(date);
    QString text = relativeAgeDescription(date, now);
    bool wordStart = true;
    for (QChar& c : text) {
        if (c.isSpace()) {
            wordStart = true;
            continue;
        }
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return text;
}

QString abbreviatedDate(const QDateTime& date, const QLocale& locale)
{
    if (!date.isValid())
        return QString();
    const QDate day = date.toLocalTime().date();
    const QString format = abbreviatedFormat(locale);
    if (format.isEmpty())
        return locale.toString(day, QLocale::ShortFormat);
    return locale.toString(day, format);
}

QString abbreviatedDateTime(const QDateTime& date, const QLocale& locale)
{
    if (!date.isValid())
        return QString();
    QString time = locale.timeFormat(QLocale::ShortFormat);
    // Some locales' short form still shows seconds.
    time.remove(QStringLiteral(":ss")).remove(QStringLiteral(".ss"));
    return abbreviatedDate(date, locale) + QStringLiteral(", ") + locale.toString(date.toLocalTime().time(), time);
}

} // namespace DateHelpers
