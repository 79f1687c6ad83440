/*
 * Reads a JSON object member by member, so that damage to one value need not lose the others.
 * readObject drives a Reader, one position moving over a borrowed byte view. It reads a key, a
 * colon and a value, then expects a comma or closing brace. When a member fails, skipToSeparator
 * scans again from its value, and skipToNextLine takes over if that scan runs out of text. The
 * repaired flag on the Reader is shared by all string reading and is cleared before each member,
 * so it describes that member's key and value together.
 */
#include "LenientJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUtf8StringView>

namespace LenientJson {
namespace {

constexpr char16_t replacement = 0xFFFD;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One pass over the text. Each read function starts at the first byte of
// what it reads and ends past it; on failure the position is wherever the
// reading stopped.
class Reader {
public:
    explicit Reader(QByteArrayView text) : bytes(text) {}

    QByteArrayView bytes;
    qsizetype at = 0;
    // Text that is not valid UTF-8 was met since the caller last cleared it.
    bool repaired = false;

    bool atEnd() const { return at >= bytes.size(); }
    // Has no bounds check, so atEnd() must be tested first; sees() does both.
    char current() const { return bytes[at]; }
    bool sees(char c) const { return !atEnd() && current() == c; }

    void skipBlanks()
    {
        while (!atEnd() && isBlank(current()))
            ++at;
    }

    // depth counts the brackets already open around this value. readObject passes 0, so a member's
    // value may nest 256 brackets and the 257th fails. What follows the value is left for the
    // caller to check.
    std::optional<QJsonValue> value(int depth)
    {
        skipBlanks();
        if (atEnd())
            return std::nullopt;
        switch (current()) {
        case '{':
            return object(depth + 1);
        case '[':
            return array(depth + 1);
        case '"':
            if (auto read = string())
                return QJsonValue(*read);
            return std::nullopt;
        case 't':
            return literal("true", QJsonValue(true));
        case 'f':
            return literal("false", QJsonValue(false));
        case 'n':
            return literal("null", QJsonValue(QJsonValue::Null));
        default:
            // Any other byte lands here, and number() fails unless it finds a digit. That is how a
            // missing value, as in "[1,]", is refused.
            return number();
        }
    }

    std::optional<QString> string()
    {
        ++at; // the opening quote
        QString out;
        qsizetype runStart = at;
        // Plain bytes are decoded a run at a time, between escapes. Cutting at a quote or
        // backslash cannot split a character, because every byte of a multi-byte UTF-8 sequence is
        // 0x80 or above.
        const auto takeRun = [&] {
            const QByteArrayView run = bytes.sliced(runStart, at - runStart);
            if (!QUtf8StringView(run).isValidUtf8())
                repaired = true;
            out += QString::fromUtf8(run);
        };
        while (!atEnd()) {
            const char c = current();
            if (c == '"') {
                takeRun();
                ++at;
                return out;
            }
            if (c != '\\') {
                ++at;
                continue;
            }
            // The run before the backslash must go out first, or the escaped character would land
            // ahead of it.
            takeRun();
            ++at;
            if (atEnd())
                return std::nullopt;
            const char escaped = current();
            ++at;
            switch (escaped) {
            case '"':
            case '\\':
            case '/':
                out += QChar(escaped);
                break;
            case 'b':
                out += u'\b';
                break;
            case 'f':
                out += u'\f';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case 'u':
                if (!unicodeEscape(out))
                    return std::nullopt;
                break;
            default:
                return std::nullopt;
            }
            runStart = at;
        }
        return std::nullopt;
    }

private:
    // Four hex digits at the position, or none.
    std::optional<char16_t> hexUnit()
    {
        // The position moves only once all four digits have been read, so a failure here consumes
        // nothing.
        if (at + 4 > bytes.size())
            return std::nullopt;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(bytes[at + i]);
            if (digit < 0)
                return std::nullopt;
            // For "00e9" the unit goes 0, 0, 14, then 14 * 16 + 9 = 233, which is U+00E9.
            unit = unit * 16 + digit;
        }
        at += 4;
        return char16_t(unit);
    }

