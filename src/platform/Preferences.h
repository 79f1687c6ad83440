#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The user's preferences: a typed key-value store. A typed read answers absent
// when the key holds nothing or holds a value of another type, so a string
// stored under a boolean key reads as absent and the caller's default applies.
// Used on the main thread only.
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual std::optional<QByteArray> data(const QString& key) const = 0;
    virtual std::optional<qint64> integer(const QString& key) const = 0;
    virtual std::optional<bool> boolean(const QString& key) const = 0;
    virtual std::optional<QStringList> stringArray(const QString& key) const = 0;
    // True when the key holds a value of any type.
    virtual bool contains(const QString& key) const = 0;

    virtual void setData(const QString& key, const QByteArray& value) = 0;
    virtual void setInteger(const QString& key, qint64 value) = 0;
    virtual void setBoolean(const QString& key, bool value) = 0;
    virtual void setStringArray(const QString& key, const QStringList& value) = 0;
    virtual void remove(const QString& key) = 0;
};
