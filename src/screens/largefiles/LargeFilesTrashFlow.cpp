/*
 * Takes a move to the Trash through its steps and words the texts for them. request() holds the
 * files until cancel() drops them or confirm() hands them out; finish() then takes the outcome
 * together with those files. confirm() raises the busy flag and finish() lowers it, so each
 * confirm() that answers files needs its finish(), even when nothing could be moved.
 */
#include "LargeFilesTrashFlow.h"

#include "screens/largefiles/LargeFilesRules.h"
#include "screens/common/TrashNotices.h"

#include "engine/util/PathFormatter.h"
#include "engine/util/SaturatingMath.h"

#include <QSet>

void LargeFilesTrashFlow::request(QList<LargeFile> files)
{
    // A new request replaces one still waiting, and its fresh id tells the two apart even for the
    // same files.
    pending_ = LargeFilesTrashRequest{QUuid::createUuid(), std::move(files)};
}

void LargeFilesTrashFlow::cancel()
{
    pending_.reset();
}

std::optional<QList<LargeFile>> LargeFilesTrashFlow::confirm()
{
    // A second confirm() finds no request and answers none, so the same files are not handed out
    // twice.
    if (!pending_)
        return std::nullopt;
    // Moved out before the reset, which destroys the request that owns them.
    QList<LargeFile> files = std::move(pending_->files);
    pending_.reset();
    isTrashing_ = true;
    return files;
}

void LargeFilesTrashFlow::finish(const QList<LargeFile>& files, const FileActions::TrashOutcome& outcome)
{
    isTrashing_ = false;
    // Both results are replaced at each finish, so those of an earlier move do not linger; when
    // nothing was moved, the summary becomes none.
    failures_ = outcome.failures;
    lastMoved_ = movedSummary(files, outcome);
}

std::optional<LargeFilesTrashFlow::Moved> LargeFilesTrashFlow::movedSummary(const QList<LargeFile>& files,
                                                                            const FileActions::TrashOutcome& outcome)
{
    if (outcome.moved.isEmpty())
        return std::nullopt;
    const QSet<FilePath> moved(outcome.moved.cbegin(), outcome.moved.cend());
    qint64 bytes = 0;
    for (const LargeFile& file : files) {
        if (moved.contains(file.id_))
            bytes = SaturatingMath::add(bytes, file.sizeBytes);
    }
    // The count is that of the moved paths and the bytes are those of matching entries in `files`,
    // so a moved path missing from `files` raises the count alone.
    return Moved{outcome.moved.size(), bytes};
}

QString LargeFilesTrashFlow::confirmTitle(qsizetype count)
{
    return QStringLiteral("Move ") + QString::number(count) + QLatin1Char(' ') + LargeFilesRules::fileNoun(count)
           + QStringLiteral(" to the Trash?");
}

QString LargeFilesTrashFlow::confirmMessage()
{
    return QStringLiteral(
        "Kuvro moves files; it never deletes them outright. Restore anything from the Trash before you empty it.");
}

QString LargeFilesTrashFlow::confirmNote()
{
    return QStringLiteral("Nothing is deleted permanently.");
}

QString LargeFilesTrashFlow::confirmButtonTitle()
{
    return QStringLiteral("Move to Trash");
}

KVTrashConfirmSheet::Lines LargeFilesTrashFlow::confirmLines(const QList<LargeFile>& files,
                                                             const std::optional<FilePath>& home)
{
    KVTrashConfirmSheet::Lines lines;
    const qsizetype shown = KVTrashConfirmSheet::shownLineCount(files.size());
    lines.shown.reserve(size_t(shown));
    lines.count = files.size();
    // Runs past the last shown line because the total covers all files: if 4 of 10 files are
    // shown, 4 lines are made but 10 sizes are added.
    for (qsizetype i = 0; i < files.size(); ++i) {
        const LargeFile& file = files.at(i);
        lines.bytes = SaturatingMath::add(lines.bytes, file.sizeBytes);
        if (i < shown)
            lines.shown.push_back(
                {file.id_, file.name, PathFormatter::abbreviatedParent(file.id_, home), file.sizeBytes});
    }
    return lines;
}

QString LargeFilesTrashFlow::movedTitle(const Moved& moved)
{
    return QString::number(moved.count) + QLatin1Char(' ') + LargeFilesRules::fileNoun(moved.count)
           + QStringLiteral(" moved to the Trash");
}

QString LargeFilesTrashFlow::movedLine(const Moved& moved)
{
    return TrashNotices::freedLine(moved.bytes);
}

QString LargeFilesTrashFlow::failureTitle(qsizetype count)
{
    return QString::number(count) + QLatin1Char(' ') + LargeFilesRules::fileNoun(count)
           + QStringLiteral(" couldn't be moved");
}
