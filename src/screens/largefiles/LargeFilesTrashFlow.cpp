#include "LargeFilesTrashFlow.h"

#include "screens/largefiles/LargeFilesRules.h"
#include "screens/common/TrashNotices.h"

#include "engine/util/PathFormatter.h"
#include "engine/util/SaturatingMath.h"

#include <QSet>

void LargeFilesTrashFlow::request(QList<LargeFile> files)
{
    pending_ = LargeFilesTrashRequest{QUuid::createUuid(), std::move(files)};
}

void LargeFilesTrashFlow::cancel()
{
    pending_.reset();
}

std::optional<QList<LargeFile>> LargeFilesTrashFlow::confirm()
{
    if (!pending_)
        return std::nullopt;
    QList<LargeFile> files = std::move(pending_->files);
    pending_.reset();
    isTrashing_ = true;
    return files;
}

void LargeFilesTrashFlow::finish(const QList<LargeFile>& files, const FileActions::TrashOutcome& outcome)
{
    isTrashing_ = false;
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

std::vector<KVTrashConfirmSheet::Line> LargeFilesTrashFlow::confirmLines(const QList<LargeFile>& files,
                                                                         const std::optional<FilePath>& home)
{
    std::vector<KVTrashConfirmSheet::Line> lines;
    lines.reserve(size_t(files.size()));
    for (const LargeFile& file : files) {
        // Only the lines the sheet lists show their folder; the others count.
        std::optional<QString> folder;
        if (lines.size() < size_t(KVTrashConfirmSheet::shownLineLimit))
            folder = PathFormatter::abbreviatedParent(file.id_, home);
        lines.push_back({file.id_, file.name, std::move(folder), file.sizeBytes});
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

