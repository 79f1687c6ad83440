#include "PropertyList.h"

#include <QDateTime>
#include <QTimeZone>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

bool startsWithWord(QByteArrayView text, qsizetype at, QByteArrayView word)
{
    if (text.size() - at < word.size() + 1 || text.sliced(at, word.size()) != word)
        return false;
    const char next = text[at + word.size()];
    return next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\r' || next == '\n';
}

// Where the markup that holds no tags ends when `text` has one starting at
// `at` (a comment, a CDATA section, a processing instruction or a document
// type declaration): the index just after it, or -1 when it runs to the end.
// Absent when no such markup starts there.
std::optional<qsizetype> endOfTextMarkup(QByteArrayView text, qsizetype at)
{
    const auto after = [&](QByteArrayView close) -> qsizetype {
        const qsizetype found = text.indexOf(close, at);
        return found < 0 ? -1 : found + close.size();
    };
    const QByteArrayView rest = text.sliced(at);
    if (rest.startsWith("<!--"))
        return after("-->");
    if (rest.startsWith("<![CDATA["))
        return after("]]>");
    if (rest.startsWith("<?"))
        return after("?>");
    if (rest.startsWith("<!"))
        return after(">");
    return std::nullopt;
}

// True when the arrays and dictionaries of an XML document nest no deeper
// than the limit. Counts opening and closing tags; "<array/>" opens nothing,
// and what looks like a tag inside a comment, a CDATA section or a
// processing instruction counts for nothing. A closing tag with nothing open
// makes the document unreadable.
bool xmlDepthWithinLimit(QByteArrayView text)
{
    int depth = 0;
    for (qsizetype at = text.indexOf('<'); at >= 0; at = text.indexOf('<', at + 1)) {
        if (const std::optional<qsizetype> end = endOfTextMarkup(text, at)) {
            if (*end < 0)
                return true; // unterminated: left to the parser to refuse
            at = *end - 1;
            continue;
        }
        if (startsWithWord(text, at + 1, "array") || startsWithWord(text, at + 1, "dict")) {
            const qsizetype end = text.indexOf('>', at);
            if (end < 0)
                return true; // unterminated: left to the parser to refuse
            if (text[end - 1] != '/' && ++depth > PropertyList::maximumDepth)
                return false;
        } else if (startsWithWord(text, at + 1, "/array") || startsWithWord(text, at + 1, "/dict")) {
            if (--depth < 0)
                return false;
        }
    }
    return true;
}

// The object table of a binary document, enough to follow references between
// containers without building any value.
class BinaryObjects {
public:
    explicit BinaryObjects(QByteArrayView data) : document(data) {}

    // Reads the trailer and checks that the offset table lies inside the data.
    bool open()
    {
        constexpr qsizetype trailerSize = 32;
        if (document.size() < 8 + trailerSize || !document.startsWith("bplist00"))
            return false;
        const qsizetype trailer = document.size() - trailerSize;
        offsetSize = quint8(document[trailer + 6]);
        referenceSize = quint8(document[trailer + 7]);
        objectCount = number(trailer + 8, 8);
        topObject = number(trailer + 16, 8);
        tableOffset = number(trailer + 24, 8);
        tableEnd = quint64(trailer);
        if (offsetSize < 1 || offsetSize > 8 || referenceSize < 1 || referenceSize > 8)
            return false;
        if (objectCount < 1 || objectCount > tableEnd || topObject >= objectCount)
            return false;
        return tableOffset >= 8 && tableOffset <= tableEnd && objectCount * offsetSize <= tableEnd - tableOffset;
    }

    quint64 count() const { return objectCount; }
    quint64 top() const { return topObject; }

    // Where the references of a container start and how many there are
    // (zero for any other object); absent when the object is malformed.
    struct References {
        quint64 start = 0;
        quint64 count = 0;
    };
    std::optional<References> references(quint64 object) const
    {
        const quint64 offset = number(tableOffset + object * offsetSize, offsetSize);
        if (offset < 8 || offset >= tableOffset)
            return std::nullopt;
        const quint8 marker = quint8(document[offset]);
        const quint8 type = marker >> 4;
        if (type != 0xA && type != 0xC && type != 0xD)
            return References{};
        quint64 position = offset + 1;
        quint64 length = marker & 0x0F;
        if (length == 0x0F) {
            if (position >= tableEnd)
                return std::nullopt;
            const quint8 lengthMarker = quint8(document[position]);
            const quint64 bytes = quint64(1) << (lengthMarker & 0x0F);
            if ((lengthMarker >> 4) != 0x1 || bytes > 8 || position + 1 + bytes > tableEnd)
                return std::nullopt;
            length = number(position + 1, int(bytes));
            position += 1 + bytes;
        }
        const quint64 references = type == 0xD ? length * 2 : length;
        if (length > tableEnd || references * referenceSize > tableEnd - position)
            return std::nullopt;
        return References{position, references};
    }

    // The object the `index`-th reference of a container points to.
    quint64 reference(const References& references, quint64 index) const
    {
        return number(references.start + index * referenceSize, referenceSize);
    }

private:
    quint64 number(quint64 at, int bytes) const
    {
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | quint8(document[qsizetype(at) + i]);
        return value;
    }

