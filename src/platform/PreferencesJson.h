#pragma once

#include "platform/PreferenceValue.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// The JSON form of the preferences file, which keeps every value's type:
// {"key": {"integer": "30"}, "other": {"data": "<base64>"}}. An entry that
// does not decode (a type this program does not know, a value of the wrong
// form) is read as an UnreadablePreference holding the entry as found, and
// written back as it was.
namespace PreferencesJson {

QByteArray encode(const QHash<QString, PreferenceValue>& values);
// Absent when the text is not a JSON object.
std::optional<QHash<QString, PreferenceValue>> parse(const QByteArray& json);

} // namespace PreferencesJson
