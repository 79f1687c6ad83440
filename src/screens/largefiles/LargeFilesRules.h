#pragma once

#include "screens/common/EmptyStateContent.h"
#include "screens/common/HeaderButton.h"
#include "screens/largefiles/LargeFileSizeFilter.h"
#include "screens/largefiles/LargeFilesSelectionSummary.h"
#include "screens/common/MetricTile.h"

#include "measurement/LargeFile.h"
#include "measurement/LargeFilesStore.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

// The figures and texts of the Large Files screen and its rows, derived from
// the store's values and the screen's filters. Pure: the clock and the home
// folder are passed in.
namespace LargeFilesRules {

using Phase = LargeFilesStore::Phase;

// The files that pass both filters, in list order (no kind: every kind).
// The positions in `files` of filteredFiles(), in order.
QList<qsizetype> filteredPositions(const QList<LargeFile>& files, LargeFileSizeFilter size,
                                   const std::optional<LargeFileKind>& kind);
QList<LargeFile> filteredFiles(const QList<LargeFile>& files, LargeFileSizeFilter size,
                               const std::optional<LargeFileKind>& kind);
// The listed files whose path is ticked, in list order, whatever the filters hide.
QList<LargeFile> selectedFiles(const QList<LargeFile>& files, const QSet<FilePath>& selection);
// The sizes added up (held within the qint64 range).
qint64 totalBytes(const QList<LargeFile>& files);

// "file" for 1, else "files".
QString fileNoun(qsizetype count);

QString headerSubtitle(const Phase& phase, const QDateTime& now, const std::optional<FilePath>& home);
// "Scan" (primary) while idle, else "Rescan" (disabled while scanning).
HeaderButton headerButton(const Phase& phase);

// Files found, Total size, Largest, Selected.
std::array<MetricTile, 4> tiles(const Phase& phase, const QList<LargeFile>& files, const QSet<FilePath>& selection);
// The same from the figures `summary` keeps over `files` and the selection.
std::array<MetricTile, 4> summaryTiles(const Phase& phase, const QList<LargeFile>& files,
                                       const LargeFilesSelectionSummary& summary);

// "3 folders couldn't be read"; none below 1.
std::optional<QString> unreadableText(qsizetype unreadableFolders);
QString unreadableHelpText();

// What the panel shows when the filtered list is empty.
enum class EmptyState { skeleton, notScanned, nothingMatches, nothingFound };
EmptyState emptyState(const Phase& phase, qsizetype fileCount);
// The texts of a state other than skeleton; `fileCount` is the number of all files.
EmptyStateContent emptyContent(EmptyState state, qsizetype fileCount);

// "2 files selected"; counts every ticked path.
QString selectionTitle(qsizetype selectionCount);
// The size of the ticked files that are listed, from their bytes.
QString selectionDetail(qint64 selectedBytes);

// A row: "~/Videos/Trips · Modified 3 days ago · Videos".
QString rowSubtitle(const LargeFile& file, const QDateTime& now, const std::optional<FilePath>& home);
QString rowSizeText(const LargeFile& file);
// The name, the size and the subtitle, joined by ", ".
QString rowAccessibilityLabel(const LargeFile& file, const QDateTime& now, const std::optional<FilePath>& home);

} // namespace LargeFilesRules
