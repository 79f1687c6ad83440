#pragma once

#include "platform/PreferenceValue.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

// Keeping a stored entry aside inside the preferences themselves: its value
// is copied to "<key>.unreadable-<yyyy-MM-dd-HHmmss>" (with "-2", "-3"...
// when that key is taken), unless a key of that form already holds the same
// value, so one value is kept once however often it is put aside.
namespace PreferenceEntries {

QString asideKey(const QString& key, const QDateTime& localTime, int counter);

// The key whose entry `key` holds kept aside; none for any other key.
std::optional<QString> keptAsideFrom(const QString& key);

// Whether `values` already keep `value` aside for `key`.
bool keepsAside(const QHash<QString, PreferenceValue>& values, const QString& key, const PreferenceValue& value);

// Keeps the value under `key` in `values` aside (nothing when there is none).
void keepAside(QHash<QString, PreferenceValue>& values, const QString& key, const QDateTime& localTime);

// Puts `value` under `key` (absent: removes the key); an entry this program
// could not read that it replaces is kept aside first. True when anything changed.
bool replace(QHash<QString, PreferenceValue>& values, const QString& key, const std::optional<PreferenceValue>& value,
             const QDateTime& localTime);

} // namespace PreferenceEntries
