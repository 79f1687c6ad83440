#pragma once

#include "platform/PreferenceValue.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The JSON form of the preferences file, which keeps every value's type:
// {"key": {"integer": "30"}, "list": {"json": [...]}, "other": {"data":
// "<base64>"}}. An entry that does not decode (a type this program does not
// know, a value of the wrong form) is read as an UnreadablePreference holding
// the entry as found, and written back as it was.
//
// The text is read key by key (LenientJson): a value that does not read
// costs its key only, a text cut short keeps the keys before the cut, and
// text that is not valid UTF-8 is read with U+FFFD in its place.
namespace PreferencesJson {

struct Reading {
    // The text is a JSON object (else nothing is read).
    bool isObject = false;
    QHash<QString, PreferenceValue> values;
    // Keys whose values did not read, in the order written.
    QStringList unreadKeys;
    // Keys whose text was not valid UTF-8, read with U+FFFD in its place.
    QStringList repairedKeys;
    // The text ends before the object does: what followed is not known.
    bool cut = false;
    // Everything was read as written: the values hold all the text held.
    bool whole = false;
};

QByteArray encode(const QHash<QString, PreferenceValue>& values);
Reading read(QByteArrayView json);
// The values read; absent when the text is not a JSON object.
std::optional<QHash<QString, PreferenceValue>> parse(const QByteArray& json);

} // namespace PreferencesJson
