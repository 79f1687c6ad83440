#pragma once

#include "design/KVMetricBlock.h"
#include "engine/models/DiskSpaceInfo.h"
#include "measurement/StorageComposition.h"
#include "measurement/SystemMonitor.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

// The Overview's figures and texts as pure functions of its data and width.
namespace OverviewRules {

// One live tile's metric: its figure, unit, tint and details.
struct Tile {
    QString label;
    QString symbol;
    QString value;
    std::optional<QString> unit;
    QColor tint;
    std::vector<KVMetricBlock::Detail> details;
    friend bool operator==(const Tile&, const Tile&) = default;
};

// The content column's width for an available width: min(width, 1120) − 48.
double columnWidth(double availableWidth);
// Tiles: columnCount({4, 2, 1}, w, 194), at least 1.
int tileColumns(double width);
// The storage bar's legend: 1 for 0 or less, else whole w / 190 held to 1...4.
int legendColumns(double width);
// The two panels: 1 for 0 or less, else whole w / 320 held to 1...2.
int panelColumns(double width);

// The free space as a headline figure: "245.3 GB".
QString headline(const DiskSpaceInfo& disk);
// The volume's name, or "Home disk": the disk of the home folder.
QString volumeLabel(const DiskSpaceInfo& disk);
// "<used> of <total> used", in headline units.
QString usageLine(const DiskSpaceInfo& disk);
// The used share: 0 when the total is below 1 byte.
double usedFraction(const DiskSpaceInfo& disk);

Tile storageTile(const DiskSpaceInfo& disk);
// A trend line from two readings on; fewer show the placeholder bar.
bool showsFreeSpaceTrend(const QList<double>& freeSpaceHistory);
// The tiles while their sample is absent show the placeholder figures.
Tile memoryTile(const std::optional<SystemMonitor::MemorySample>& memory);
Tile cpuTile(const std::optional<SystemMonitor::CPUSample>& cpu);
Tile diskTile(const std::optional<SystemMonitor::DiskSample>& disk);

// "1 item can be reviewed before anything moves to the Trash."
QString reclaimableSentence(qsizetype itemCount);

// The identifier of the first row titled like a segment, if any.
std::optional<QString> rowForSegment(const QList<StorageComposition::Row>& rows, const QString& segmentLabel);

} // namespace OverviewRules
