#pragma once

#include <QByteArrayView>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// Reads the members of a JSON object as far as they go, for a file that must
// not be lost as a whole for one bad byte: each member is read on its own,
// so a value that does not read costs that member only (the reader goes on
// after it: at the next comma or the end of the object, or, where its
// brackets do not match, at the next line that starts a member as the
// program writes the file), a text cut short
// keeps the members before the cut, and text inside a string that is not
// valid UTF-8 is read with U+FFFD in its place. Escapes that name half of a
// surrogate pair alone are read the same way. Otherwise the grammar is
// JSON's; nesting deeper than maximumDepth does not read.
namespace LenientJson {

constexpr int maximumDepth = 256;

struct Member {
    QString key;
    // Absent when the value does not read.
    std::optional<QJsonValue> value;
    // The key or the value held text that is not valid UTF-8 (or half a
    // surrogate pair): read with U+FFFD in its place.
    bool repaired = false;
};

struct ObjectReading {
    // The text begins with an object (after blanks): otherwise nothing is read.
    bool isObject = false;
    // The members in the order written; a key written twice is there twice.
    QList<Member> members;
    // The text ends before the object does.
    bool cut = false;
    // Something between the members that is neither a member nor a
    // separator was passed over, or text follows the object.
    bool skipped = false;

    // Everything was read as written.
    bool isWhole() const;
};

ObjectReading readObject(QByteArrayView text);

} // namespace LenientJson
