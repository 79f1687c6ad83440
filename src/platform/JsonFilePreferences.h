#pragma once

#include "platform/MemoryPreferences.h"
#include "platform/PreferenceValue.h"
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
// A missing file counts as empty. So does one that cannot be read, holds
// nothing (empty or blank) or does not parse, but that file is named in the
// log and kept: it is moved aside before the first write over it (see
// PreferencesFileWriter). Entries that do not decode are skipped.
// Lives on one thread with an event loop (the main thread).
class JsonFilePreferences : public MemoryPreferences {
public:
    struct Options {
        int writeDelayMilliseconds = 750;
        // Stand in for the system calls of the file writing (tests).
        AtomicFileWriter::FileOperations fileOperations;
    };

    // The standard location: organisation "solvantrek", application "kuvro"
    // ($XDG_CONFIG_HOME/solvantrek/kuvro.json).
    JsonFilePreferences();
    // A file of the caller's choosing.
    explicit JsonFilePreferences(const QString& filePath);
    JsonFilePreferences(const QString& filePath, Options options);
    // flush().
    ~JsonFilePreferences() override;

    QString filePath() const { return storePath; }
    // The file at construction was there but could not be read, was empty or
    // did not parse.
    bool wasUnreadable() const { return unreadableAtLoad; }
    // A change has not been handed to the writer yet.
    bool hasPendingWrite() const { return timer.isActive(); }
    // Hands a pending change to the writer at once and waits until the file
    // holds it.
    void flush();
    // Waits until what was handed to the writer is in the file (or has
    // failed), handing nothing more over: unlike the rest, safe to call from
    // another thread while the owning one is busy.
    void finishWriting() { writer->finish(); }
    // Whole-file writes tried so far, and those that failed.
    int writeCount() const { return writer->writeCount(); }
    int failedWriteCount() const { return writer->failureCount(); }

    // The JSON form of a set of values, and back. parse() answers absent
    // when the text is not a JSON object; decode() counts that as empty.
    static QByteArray encode(const QHash<QString, PreferenceValue>& values);
    static std::optional<QHash<QString, PreferenceValue>> parse(const QByteArray& json);
    static QHash<QString, PreferenceValue> decode(const QByteArray& json);

    // $XDG_CONFIG_HOME/solvantrek/kuvro.json, or ~/.config/… without it.
    static QString standardFilePath();

private:
    // What the file held at construction.
    struct Loaded {
        QHash<QString, PreferenceValue> values;
        bool unreadable = false;
    };
    static Loaded load(const QString& filePath);
    JsonFilePreferences(const QString& filePath, Options options, Loaded loaded);

    void changed() override;
    void handOver();

    QString storePath;
    bool unreadableAtLoad;
    QTimer timer;
    std::unique_ptr<PreferencesFileWriter> writer;
};
