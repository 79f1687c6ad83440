#pragma once

#include "screens/largefiles/LargeFilesTrashRequest.h"

#include "design/KVTrashConfirmSheet.h"
#include "engine/clean/TrashOutcome.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The state of the Large Files screen's moves to the Trash, apart from any
// widget: the request waiting for confirmation, whether a confirmed move is
// running, and what the last finished move moved and could not move, which
// the two notices show. It never touches the file list or the selection:
// the store drops what moved.
class LargeFilesTrashFlow {
public:
    using Failure = FileActions::TrashOutcome::Failure;

    // What the last finished move moved.
    struct Moved {
        qsizetype count = 0;
        qint64 bytes = 0;
        friend bool operator==(const Moved&, const Moved&) = default;
    };

    const std::optional<LargeFilesTrashRequest>& pending() const { return pending_; }
    bool isTrashing() const { return isTrashing_; }
    const QList<Failure>& failures() const { return failures_; }
    const std::optional<Moved>& lastMoved() const { return lastMoved_; }

    // Asks to move `files`: a new request replaces any pending one.
    void request(QList<LargeFile> files);
    // Cancel, Escape or a click beside the sheet: nothing moves.
    void cancel();
    // Closes the confirmation and marks a move as running; the files to move,
    // or none when no request was pending.
    std::optional<QList<LargeFile>> confirm();
    // A move of `files` has ended: both notices now tell its outcome (the
    // earlier ones go), and the running mark goes.
    void finish(const QList<LargeFile>& files, const FileActions::TrashOutcome& outcome);
    void dismissMoved() { lastMoved_.reset(); }
    void dismissFailures() { failures_.clear(); }

    // The moved files of `files` counted and their sizes added up; none when
    // nothing moved.
    static std::optional<Moved> movedSummary(const QList<LargeFile>& files, const FileActions::TrashOutcome& outcome);

    // "Move 3 files to the Trash?"
    static QString confirmTitle(qsizetype count);
    static QString confirmMessage();
    static QString confirmNote();
    static QString confirmButtonTitle();
    // The lines the sheet lists, one per file: its name, its folder with the
    // home folder as "~", its size; and all files counted and their sizes
    // added up, in one pass.
    static KVTrashConfirmSheet::Lines confirmLines(const QList<LargeFile>& files, const std::optional<FilePath>& home);

    // "2 files moved to the Trash" and "4.2 GB will be freed once you empty the Trash."
    static QString movedTitle(const Moved& moved);
    static QString movedLine(const Moved& moved);
    // "1 file couldn't be moved"; its lines are TrashNotices::failureLines.
    static QString failureTitle(qsizetype count);

private:
    std::optional<LargeFilesTrashRequest> pending_;
    bool isTrashing_ = false;
    QList<Failure> failures_;
    std::optional<Moved> lastMoved_;
};
