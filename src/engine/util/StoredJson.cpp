/*
 * Converts dates, ids, whole numbers and paths to and from JSON values, and unwraps records that
 * the preferences hold as JSON or as JSON text in bytes. The decoders check type and form first
 * and answer nullopt instead of a default, so a caller can tell damaged data from empty data. The
 * array and object readers pass through storedOfType to fromPreference, which does the unwrapping
 * for read() too.
 */
#include "StoredJson.h"

#include <QJsonDocument>
#include <QUtf8StringView>

#include <cmath>

namespace StoredJson {
namespace {

const QDateTime& referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

// About 31,700 years either way: far past any date the stores hold, and well
// inside what QDateTime and a double of milliseconds carry exactly enough.
constexpr double largestSeconds = 1e12;

// Written by fromPath and looked up by toPath; changing it makes paths already stored in this form
// unreadable.
const QString percentEncodedKey = QStringLiteral("percentEncoded");

// The length of the valid UTF-8 sequence at the start of `bytes`; 0 when
// there is none.
qsizetype validSequenceLength(QByteArrayView bytes)
{
    const auto lead = static_cast<unsigned char>(bytes.front());
    // The lead byte announces the length: 0xC3 gives 2, 0xE2 gives 3, and a continuation byte such
    // as 0xA9 gives 0.
    const qsizetype length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
    // first(length) below needs that many bytes, so a sequence cut off at the end of the path
    // stops here.
    if (length == 0 || length > bytes.size())
        return 0;
    // A fitting lead byte is not enough: 0xC3 followed by "a" announces two bytes but is not valid
    // UTF-8.
    return QUtf8StringView(bytes.first(length)).isValidUtf8() ? length : 0;
}

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return -1;
}

// fromPreference of `value` when it is of `type`; an empty value of `type`
// when nothing is stored.
std::optional<QJsonValue> storedOfType(const std::optional<PreferenceValue>& value, QJsonValue::Type type)
{
    // Nothing stored counts as an empty array or object, while a stored value of another type
    // gives nullopt.
    if (!value)
        return QJsonValue(type);
    std::optional<QJsonValue> stored = fromPreference(value);
    if (!stored || stored->type() != type)
        return std::nullopt;
    return stored;
}

} // namespace

QJsonValue fromDate(const QDateTime& date)
{
    return double(referenceDate().msecsTo(date)) / 1000.0;
}

std::optional<QDateTime> toDate(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double seconds = value.toDouble();
    // The bound has to be checked before the conversion: it keeps the product within 1e15, which
    // llround can return as an integer.
    if (!std::isfinite(seconds) || std::fabs(seconds) > largestSeconds)
        return std::nullopt;
    // Rounds because a fraction such as 0.001 has no exact double, and truncating could lose a
    // millisecond.
    return referenceDate().addMSecs(std::llround(seconds * 1000.0));
}

