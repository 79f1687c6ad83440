#pragma once

#include "screens/overview/OverviewData.h"
#include "screens/overview/OverviewRules.h"

#include <QColor>
#include <QList>
#include <QScrollArea>
#include <array>
#include <optional>

class ColumnGrid;
class KVAnimation;
class KVBarGraph;
class KVProgressBar;
class KVSparkLine;
class KVEmptyState;
class KVMetricBlock;
class KVNumericText;
class KVPanel;
class KVSegmentedStorageBar;
class KVStatusPill;
class QLabel;
class QPushButton;
class QVBoxLayout;
class StorageCategoryRow;
class StorageRowList;

// The first tab: the start-up disk's free space with its verdict and split,
// the scan button (Return), four live tiles (storage, memory, CPU, disk
// activity), "Where your space goes" and "Cleanup potential".
//
// Fed with one OverviewData value per update (every second from the monitor);
// what the user asks for leaves as a signal. It holds no store and starts
// nothing. Every update
// changes the texts, figures and charts in place: nothing is rebuilt, so
// hover, focus and the scroll position survive. Grids take their column
// counts from the content column's width.
class OverviewView : public QScrollArea {
    Q_OBJECT

public:
    explicit OverviewView(const OverviewData& data = {}, QWidget* parent = nullptr);

    void setData(const OverviewData& data);
    const OverviewData& data() const { return shownData; }

    // Whether storage rows and segments open what they stand for
    // (segmentSelected); off (the default) leaves them inert.
    void setSegmentsSelectable(bool selectable);
    bool segmentsSelectable() const { return selectableSegments; }

    // The parts, for tests.
    KVNumericText* headlineText() const { return headline; }
    QLabel* verdictLabel() const { return verdict; }
    QLabel* volumeLabel() const { return volumeText; }
    KVSegmentedStorageBar* storageBar() const { return bar; }
    QLabel* usageLabel() const { return usageText; }
    QLabel* noteLabel() const { return noteText; }
    QPushButton* scanButton() const { return scan; }
    QLabel* lastScanLabel() const { return lastScan; }
    // Storage, memory, CPU and disk activity.
    const QList<KVMetricBlock*>& tiles() const { return tileList; }
    ColumnGrid* tileGrid() const { return tileColumns; }
    ColumnGrid* panelGrid() const { return panelColumns; }
    const QList<StorageCategoryRow*>& storageRows() const;
    QLabel* breakdownHeaderNote() const { return headerNote; }
    KVStatusPill* potentialPill() const { return pill; }
    KVMetricBlock* reclaimableBlock() const { return reclaimableFigure; }
    QLabel* reclaimableSentence() const { return sentence; }
    QWidget* reclaimableView() const { return potential; }
    KVEmptyState* notScannedView() const { return notScanned; }
    QPushButton* reviewButton() const { return reviewAction; }
    QPushButton* startScanButton() const { return start; }
    // The label and value of each category line of the cleanup potential.
    QList<QPair<QString, QString>> reclaimableLines() const;

signals:
    // Start a cleanup scan ("Scan & free up space", "Start scan").
    void scanRequested();
    // Review the last scan ("Review cleanup").
    void reviewRequested();
    // Open what a storage row or segment stands for, by the row's identifier.
    void segmentSelected(const QString& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeStorageSection();
    QWidget* makeScanRow();
    QWidget* makeTiles();
    // The storage tile's chart before two free-space readings: a bar of the
    // used share over the trend sentence.
    QWidget* makeFreeSpacePlaceholder();
    QWidget* makePanels();
    QWidget* makeSpacePanel();
    QWidget* makePotentialPanel();

    void updateStorage();
    void updateTiles();
    void applyTile(int index, const OverviewRules::Tile& tile);
    void updateRows();
    void updatePotential();
    void updateColumns();
    void selectRow(const QString& id);

    OverviewData shownData;
    bool selectableSegments = false;
    // setData has run once (every part set).
    bool fed = false;

    QWidget* content = nullptr;
    KVNumericText* headline = nullptr;
    QLabel* verdict = nullptr;
    QLabel* volumeText = nullptr;
    KVSegmentedStorageBar* bar = nullptr;
    int legendColumns = 1;
    QLabel* usageText = nullptr;
    QLabel* dot = nullptr;
    QLabel* noteText = nullptr;
    KVAnimation* noteFade = nullptr;
    QPushButton* scan = nullptr;
    QLabel* lastScan = nullptr;
    QList<KVMetricBlock*> tileList;
    std::array<std::optional<OverviewRules::Tile>, 4> shownTiles;
    ColumnGrid* tileColumns = nullptr;
    ColumnGrid* panelColumns = nullptr;
    // The tiles' charts. A chart is replaced only when its kind changes (the
    // disk's first reading, the second free-space reading).
    KVSparkLine* freeTrend = nullptr;
    KVProgressBar* freeBar = nullptr;
    QColor freeBarTint;
    KVSparkLine* memoryChart = nullptr;
    KVSparkLine* cpuChart = nullptr;
    KVSparkLine* diskPlaceholder = nullptr;
    KVBarGraph* diskChart = nullptr;

    StorageRowList* rowList = nullptr;
    QLabel* headerNote = nullptr;

    KVStatusPill* pill = nullptr;
    QWidget* potential = nullptr;
    KVMetricBlock* reclaimableFigure = nullptr;
    QLabel* sentence = nullptr;
    QVBoxLayout* lineList = nullptr;
    QList<QWidget*> lineRows;
    QPushButton* reviewAction = nullptr;
    KVEmptyState* notScanned = nullptr;
    QPushButton* start = nullptr;
};
