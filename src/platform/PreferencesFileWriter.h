#pragma once

#include "platform/AtomicFileWriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Writes the whole preferences file on a thread of its own, so the thread
// that changes the preferences never waits for the disk. Only the newest
// content matters: content handed over while a write runs replaces any
// content still waiting, and is written next. Each write replaces the file
// as a whole (AtomicFileWriter): a full or failing disk leaves the old file
// as it was.
//
// A file the preferences could not use when they were loaded (unreadable,
// empty or not parsing) is kept: once the first write's content is whole on
// disk, and just before it takes that file's place, the writer moves it
// aside, beside it, under "<name>.unreadable-<date>-<time>" (never over an
// earlier one, a counter is added when the name is taken) and logs one line
// naming it; a write that fails before that leaves it where it was, so the
// next launch finds it again. A failed move or write is logged; the content
// stays the newest until newer content arrives, and is tried again with it
// or at finish().
class PreferencesFileWriter {
public:
    // `keepExistingFile`: the file at `path` was not used; it is moved aside
    // by the first write that lands. `operations` stand in for the system calls of
    // the file writing (tests).
    PreferencesFileWriter(QString path, bool keepExistingFile, AtomicFileWriter::FileOperations operations = {});
    // finish(), then the thread ends.
    ~PreferencesFileWriter();
    PreferencesFileWriter(const PreferencesFileWriter&) = delete;
    PreferencesFileWriter& operator=(const PreferencesFileWriter&) = delete;

    // Hands over the file's next content; returns at once.
    void submit(QByteArray content);
    // Waits until what was handed over is written (or has failed); content
    // whose write failed before the last submit() or finish() is tried once
    // more: for the way out of the process.
    void finish();

    // Writes done and failed so far (a move aside that failed counts as a
    // failed write).
    int writeCount() const;
    int failureCount() const;

    // "<path>.unreadable-2026-12-16-223715" for a local time of 22:37:15 on
    // 16 December 2026; with a counter above 1, "…-223715-2".
    static QString asideName(const QString& path, const QDateTime& localTime, int counter);

private:
    void run();
    // Moves the file at the path aside under a free asideName().
    std::optional<PlatformError> moveAside();

    const QString filePath;
    const AtomicFileWriter fileWriter;
    bool keepExisting;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::optional<QByteArray> waiting;
    std::optional<QByteArray> failed;
    bool writing = false;
    bool handedOverSinceFinish = false;
    bool ending = false;
    int writes = 0;
    int failures = 0;
    std::thread thread;
};
