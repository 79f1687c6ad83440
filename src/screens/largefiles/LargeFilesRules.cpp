/*
 * Turns the scan phase, the files, the filters and the selection into what the screen shows:
 * filtered lists, header, tiles, empty states and row texts. The functions keep no state, so a
 * caller passes in everything a result depends on. The tiles take their byte figures from a
 * LargeFilesSelectionSummary, and the longer row texts are put together from the shorter ones.
 */
#include "LargeFilesRules.h"

#include "design/KVColor.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/DateHelpers.h"
#include "engine/util/PathFormatter.h"
#include "engine/util/SaturatingMath.h"

namespace LargeFilesRules {

namespace {

const QString separator = QStringLiteral(" \u00B7 ");

} // namespace

// Uses the same test as filteredFiles(), and the two must change together or the positions point
// at other files. With sizes of 700 MB, 200 MB and 2 GB, the over500MB filter and no kind, the
// answer is 0 and 2.
QList<qsizetype> filteredPositions(const QList<LargeFile>& files, LargeFileSizeFilter size,
                                   const std::optional<LargeFileKind>& kind)
{
    QList<qsizetype> shown;
    shown.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const LargeFile& file = files.at(i);
        if (size.passes(file.sizeBytes) && (!kind || file.kind == *kind))
            shown.append(i);
    }
    return shown;
}

QList<LargeFile> filteredFiles(const QList<LargeFile>& files, LargeFileSizeFilter size,
                               const std::optional<LargeFileKind>& kind)
{
    // The bound of `all` is 0, so with no kind set either there is nothing to test and no list to
    // build.
    if (size == LargeFileSizeFilter::all && !kind)
        return files; // shares the list
    QList<LargeFile> shown;
    shown.reserve(files.size());
    for (const LargeFile& file : files) {
        if (size.passes(file.sizeBytes) && (!kind || file.kind == *kind))
            shown.append(file);
    }
    return shown;
}

// Goes over the list and not the selection, which keeps the list order: a ticked path that is not
// listed adds nothing, and one listed twice adds both entries.
QList<LargeFile> selectedFiles(const QList<LargeFile>& files, const QSet<FilePath>& selection)
{
    QList<LargeFile> selected;
    if (selection.isEmpty())
        return selected;
    for (const LargeFile& file : files) {
        if (selection.contains(file.id_))
            selected.append(file);
    }
    return selected;
}

qint64 totalBytes(const QList<LargeFile>& files)
{
    qint64 total = 0;
    // Adding with saturation holds a huge sum at the limit, where plain signed overflow would be
    // undefined behaviour.
    for (const LargeFile& file : files)
        total = SaturatingMath::add(total, file.sizeBytes);
    return total;
}

QString fileNoun(qsizetype count)
{
    // Zero takes the plural, as in "0 files".
    return count == 1 ? QStringLiteral("file") : QStringLiteral("files");
}

QString headerSubtitle(const Phase& phase, const QDateTime& now, const std::optional<FilePath>& home)
{
    // get_if answers null unless the phase holds that alternative, so each branch reads only its
    // own phase's data and any other phase falls through to the last text.
    if (const auto* scanning = std::get_if<LargeFilesStore::Scanning>(&phase)) {
        return QStringLiteral("Scanning ") + PathFormatter::abbreviated(scanning->progress.location, home)
               + QStringLiteral("\u2026 ") + QString::number(scanning->progress.foundCount)
               + QStringLiteral(" found so far");
    }
    if (const auto* ready = std::get_if<LargeFilesStore::Ready>(&phase)) {
        return QStringLiteral("Files of 100 MB or more in your home folders \u00B7 scanned ")
               + DateHelpers::relativeAgeDescription(ready->date, now);
    }
    return QStringLiteral("Files of 100 MB or more in Downloads, Desktop, Documents, Videos, Pictures and Music.");
}

HeaderButton headerButton(const Phase& phase)
{
    if (std::holds_alternative<LargeFilesStore::Idle>(phase))
        return {QStringLiteral("Scan"), true, true, QStringLiteral("Scan your home folders (Ctrl+R)")};
    // The two flags are the primary look and whether the button is enabled: idle gives true and
    // true, scanning false and false, a finished scan false and true.
    return {QStringLiteral("Rescan"), false, !std::holds_alternative<LargeFilesStore::Scanning>(phase),
            QStringLiteral("Scan your home folders again (Ctrl+R)")};
}

std::array<MetricTile, 4> tiles(const Phase& phase, const QList<LargeFile>& files, const QSet<FilePath>& selection)
{
    // This summary lives for one call, so the whole list is summed each time; a caller that keeps
    // a summary should use summaryTiles() instead.
    LargeFilesSelectionSummary summary;
    summary.setInputs(files, selection);
    return summaryTiles(phase, files, summary);
}

