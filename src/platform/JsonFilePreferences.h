#pragma once

#include "platform/PreferenceValue.h"
#include "platform/Preferences.h"

#include <QHash>
#include <QSettings>
#include <QString>
#include <memory>

// The user's preferences: QSettings in a JSON file format that keeps every
// value's type: {"key": {"integer": "30"}, "other": {"data": "<base64>"}}.
// Each change is written at once. A file that is missing or does not parse
// counts as empty; entries that do not decode are skipped.
class JsonFilePreferences : public Preferences {
public:
    // The standard location: organisation "solvantrek", application "kuvro"
    // ($XDG_CONFIG_HOME/solvantrek/kuvro.json).
    JsonFilePreferences();
    // A file of the caller's choosing.
    explicit JsonFilePreferences(const QString& filePath);
    ~JsonFilePreferences() override;

    QString filePath() const;

    std::optional<QByteArray> data(const QString& key) const override;
    std::optional<qint64> integer(const QString& key) const override;
    std::optional<bool> boolean(const QString& key) const override;
    std::optional<QStringList> stringArray(const QString& key) const override;
    bool contains(const QString& key) const override;

    void setData(const QString& key, const QByteArray& value) override;
    void setInteger(const QString& key, qint64 value) override;
    void setBoolean(const QString& key, bool value) override;
    void setStringArray(const QString& key, const QStringList& value) override;
    void remove(const QString& key) override;

    // The JSON form of a set of values, and back.
    static QByteArray encode(const QHash<QString, PreferenceValue>& values);
    static QHash<QString, PreferenceValue> decode(const QByteArray& json);

    // The QSettings format that reads and writes this JSON form.
    static QSettings::Format format();

private:
    void write(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> m_settings;
};
