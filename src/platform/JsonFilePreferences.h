#pragma once

#include "platform/PreferenceValue.h"
#include "platform/Preferences.h"
#include "platform/PreferencesFileWriter.h"

#include <QHash>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

// The user's preferences in a JSON file that keeps every value's type:
// {"key": {"integer": "30"}, "other": {"data": "<base64>"}}.
//
// The file is read once, at construction; from then on the values live in
// memory. A change is seen by every read at once and schedules one write of
// the whole file on a worker thread `writeDelay` later, so a burst of changes
// is one write and the calling thread never waits for the disk. flush() (and
// the destructor) write what is pending and wait for it: the way out of the
// process calls it.
//
// A missing file counts as empty. So does one that cannot be read or does not
// parse, but that file is kept: it is moved aside before the first write over
// it (see PreferencesFileWriter). Entries that do not decode are skipped.
// Lives on one thread with an event loop (the main thread).
class JsonFilePreferences : public Preferences {
public:
    struct Options {
        int writeDelayMilliseconds = 750;
        // Replaces the file writing (tests).
        PreferencesFileWriter::WriteFunction write;
    };

    // The standard location: organisation "solvantrek", application "kuvro"
    // ($XDG_CONFIG_HOME/solvantrek/kuvro.json).
    JsonFilePreferences();
    // A file of the caller's choosing.
    explicit JsonFilePreferences(const QString& filePath);
    JsonFilePreferences(const QString& filePath, Options options);
    // flush().
    ~JsonFilePreferences() override;

    QString filePath() const { return m_path; }
    // The file at construction was there but could not be read or parsed.
    bool wasUnreadable() const { return m_unreadable; }
    // A change has not been handed to the writer yet.
    bool hasPendingWrite() const { return m_timer.isActive(); }
    // Hands a pending change to the writer at once and waits until the file
    // holds it.
    void flush();
    // Whole-file writes tried so far, and those that failed.
    int writeCount() const { return m_writer->writeCount(); }
    int failedWriteCount() const { return m_writer->failureCount(); }

    std::optional<QByteArray> data(const QString& key) const override { return read<QByteArray>(key); }
    std::optional<qint64> integer(const QString& key) const override { return read<qint64>(key); }
    std::optional<bool> boolean(const QString& key) const override { return read<bool>(key); }
    std::optional<QStringList> stringArray(const QString& key) const override { return read<QStringList>(key); }
    bool contains(const QString& key) const override { return m_values.contains(key); }

    void setData(const QString& key, const QByteArray& value) override { set(key, value); }
    void setInteger(const QString& key, qint64 value) override { set(key, value); }
    void setBoolean(const QString& key, bool value) override { set(key, value); }
    void setStringArray(const QString& key, const QStringList& value) override { set(key, value); }
    void remove(const QString& key) override;

    // The JSON form of a set of values, and back. parse() answers absent
    // when the text is not a JSON object; decode() counts that as empty.
    static QByteArray encode(const QHash<QString, PreferenceValue>& values);
    static std::optional<QHash<QString, PreferenceValue>> parse(const QByteArray& json);
    static QHash<QString, PreferenceValue> decode(const QByteArray& json);

    // $XDG_CONFIG_HOME/solvantrek/kuvro.json, or ~/.config/… without it.
    static QString standardFilePath();

private:
    template <typename T>
    std::optional<T> read(const QString& key) const
    {
        const auto found = m_values.constFind(key);
        if (found == m_values.cend())
            return std::nullopt;
        if (const T* value = std::get_if<T>(&*found))
            return *value;
        return std::nullopt;
    }
    void set(const QString& key, PreferenceValue value);
    void changed();
    void handOver();

    QString m_path;
    bool m_unreadable = false;
    QHash<QString, PreferenceValue> m_values;
    QTimer m_timer;
    std::unique_ptr<PreferencesFileWriter> m_writer;
};
