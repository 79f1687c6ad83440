#pragma once

#include "platform/PreferenceEntries.h"
#include "platform/PreferenceValue.h"
#include "platform/Preferences.h"

#include <QHash>

// Preferences held in memory: for tests and for anything that must not touch
// the user's stored values, and the values a stored file holds while the
// program runs. An entry that could not be read (UnreadablePreference) that
// a change replaces is kept aside first (PreferenceEntries). setRaw stores a value of any type under a key, which lets
// tests plant values of the wrong type.
class MemoryPreferences : public Preferences {
public:
    MemoryPreferences() = default;
    explicit MemoryPreferences(QHash<QString, PreferenceValue> values) : values_(std::move(values)) {}

    std::optional<QByteArray> data(const QString& key) const override { return read<QByteArray>(key); }
    std::optional<qint64> integer(const QString& key) const override { return read<qint64>(key); }
    std::optional<bool> boolean(const QString& key) const override { return read<bool>(key); }
    std::optional<QStringList> stringArray(const QString& key) const override { return read<QStringList>(key); }
    std::optional<QJsonValue> json(const QString& key) const override { return read<QJsonValue>(key); }
    bool contains(const QString& key) const override { return values_.contains(key); }

    void setData(const QString& key, const QByteArray& value) override { setRaw(key, value); }
    void setInteger(const QString& key, qint64 value) override { setRaw(key, value); }
    void setBoolean(const QString& key, bool value) override { setRaw(key, value); }
    void setStringArray(const QString& key, const QStringList& value) override { setRaw(key, value); }
    void setJson(const QString& key, const QJsonValue& value) override { setRaw(key, value); }
    void remove(const QString& key) override
    {
        if (PreferenceEntries::replace(values_, key, std::nullopt, QDateTime::currentDateTime()))
            changed();
    }
    void keepAside(const QString& key) override
    {
        const qsizetype before = values_.size();
        PreferenceEntries::keepAside(values_, key, QDateTime::currentDateTime());
        if (values_.size() != before)
            changed();
    }
    void setMerge(const QString&, PreferenceMerge) override {}

    // Every call counts as a change, also one that stores the same value.
    void setRaw(const QString& key, PreferenceValue value)
    {
        PreferenceEntries::replace(values_, key, std::move(value), QDateTime::currentDateTime());
        changed();
    }
    const QHash<QString, PreferenceValue>& values() const { return values_; }

protected:
    // Called after every change of the values.
    virtual void changed() {}

private:
    template <typename T>
    std::optional<T> read(const QString& key) const
    {
        const auto found = values_.constFind(key);
        if (found == values_.cend())
            return std::nullopt;
        if (const T* value = std::get_if<T>(&*found))
            return *value;
        return std::nullopt;
    }

    QHash<QString, PreferenceValue> values_;
};
