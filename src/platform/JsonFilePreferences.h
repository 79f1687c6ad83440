#pragma once

#include "platform/ExitHook.h"
#include "platform/MemoryPreferences.h"
#include "platform/PreferenceValue.h"
#include "platform/PreferencesReadProblem.h"
#include "platform/PreferencesFileWriter.h"
#include "platform/PreferencesSaveState.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

// The user's preferences in a JSON file that keeps every value's type:
// {"key": {"integer": "30"}, "other": {"data": "<base64>"}}.
//
// The file is read once, at construction; from then on the values live in
// memory. A change is seen by every read at once and is handed at once to a
// writer on a worker thread, which writes it `writeDelay` after the first
// change not yet written, so a burst of changes is one write and the calling
// thread never waits for the disk. The write puts the keys changed here over
// what the file holds then, so another copy of the program on the same home
// keeps its own changes (PreferencesFileWriter). flush() (and the
// destructor) write what is pending and wait for it, from any thread: the
// ways out of the process call it (a quit, a quit signal while the main
// thread is busy), and so does exit() (ExitHook), which a library calls when
// it gives up (the display connection broke). Only an end the process cannot
// see (SIGKILL, a power cut) loses the changes of the last `writeDelay`.
// How the saves go is in saveState().
//
// The file is read without blocking and only when it is a regular file of
// at most PreferencesFileWriter::sizeBound bytes; a symbolic link is followed
// to its file. A missing file counts as empty. So does one that is no regular
// file, is larger, cannot be read, holds nothing (empty or blank) or is no
// JSON object; of one that reads in part (PreferencesJson::read: a value that
// does not read, a cut, text that is not UTF-8) the keys read are used. Such
// a file is named in the log, kept at once under a second name beside it
// ("<name>.unreadable-<date>-<time>", a copy where the file system takes no
// second name) and moved aside before the first write over it (which then
// leaves the second name); what was not read is told in readProblem() of the
// save state. Entries that do not decode are kept as they were found
// (UnreadablePreference) and written back unchanged.
// Lives on one thread with an event loop (the main thread).
class JsonFilePreferences : public MemoryPreferences {
public:
    struct Options {
        int writeDelayMilliseconds = 100;
        // Stand in for the system calls of the file writing (tests).
        AtomicFileWriter::FileOperations fileOperations;
    };

    using Values = QHash<QString, PreferenceValue>;

    // The standard location: organisation "solvantrek", application "kuvro"
    // ($XDG_CONFIG_HOME/solvantrek/kuvro.json).
    JsonFilePreferences();
    // A file of the caller's choosing.
    explicit JsonFilePreferences(const QString& filePath);
    JsonFilePreferences(const QString& filePath, Options options);
    // flush().
    ~JsonFilePreferences() override;

    QString filePath() const { return filePath_; }
    // The file at construction was there but was not read whole (see above).
    bool wasUnreadable() const { return wasUnreadable_; }
    // A change waits for its write to start.
    bool hasPendingWrite() const { return writer->hasWaiting(); }
    // Writes the pending changes at once and waits until the file holds them
    // (or the write failed): unlike the rest, safe to call from another
    // thread while the owning one is busy.
    void flush() { writer->finish(); }
    // Whole-file writes tried so far, and those that failed.
    int writeCount() const { return writer->writeCount(); }
    int failedWriteCount() const { return writer->failureCount(); }

    void setMerge(const QString& key, PreferenceMerge merge) override;
    PreferencesSaveState* saveState() override { return &saveStatus; }

    // The JSON form of a set of values, and back (PreferencesJson). parse()
    // answers absent when the text is not a JSON object; decode() counts
    // that as empty.
    static QByteArray encode(const Values& values);
    static std::optional<Values> parse(const QByteArray& json);
    static Values decode(const QByteArray& json);

    // $XDG_CONFIG_HOME/solvantrek/kuvro.json, or ~/.config/… without it.
    static QString standardFilePath();

private:
    // What the file held at construction.
    struct Loaded {
        Values values;
        // The bytes read, when the file was read whole.
        std::optional<QByteArray> content;
        // What was not read.
        std::optional<PreferencesReadProblem> problem;
    };
    static Loaded load(const QString& filePath);
    JsonFilePreferences(const QString& filePath, Options options, Loaded loaded);

    void changed() override;
    void handOver();

    QString filePath_;
    bool wasUnreadable_;
    // The values as last handed to the writer: what a change is told from.
    Values handedOver;
    PreferencesSaveState saveStatus;
    // Its thread ends before the rest goes.
    std::unique_ptr<PreferencesFileWriter> writer;
    // Last: gone before the writer.
    std::optional<ExitHook> exitFlush;
};