std::array<MetricTile, 4> summaryTiles(const Phase& phase, const QList<LargeFile>& files,
                                       const LargeFilesSelectionSummary& summary)
{
    const bool scanning = std::holds_alternative<LargeFilesStore::Scanning>(phase);
    // The byte figures come from `summary` but the count and the largest file from `files`, so
    // both have to describe the same list or the tiles disagree.
    const ByteFormatter::Parts total = ByteFormatter::headlineParts(summary.totalBytes());

    MetricTile found{
        QStringLiteral("Files found"), QStringLiteral("doc"),
        QString::number(files.size()), scanning ? std::optional<QString>(QStringLiteral("so far")) : std::nullopt,
        KVColor::textPrimary,          std::nullopt};
    MetricTile size{QStringLiteral("Total size"),
                    QStringLiteral("internaldrive"),
                    total.value,
                    total.unit,
                    KVColor::warning,
                    std::nullopt};
    // The first file is taken as the largest without a search, so the list has to arrive with the
    // biggest file in front. An empty list is tested first because first() needs an element.
    MetricTile largest{QStringLiteral("Largest"),
                       QStringLiteral("arrow.up.right"),
                       files.isEmpty() ? QStringLiteral("\u2014") : ByteFormatter::format(files.first().sizeBytes),
                       std::nullopt,
                       KVColor::textPrimary,
                       files.isEmpty() ? QStringLiteral("No files yet") : files.first().name};
    MetricTile selected{QStringLiteral("Selected"), QStringLiteral("checkmark.circle"),
                        QStringLiteral("0"),        QStringLiteral("files"),
                        KVColor::textPrimary,       std::nullopt};
    // Until something is ticked the tile reads "0 files"; after that it shows bytes, not a count.
    // The test counts ticked paths whether listed or not, so a selection of unlisted paths alone
    // shows a size of zero in the safe colour.
    if (summary.selectedCount() > 0) {
        const ByteFormatter::Parts parts = ByteFormatter::headlineParts(summary.selectedBytes());
        selected.value = parts.value;
        selected.unit = parts.unit;
        selected.tint = KVColor::safe;
    }
    return {found, size, largest, selected};
}

std::optional<QString> unreadableText(qsizetype unreadableFolders)
{
    if (unreadableFolders < 1)
        return std::nullopt;
    return QString::number(unreadableFolders)
           + (unreadableFolders == 1 ? QStringLiteral(" folder") : QStringLiteral(" folders"))
           + QStringLiteral(" couldn't be read");
}

QString unreadableHelpText()
{
    return QStringLiteral("Your account can't read these folders, so their files are not listed.");
}

EmptyState emptyState(const Phase& phase, qsizetype fileCount)
{
    if (std::holds_alternative<LargeFilesStore::Scanning>(phase))
        return EmptyState::skeleton;
    if (std::holds_alternative<LargeFilesStore::Idle>(phase))
        return EmptyState::notScanned;
    // Asked when the filtered list is empty, so a count above 0 means that the filters hide all
    // the files, and 0 that the scan found none.
    return fileCount > 0 ? EmptyState::nothingMatches : EmptyState::nothingFound;
}

EmptyStateContent emptyContent(EmptyState state, qsizetype fileCount)
{
    switch (state) {
    case EmptyState::notScanned:
        return {QStringLiteral("doc.zipper"), KVColor::warning, QStringLiteral("Not scanned yet"),
                QStringLiteral("Kuvro looks through Downloads, Desktop, Documents, Videos, Pictures and Music for "
                               "files of 100 MB or more. The scan is read-only."),
                QStringLiteral("Scan now")};
    case EmptyState::nothingMatches:
        // No file passes the filters in this state, so the number of all files is also the number
        // of hidden ones.
        return {QStringLiteral("line.3.horizontal.decrease.circle"), KVColor::textSecondary,
                QStringLiteral("Nothing matches these filters"),
                QString::number(fileCount) + QStringLiteral(" files are hidden by the size or type filter."),
                QStringLiteral("Show all")};
    case EmptyState::nothingFound:
        return {QStringLiteral("checkmark.circle"), KVColor::safe, QStringLiteral("No large files found"),
                QStringLiteral("Nothing above 100 MB was found in the folders Kuvro scanned."),
                QStringLiteral("Rescan")};
    // The skeleton has no texts and gets the default content below. Naming it here instead of
    // writing a default label lets compilers warn about a state added later without a case.
    case EmptyState::skeleton:
        break;
    }
    return {};
}

QString selectionTitle(qsizetype selectionCount)
{
    return QString::number(selectionCount) + QLatin1Char(' ') + fileNoun(selectionCount) + QStringLiteral(" selected");
}

QString selectionDetail(qint64 selectedBytes)
{
    return ByteFormatter::format(selectedBytes);
}

QString rowSubtitle(const LargeFile& file, const QDateTime& now, const std::optional<FilePath>& home)
{
    // The folder is there in each subtitle, while the age and the kind join only when they apply.
    // Joining a list leaves no stray separator: without a modification time and with a kind that
    // is not shown, the folder stands alone.
    QStringList parts{PathFormatter::abbreviatedParent(file.id_, home)};
    if (file.modifiedAt)
        parts << QStringLiteral("Modified ") + DateHelpers::relativeAgeDescription(*file.modifiedAt, now);
    if (file.kind.showsInRowSubtitle())
        parts << file.kind.title();
    return parts.join(separator);
}

QString rowSizeText(const LargeFile& file)
{
    return ByteFormatter::format(file.sizeBytes);
}

QString rowAccessibilityLabel(const LargeFile& file, const QDateTime& now, const std::optional<FilePath>& home)
{
    // Built from the same functions as the row's size and subtitle texts, so a change to either
    // reaches the spoken label as well.
    return QStringList{file.name, rowSizeText(file), rowSubtitle(file, now, home)}.join(QStringLiteral(", "));
}

} // namespace LargeFilesRules