QJsonValue fromUuid(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> toUuid(const QJsonValue& value)
{
    const QString text = value.toString();
    // The length check rejects forms of other lengths, such as the 38-character one with braces.
    if (!value.isString() || text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    // fromString also answers the null id for text it cannot parse, so only the spelled-out null
    // id is accepted as one.
    if (id.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

std::optional<qint64> toWholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Whole numbers that fit are kept exactly; anything else answers the
    // fallback, and two different fallbacks tell that apart from a real value.
    const qint64 low = value.toInteger(0);
    // 2.5 answers 0 and then 1, so it is rejected; 7 answers 7 both times.
    if (low != value.toInteger(1))
        return std::nullopt;
    return low;
}

QJsonValue fromPath(const FilePath& path)
{
    const QByteArray& bytes = path.native();
    if (QUtf8StringView(bytes).isValidUtf8())
        return QString::fromUtf8(bytes);
    QByteArray encoded;
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = validSequenceLength(QByteArrayView(bytes).sliced(i));
        // A literal "%" is escaped too, so that toPath can read each "%" as the start of an
        // escape: the bytes of "50%" followed by 0xE9 become "50%25%E9".
        if (length > 0 && bytes[i] != '%') {
            encoded.append(bytes.sliced(i, length));
            i += length;
        } else {
            encoded.append('%');
            encoded.append(QByteArray(1, bytes[i]).toHex().toUpper());
            // Moves on by a single byte, so valid text right after a bad byte is still kept as
            // text.
            ++i;
        }
    }
    return QJsonObject{{percentEncodedKey, QString::fromUtf8(encoded)}};
}

std::optional<FilePath> toPath(const QJsonValue& value)
{
    // A plain string is taken literally: "%41" in it stays three characters, as fromPath leaves
    // valid UTF-8 unescaped.
    if (value.isString())
        return FilePath(value.toString().toUtf8());
    const QJsonObject object = value.toObject();
    const QJsonValue encoded = object.value(percentEncodedKey);
    // A value that is not an object arrives here as an empty one and fails the size check.
    if (object.size() != 1 || !encoded.isString())
        return std::nullopt;
    const QString text = encoded.toString();
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] != u'%') {
            qsizetype end = text.indexOf(u'%', i);
            if (end < 0)
                end = text.size();
            // Converts the whole run up to the next "%" at once, which keeps surrogate pairs
            // together for toUtf8.
            bytes.append(QStringView(text).sliced(i, end - i).toUtf8());
            i = end;
            continue;
        }
        // Both digits must exist before they are read, so a trailing "%E" is refused; "%E9" gives
        // 14 * 16 + 9 = 233.
        const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
        if (low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
        i += 3;
    }
    return FilePath(bytes);
}

std::optional<QJsonValue> fromPreference(const std::optional<PreferenceValue>& value)
{
    if (!value)
        return std::nullopt;
    // Returned whatever its JSON type; storedOfType is where a particular type is demanded.
    if (const auto* json = std::get_if<QJsonValue>(&*value))
        return *json;
    if (const auto* data = std::get_if<QByteArray>(&*value)) {
        const QJsonDocument document = QJsonDocument::fromJson(*data);
        // Bytes that do not parse give a null document, which is neither array nor object and ends
        // in nullopt.
        if (document.isArray())
            return document.array();
        if (document.isObject())
            return document.object();
    }
    return std::nullopt;
}

std::optional<QJsonArray> arrayFromPreference(const std::optional<PreferenceValue>& value)
{
    const std::optional<QJsonValue> stored = storedOfType(value, QJsonValue::Array);
    if (!stored)
        return std::nullopt;
    return stored->toArray();
}

std::optional<QJsonObject> objectFromPreference(const std::optional<PreferenceValue>& value)
{
    const std::optional<QJsonValue> stored = storedOfType(value, QJsonValue::Object);
    if (!stored)
        return std::nullopt;
    return stored->toObject();
}

QJsonObject otherFields(const QJsonObject& object, std::initializer_list<QString> known)
{
    QJsonObject other = object;
    for (const QString& key : known)
        other.remove(key);
    return other;
}

QJsonObject withFields(QJsonObject object, const QJsonObject& other)
{
    for (auto it = other.begin(); it != other.end(); ++it) {
        // The object's own fields win: {a: 1} with other {a: 2, b: 3} gives {a: 1, b: 3}.
        if (!object.contains(it.key()))
            object.insert(it.key(), it.value());
    }
    return object;
}

std::optional<QJsonValue> read(const Preferences& preferences, const QString& key)
{
    // The JSON form takes precedence; the data form is consulted only when there is none.
    if (std::optional<QJsonValue> json = preferences.json(key))
        return json;
    if (std::optional<QByteArray> data = preferences.data(key))
        return fromPreference(PreferenceValue(*data));
    return std::nullopt;
}

bool isUnset(const QJsonObject& object, const QString& key)
{
    const auto found = object.constFind(key);
    // The end check must come first, as the end iterator cannot be dereferenced.
    return found == object.constEnd() || found->isNull();
}

} // namespace StoredJson
