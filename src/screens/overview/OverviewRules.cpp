/*
 * Turns readings of the disk, memory, CPU and disk activity, and a width, into the texts, tiles
 * and column counts of the Overview. The functions keep no state between calls: each returns a
 * finished value, so the view can compare a new Tile with the one it shows. The three sampled
 * tiles fall back to placeholder() while their sample is absent.
 */
#include "OverviewRules.h"

#include "design/ColumnCount.h"
#include "design/KVColor.h"
#include "design/KVContentColumn.h"
#include "engine/util/ByteFormatter.h"
#include "screens/common/ColumnGrid.h"
#include "screens/common/FreeSpaceLevel.h"

#include <algorithm>

namespace OverviewRules {

namespace {

const QString placeholderValue = QStringLiteral("—");

// Keeps the caller's label, symbol and tint, so a tile stays recognisable before its first sample.
// The dash has no unit beside it, and one "Sampling" detail stands where the two real ones will
// go.
Tile placeholder(const QString& label, const QString& symbol, const QColor& tint)
{
    return Tile{label,        symbol, placeholderValue,
                std::nullopt, tint,   {{QStringLiteral("Sampling"), QStringLiteral("…"), {}}}};
}

} // namespace

double columnWidth(double availableWidth)
{
    // The cap applies before the padding comes off both sides: with the header's 1120 and 48, 1400
    // gives 1072 and 800 gives 752.
    return std::min(availableWidth, double(KVContentColumn::maximumColumnWidth)) - 2 * KVContentColumn::padding;
}

int tileColumns(double width)
{
    // The outer max keeps the grid from being given zero columns, whatever columnCount returns for
    // a narrow width.
    return std::max(1, columnCount({4, 2, 1}, width, 194));
}

int legendColumns(double width)
{
    return ColumnGrid::columnsFor(width, 190, 4);
}

int panelColumns(double width)
{
    return ColumnGrid::columnsFor(width, 320, 2);
}

QString headline(const DiskSpaceInfo& disk)
{
    return ByteFormatter::formatHeadline(disk.freeBytes);
}

QString volumeLabel(const DiskSpaceInfo& disk)
{
    return disk.volumeName.value_or(QStringLiteral("Home disk"));
}

QString usageLine(const DiskSpaceInfo& disk)
{
    return ByteFormatter::formatHeadline(disk.usedBytes()) + QStringLiteral(" of ")
           + ByteFormatter::formatHeadline(disk.totalBytes) + QStringLiteral(" used");
}

double usedFraction(const DiskSpaceInfo& disk)
{
    // A total below 1 skips the division, which rules out dividing by zero. The casts make it a
    // floating-point division: 300 used of 400 gives 0.75, not 0.
    return disk.totalBytes < 1 ? 0.0 : double(disk.usedBytes()) / double(disk.totalBytes);
}

Tile storageTile(const DiskSpaceInfo& disk)
{
    // Only the "Free" detail takes this tint. The tile's own tint stays textPrimary, so a new
    // level reaches the view as a change of details.
    const QColor freeTint = FreeSpaceLevel::of(disk.freeBytes, disk.totalBytes).tint();
    return Tile{QStringLiteral("Storage"),
                QStringLiteral("internaldrive"),
                ByteFormatter::percent(usedFraction(disk)),
                QStringLiteral("used"),
                KVColor::textPrimary,
                {{QStringLiteral("Used"), ByteFormatter::format(disk.usedBytes()), {}},
                 {QStringLiteral("Free"), ByteFormatter::format(disk.freeBytes), freeTint}}};
}

bool showsFreeSpaceTrend(const QList<double>& freeSpaceHistory)
{
    return freeSpaceHistory.size() >= 2;
}

Tile memoryTile(const std::optional<SystemMonitor::MemorySample>& memory)
{
    const QString label = QStringLiteral("Memory");
    const QString symbol = QStringLiteral("memorychip");
    if (!memory)
        return placeholder(label, symbol, KVColor::purple);
    // Value and unit come from one call, so the figure and its unit belong to the same scale.
    const ByteFormatter::Parts used = ByteFormatter::headlineParts(memory->usedBytes);
    return Tile{label,
                symbol,
                used.value,
                used.unit + QStringLiteral(" used"),
                KVColor::purple,
                {{QStringLiteral("Used"), ByteFormatter::percent(memory->usedFraction()), {}},
                 {QStringLiteral("Available"), ByteFormatter::format(memory->availableBytes()), {}}}};
}

Tile cpuTile(const std::optional<SystemMonitor::CPUSample>& cpu)
{
    const QString label = QStringLiteral("CPU");
    const QString symbol = QStringLiteral("cpu");
    if (!cpu)
        return placeholder(label, symbol, KVColor::blue);
    return Tile{label,
                symbol,
                ByteFormatter::percent(cpu->total()),
                std::nullopt,
                KVColor::blue,
                {{QStringLiteral("User"), ByteFormatter::percent(cpu->user), {}},
                 {QStringLiteral("System"), ByteFormatter::percent(cpu->system), {}}}};
}

Tile diskTile(const std::optional<SystemMonitor::DiskSample>& disk)
{
    const QString label = QStringLiteral("Disk activity");
    const QString symbol = QStringLiteral("arrow.up.arrow.down");
    if (!disk)
        return placeholder(label, symbol, KVColor::warning);
    const ByteFormatter::Parts rate = ByteFormatter::rateParts(disk->totalBytesPerSecond());
    return Tile{label,
                symbol,
                rate.value,
                rate.unit,
                KVColor::warning,
                {{QStringLiteral("Read"), ByteFormatter::formatRate(disk->readBytesPerSecond), {}},
                 {QStringLiteral("Write"), ByteFormatter::formatRate(disk->writeBytesPerSecond), {}}}};
}

QString reclaimableSentence(qsizetype itemCount)
{
    // Only 1 takes the singular, so 0 reads "0 items".
    return QString::number(itemCount) + (itemCount == 1 ? QStringLiteral(" item") : QStringLiteral(" items"))
           + QStringLiteral(" can be reviewed before anything moves to the Trash.");
}

std::optional<QString> rowForSegment(const QList<StorageComposition::Row>& rows, const QString& segmentLabel)
{
    for (const StorageComposition::Row& row : rows) {
        // The title must match exactly; with duplicate titles the earliest row wins.
        if (row.title == segmentLabel)
            return row.id;
    }
    return std::nullopt;
}

} // namespace OverviewRules
