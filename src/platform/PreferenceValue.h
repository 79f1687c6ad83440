#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QStringList>
#include <variant>

// A stored entry this program cannot read (a type it does not know, or a
// value that does not decode): kept as it was found, so that it is written
// back unchanged. Typed reads answer absent for it.
struct UnreadablePreference {
    QJsonValue stored;
    friend bool operator==(const UnreadablePreference&, const UnreadablePreference&) = default;
};

// One stored preference value with its type kept. A QJsonValue is a record
// of the program's own stored as plain JSON, for a person to read.
using PreferenceValue = std::variant<QByteArray, qint64, bool, QStringList, QJsonValue, UnreadablePreference>;
