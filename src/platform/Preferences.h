#pragma once

#include "platform/PreferenceMerge.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

// The user's preferences: a typed key-value store. A typed read answers absent
// when the key holds nothing or holds a value of another type, so a string
// stored under a boolean key reads as absent and the caller's default applies.
// Used on the main thread only.
class PreferencesSaveState;

class Preferences {
public:
    virtual ~Preferences() = default;

    virtual std::optional<QByteArray> data(const QString& key) const = 0;
    virtual std::optional<qint64> integer(const QString& key) const = 0;
    virtual std::optional<bool> boolean(const QString& key) const = 0;
    virtual std::optional<QStringList> stringArray(const QString& key) const = 0;
    virtual std::optional<QJsonValue> json(const QString& key) const = 0;
    // True when the key holds a value of any type.
    virtual bool contains(const QString& key) const = 0;

    virtual void setData(const QString& key, const QByteArray& value) = 0;
    virtual void setInteger(const QString& key, qint64 value) = 0;
    virtual void setBoolean(const QString& key, bool value) = 0;
    virtual void setStringArray(const QString& key, const QStringList& value) = 0;
    virtual void setJson(const QString& key, const QJsonValue& value) = 0;
    virtual void remove(const QString& key) = 0;

    // Keeps what is stored under `key` (of any type, readable or not) under
    // another key, "<key>.unreadable-<date-time>", unless such a key already
    // holds the same: for a store about to replace a value it could not decode.
    virtual void keepAside(const QString& key) = 0;
    // How a value changed here is joined with one another running copy of the
    // program stored under the same key meanwhile. Without one, this copy's
    // value replaces theirs. Stores whose value gathers several entries (a
    // list of rules, a history) give one so that both copies' entries stay.
    virtual void setMerge(const QString& key, PreferenceMerge merge) = 0;
    // Whether the values reach the disk, for the user to be told when they
    // do not; none for preferences that are not saved anywhere.
    virtual PreferencesSaveState* saveState() { return nullptr; }
};
