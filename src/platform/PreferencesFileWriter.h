#pragma once

#include "platform/AtomicFileWriter.h"
#include "platform/PreferenceMerge.h"
#include "platform/PreferenceValue.h"
#include "platform/PreferencesSaveState.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Writes the preferences file on a thread of its own, so the thread that
// changes the preferences never waits for the disk. It is handed the changes
// (the keys changed since the last hand-over, each with the value it
// replaced), and each write, under an advisory lock on "<name>.lock" beside
// the path (flock), reads the file as it is now and puts the changes over
// it: another copy of the program on the same home (another login) keeps
// what it stored. A key both copies changed takes this copy's value, or the
// two joined by the key's merge. A write never goes on without the lock:
// while another copy holds it (its disk may be slow) the write waits,
// however long, and then reads what that copy wrote.
//
// The changes handed over gather for `gathering` from the first one, then
// go in one write; changes handed over while a write runs are written next,
// together. finish() writes what is gathered at once, from any thread, so
// the latest changes reach the file on every way out the process sees. Each
// write replaces the file as a whole (AtomicFileWriter): a full or failing
// disk leaves the old file as it was. The new file keeps the mode of the
// file it replaces when that one was read whole; otherwise it is the
// owner's alone (0600).
//
// The file at the path may be a symbolic link: the file it leads to is
// replaced in its own folder, and the link stays (LinkTarget). A link that
// cannot be followed is not replaced: the write fails.
//
// A file found unusable (unreadable, not a regular file, larger than
// sizeBound, empty or no JSON object) or read in part (PreferencesJson::read:
// the keys read are used) is kept: once the write's content is whole
// on disk, and just before it takes that file's place, the writer moves it
// aside, beside it, under "<name>.unreadable-<date>-<time>" (never over an
// earlier one, a counter is added when the name is taken) and logs one line
// naming it, unless an earlier copy there holds the same bytes or is the
// same entry (the launch kept it so: JsonFilePreferences); a write that
// fails before that leaves it where it was, so the next launch finds it again.
//
// A failed write is logged and reported; its changes stay and are tried again
// with the next ones or at finish(). Before its first write the writer
// removes the new files a write cut short left beside the file.
class PreferencesFileWriter {
public:
    using Values = QHash<QString, PreferenceValue>;
    // A key's new value (absent: removed) and the value it replaced here.
    struct Change {
        std::optional<PreferenceValue> value;
        std::optional<PreferenceValue> base;
    };
    using Changes = QHash<QString, Change>;
    // After each write, on the writer's thread: its problem, or none.
    using Report = std::function<void(const std::optional<PreferencesSaveState::Problem>&)>;

    struct Options {
        // Stand in for the system calls of the file writing (tests).
        AtomicFileWriter::FileOperations operations;
        Report report;
        // How long changes gather before their write starts.
        std::chrono::milliseconds gathering;
        // Called between two tries for the lock another copy holds; empty:
        // a short sleep (tests step it to stand for any length of wait).
        std::function<void()> lockPause;
    };

    // The largest file read: anything larger is kept aside, not loaded.
    static constexpr qint64 sizeBound = 16 * 1024 * 1024;

    // `loaded` and `loadedContent`: what the file held when the preferences
    // were read (empty and none when it was missing or unusable).
    PreferencesFileWriter(QString path, Values loaded, std::optional<QByteArray> loadedContent, Options options = {});
    // finish(), then the thread ends.
    ~PreferencesFileWriter();
    PreferencesFileWriter(const PreferencesFileWriter&) = delete;
    PreferencesFileWriter& operator=(const PreferencesFileWriter&) = delete;

    // Hands over changes; returns at once. They are written `gathering`
    // after the first change not yet written, or at finish().
    void submit(Changes changes);
    // How the key's value is joined with another copy's (see PreferenceMerge).
    void setMerge(const QString& key, PreferenceMerge merge);
    // Waits until what was handed over is written (or has failed); changes
    // whose write failed before the last submit() or finish() are tried once
    // more: for the way out of the process. Safe from any thread, also
    // while the one that hands changes over is busy.
    void finish();
    // Changes handed over wait for their write to start.
    bool hasWaiting() const;

    // Writes done and failed so far (a move aside that failed counts as a
    // failed write).
    int writeCount() const;
    int failureCount() const;

    // "<path>.unreadable-2026-12-16-223715" for a local time of 22:37:15 on
    // 16 December 2026; with a counter above 1, "…-223715-2".
    static QString asideName(const QString& path, const QDateTime& localTime, int counter);
    // `later` put over `earlier`: each key's newest value, with its oldest base.
    static Changes combined(Changes earlier, const Changes& later);

private:
    void run();
    // One write of `changes`: nothing, or what failed.
    std::optional<PreferencesSaveState::Problem> write(const Changes& changes);
    // The file's values now, the changes put over them.
    Values merged(const Values& theirs, const Changes& changes) const;
    // Removes the new files writes cut short left in the file's folder.
    void removeLeftovers() const;

    const QString filePath;
    const AtomicFileWriter fileWriter;
    const Report report;
    const std::chrono::milliseconds gathering;
    const std::function<void()> lockPause;

    // The writer thread's own: the values it last wrote (or read at load)
    // and their bytes, to know the file unchanged since.
    Values image;
    std::optional<QByteArray> imageContent;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    QHash<QString, PreferenceMerge> merges;
    std::optional<Changes> waiting;
    // When the waiting changes are written (now, once finish() asks).
    std::chrono::steady_clock::time_point due;
    std::optional<Changes> failed;
    bool writing = false;
    bool handedOverSinceFinish = false;
    bool ending = false;
    int writes = 0;
    int failures = 0;
    std::thread thread;
};