    QByteArrayView document;
    int offsetSize = 0;
    int referenceSize = 0;
    quint64 objectCount = 0;
    quint64 topObject = 0;
    quint64 tableOffset = 0;
    quint64 tableEnd = 0;
};

// True when a binary document is well formed enough to follow, has no cycle,
// nests no deeper than the limit and expands to no more values than the
// limit. The parser copies a shared object once per reference, so a few
// hundred bytes of references to references could otherwise expand without end.
bool binaryWithinLimits(QByteArrayView data)
{
    BinaryObjects objects(data);
    if (!objects.open())
        return false;
    enum State : quint8 { unvisited, open, done };
    std::vector<State> state(objects.count(), unvisited);
    std::vector<qint64> values(objects.count(), 0);
    struct Frame {
        quint64 object;
        BinaryObjects::References references;
        quint64 next = 0;
        qint64 values = 1;
    };
    std::vector<Frame> stack;

    // Enters an object: a container goes on the stack, anything else is done.
    auto enter = [&](quint64 object) -> bool {
        const auto references = objects.references(object);
        if (!references)
            return false;
        if (references->count == 0) {
            state[object] = done;
            values[object] = 1;
            return true;
        }
        if (int(stack.size()) >= PropertyList::maximumDepth)
            return false;
        state[object] = open;
        stack.push_back(Frame{object, *references});
        return true;
    };

    if (!enter(objects.top()))
        return false;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.references.count) {
            state[frame.object] = done;
            values[frame.object] = frame.values;
            const qint64 finished = frame.values;
            stack.pop_back();
            if (!stack.empty())
                stack.back().values += finished;
            continue;
        }
        const quint64 child = objects.reference(frame.references, frame.next++);
        if (child >= objects.count() || state[child] == open)
            return false;
        if (state[child] == unvisited && !enter(child))
            return false;
        if (state[child] == done)
            stack.back().values += values[child];
        if (stack.back().values > PropertyList::maximumValues)
            return false;
    }
    return true;
}

QString takeString(char* text)
{
    QString value = text ? QString::fromUtf8(text) : QString();
    std::free(text);
    return value;
}

// The node as a Qt value; absent when arrays and dictionaries nest deeper
// than the limit below it (`depth` counts those above it), so that no
// document can take the recursion past a fixed depth.
std::optional<QVariant> toVariant(plist_t node, int depth = 0)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
    }
    case PLIST_UINT: {
        // Binary and XML integers are signed 64-bit values kept in this field.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return qint64(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        return takeString(text);
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return referenceDate.addMSecs(qint64(seconds) * 1000 + microseconds / 1000);
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        QByteArray value(bytes, qsizetype(length));
        std::free(bytes);
        return value;
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return quint64(value);
    }
    case PLIST_ARRAY: {
        if (depth >= PropertyList::maximumDepth)
            return std::nullopt;
        QVariantList list;
        const uint32_t size = plist_array_get_size(node);
        list.reserve(size);
        for (uint32_t i = 0; i < size; ++i) {
            std::optional<QVariant> item = toVariant(plist_array_get_item(node, i), depth + 1);
            if (!item)
                return std::nullopt;
            list.append(std::move(*item));
        }
        return list;
    }
    case PLIST_DICT: {
        if (depth >= PropertyList::maximumDepth)
            return std::nullopt;
        QVariantMap map;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iterator, &key, &value);
            if (!value) {
                std::free(key);
                break;
            }
            std::optional<QVariant> converted = toVariant(value, depth + 1);
            if (!converted) {
                std::free(key);
                std::free(iterator);
                return std::nullopt;
            }
            map.insert(takeString(key), std::move(*converted));
        }
        std::free(iterator);
        return map;
    }
    case PLIST_NONE:
        break;
    }
    return QVariant();
}

} // namespace

namespace PropertyList {

std::optional<QVariant> parse(QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.size() > maximumFileBytes)
        return std::nullopt;
    const bool binary = bytes.startsWith("bplist00");
    if (binary ? !binaryWithinLimits(bytes) : !xmlDepthWithinLimit(bytes))
        return std::nullopt;
    plist_t root = nullptr;
    if (binary)
        plist_from_bin(bytes.data(), uint32_t(bytes.size()), &root);
    else
        plist_from_xml(bytes.data(), uint32_t(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    std::optional<QVariant> value = toVariant(root);
    plist_free(root);
    if (!value || !value->isValid())
        return std::nullopt;
    return value;
}

std::optional<QVariant> readFile(const FilePath& path, qint64 maximumBytes)
{
    maximumBytes = std::min(maximumBytes, maximumFileBytes);
    // Look before opening, so a device or FIFO is never opened at all; then
    // open without blocking and look again at what was opened.
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode) || facts.st_size > maximumBytes)
        return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes;
    bool readable = ::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_size <= maximumBytes;
    if (readable) {
        // One byte more than the file's size shows whether it grew since.
        bytes.resize(qsizetype(facts.st_size) + 1);
        qsizetype filled = 0;
        while (filled < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                readable = false;
                break;
            }
            if (got == 0)
                break;
            filled += got;
        }
        bytes.truncate(filled);
    }
    ::close(fd);
    if (!readable || bytes.size() > facts.st_size)
        return std::nullopt;
    return parse(bytes);
}

std::optional<QVariantMap> readDictionary(const FilePath& path)
{
    const std::optional<QVariant> value = readFile(path);
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

} // namespace PropertyList