    // After "\u": the code unit, joined with a following low surrogate.
    bool unicodeEscape(QString& out)
    {
        const auto unit = hexUnit();
        if (!unit)
            return false;
        // A high surrogate takes its low half along below, so a low one met here has no partner.
        if (QChar::isLowSurrogate(*unit)) {
            out += QChar(replacement);
            repaired = true;
            return true;
        }
        if (!QChar::isHighSurrogate(*unit)) {
            out += QChar(*unit);
            return true;
        }
        if (bytes.sliced(at).startsWith("\\u")) {
            const qsizetype before = at;
            at += 2;
            const auto low = hexUnit();
            if (low && QChar::isLowSurrogate(*low)) {
                out += QChar(*unit);
                out += QChar(*low);
                return true;
            }
            at = before; // read on its own next
        }
        out += QChar(replacement);
        repaired = true;
        return true;
    }

    std::optional<QJsonValue> literal(QByteArrayView word, const QJsonValue& meaning)
    {
        // Matches a prefix only: "trueish" passes here and is refused by the caller, which finds
        // no separator after "true".
        if (!bytes.sliced(at).startsWith(word))
            return std::nullopt;
        at += word.size();
        return meaning;
    }

    std::optional<QJsonValue> number()
    {
        const qsizetype start = at;
        const auto digits = [this] {
            const qsizetype from = at;
            while (!atEnd() && isDigit(current()))
                ++at;
            return at > from;
        };
        if (sees('-'))
            ++at;
        // A leading zero stands alone, as JSON requires. "012" stops after the 0, and the caller
        // then fails on the "1".
        if (sees('0'))
            ++at;
        else if (!digits())
            return std::nullopt;
        bool whole = true;
        if (sees('.')) {
            ++at;
            whole = false;
            if (!digits())
                return std::nullopt;
        }
        if (sees('e') || sees('E')) {
            ++at;
            whole = false;
            if (sees('+') || sees('-'))
                ++at;
            if (!digits())
                return std::nullopt;
        }
        const QByteArray written = bytes.sliced(start, at - start).toByteArray();
        bool ok = false;
        // Whole numbers are tried as 64-bit integers first, since a double is exact only up to
        // 2^53. One past that range, such as 9223372036854775808, falls through to the double
        // below.
        if (whole) {
            const qint64 integer = written.toLongLong(&ok);
            if (ok)
                return QJsonValue(integer);
        }
        const double real = written.toDouble(&ok);
        // A number too large for a double, such as 1e999, does not read.
        if (!ok)
            return std::nullopt;
        return QJsonValue(real);
    }

    std::optional<QJsonValue> array(int depth)
    {
        // Checked before going deeper, so the recursion through value() stays bounded whatever the
        // text holds.
        if (depth > maximumDepth)
            return std::nullopt;
        ++at;
        QJsonArray out;
        skipBlanks();
        if (sees(']')) {
            ++at;
            return out;
        }
        for (;;) {
            auto element = value(depth);
            if (!element)
                return std::nullopt;
            out.append(*element);
            skipBlanks();
            if (sees(',')) {
                ++at;
                continue;
            }
            if (sees(']')) {
                ++at;
                return out;
            }
            return std::nullopt;
        }
    }

