#pragma once

#include "screens/storage/StorageData.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The Storage screen's figures, texts and layout rules as pure functions of
// its data and width.
namespace StorageRules {

// "Measuring folders…", "Not measured yet" or measuredText().
QString measuredStatus(const StorageData& data, const QDateTime& now);
// "Measured " and the age of the measurement on the day of `now`.
QString measuredText(const QDateTime& measuredAt, const QDateTime& now);

// The disk-summary grid: 1 for a width of 0 or less, else whole w / 170 held to 1...3.
int summaryColumns(double width);
// The part below the storage bar has two columns from a width of 640 on.
bool usesTwoColumns(double width);
inline constexpr int rightColumnWidth = 320;

// The "Used" panel's caption: "46% of the disk" (0% without a total).
QString usedCaption(const DiskSpaceInfo& disk);
// The "Total" panel's caption: "Capacity of " and the volume's name or "the home disk".
QString totalCaption(const DiskSpaceInfo& disk);

// The skipped-folders notice's line: "1 folder was skipped, …", "2 folders were skipped, …".
QString skippedLine(int unreadableFolders);
// The caption beside "Categories".
QString protectedCaption(int protectedFolders);

// The size of `category`'s row, 0 when it has none yet.
qint64 categoryBytes(const StorageComposition& composition, StorageCategory category);
// The three largest category rows (fewer when fewer have a size).
QList<StorageComposition::Row> largestCategories(const StorageComposition& composition);

// The change of the free space since the first reading.
struct FreeSpaceChange {
    // "+1.2 GB", "−300 MB" (U+2212), "+0 B".
    QString value;
    QColor tint;
    QString earliest;
    QString latest;
    QString readings;
    friend bool operator==(const FreeSpaceChange&, const FreeSpaceChange&) = default;
};
// None with fewer than two readings.
std::optional<FreeSpaceChange> freeSpaceChange(const QList<double>& readings);

} // namespace StorageRules