    std::optional<QJsonValue> object(int depth)
    {
        if (depth > maximumDepth)
            return std::nullopt;
        ++at;
        QJsonObject out;
        skipBlanks();
        if (sees('}')) {
            ++at;
            return out;
        }
        for (;;) {
            skipBlanks();
            // Also refuses a comma directly before the closing brace in a nested object.
            if (!sees('"'))
                return std::nullopt;
            auto key = string();
            if (!key)
                return std::nullopt;
            skipBlanks();
            if (!sees(':'))
                return std::nullopt;
            ++at;
            auto member = value(depth);
            if (!member)
                return std::nullopt;
            // In a nested object the last of two equal keys wins, whereas readObject lists both of
            // its own.
            out.insert(*key, *member);
            skipBlanks();
            if (sees(',')) {
                ++at;
                continue;
            }
            if (sees('}')) {
                ++at;
                return out;
            }
            return std::nullopt;
        }
    }
};

// From `from`, past what is left of a member that did not read: to the
// next "," or "}" outside strings and brackets. False at the end of the text.
bool skipToSeparator(Reader& reader, qsizetype from)
{
    // Starts over from the given place, since the failed read may have stopped inside a string or
    // bracket, where the depth is unknown.
    reader.at = from;
    int depth = 0;
    bool inString = false;
    for (; !reader.atEnd(); ++reader.at) {
        const char c = reader.current();
        if (inString) {
            // Steps over the escaped byte so that \" does not end the string. With a backslash as
            // the last byte the position passes the size by one, which atEnd() still takes as the
            // end.
            if (c == '\\')
                ++reader.at;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '{':
        case '[':
            ++depth;
            break;
        // A stray "]" is ignored at depth 0. Bracket kinds are not told apart, so "[" may be
        // closed by "}".
        case ']':
            if (depth > 0)
                --depth;
            break;
        case '}':
            if (depth == 0)
                return true;
            --depth;
            break;
        case ',':
            if (depth == 0)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

// From `from`, the start of the next member as the program writes the file
// (on a line of its own, indented by four blanks): where reading goes on when
// the brackets of what did not read do not match. False when there is none.
bool skipToNextLine(Reader& reader, qsizetype from)
{
    // Exactly four blanks must precede the quote, so deeper indented keys do not match. The match
    // starts at a newline, which is never the first byte of a member, so each retry moves forward.
    const qsizetype next = reader.bytes.indexOf("\n    \"", from);
    if (next < 0)
        return false;
    reader.at = next;
    return true;
}

} // namespace

bool ObjectReading::isWhole() const
{
    if (!isObject || cut || skipped)
        return false;
    // Tests that a value is present, not what it is: a member holding JSON null counts as read.
    return std::all_of(members.cbegin(), members.cend(),
                       [](const Member& member) { return member.value && !member.repaired; });
}

ObjectReading readObject(QByteArrayView text)
{
    ObjectReading reading;
    Reader reader(text);
    reader.skipBlanks();
    if (!reader.sees('{'))
        return reading;
    reading.isObject = true;
    ++reader.at;
    for (;;) {
        reader.skipBlanks();
        if (reader.atEnd()) {
            reading.cut = true;
            return reading;
        }
        if (reader.sees('}')) {
            ++reader.at;
            break;
        }
        const qsizetype memberStart = reader.at;
        // Cleared before the key, so that a repair in either key or value marks this member.
        reader.repaired = false;
        std::optional<QString> key;
        if (reader.sees('"'))
            key = reader.string();
        reader.skipBlanks();
        const bool named = key && reader.sees(':');
        std::optional<QJsonValue> value;
        // Without a key and colon, the scan for a separator restarts at the member itself.
        qsizetype valueStart = memberStart;
        if (named) {
            ++reader.at;
            valueStart = reader.at;
            value = reader.value(0);
            reader.skipBlanks();
            // Something after the value but the separator: the value is not
            // what was meant.
            if (value && !reader.sees(',') && !reader.sees('}'))
                value.reset();
        }
        // A value still set here is followed by a comma or brace. A number at the very end of the
        // text was dropped above, as "12" may be the start of "123". An unclosed "[" hides later
        // commas from the scan, which then reaches the end and leaves it to the line search.
        if (!value && !skipToSeparator(reader, valueStart)) {
            if (named)
                reading.members.append({*key, std::nullopt, reader.repaired});
            else
                reading.skipped = true;
            if (skipToNextLine(reader, valueStart))
                continue;
            reading.cut = true;
            return reading;
        }
        if (named)
            reading.members.append({*key, value, reader.repaired});
        else
            reading.skipped = true;
        // Both ways here leave the position on a comma or closing brace.
        if (reader.sees(',')) {
            ++reader.at;
            continue;
        }
        ++reader.at; // the "}"
        break;
    }
    reader.skipBlanks();
    if (!reader.atEnd())
        reading.skipped = true;
    return reading;
}

} // namespace LenientJson
