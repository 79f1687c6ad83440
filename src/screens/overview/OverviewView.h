#pragma once

#include "screens/overview/OverviewData.h"
#include "screens/overview/OverviewRules.h"

#include <QColor>
#include <QList>
#include <QScrollArea>
#include <array>
#include <functional>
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
// Fed with one OverviewData value per update (every second from the monitor)
// and three actions; it holds no store and starts nothing. Every update
// changes the texts, figures and charts in place: nothing is rebuilt, so
// hover, focus and the scroll position survive. Grids take their column
// counts from the content column's width.
class OverviewView : public QScrollArea {
    Q_OBJECT

public:
    explicit OverviewView(const OverviewData& data = {}, QWidget* parent = nullptr);

    void setData(const OverviewData& data);
    const OverviewData& data() const { return m_data; }

    // Start a cleanup scan ("Scan & free up space", "Start scan").
    std::function<void()> onScan;
    // Review the last scan ("Review cleanup").
    std::function<void()> onReview;
    // Open what a storage row stands for, by the row's identifier; none
    // leaves rows and segments inert.
    void setOnSelectSegment(std::function<void(const QString&)> onSelectSegment);

    // The parts, for tests.
    KVNumericText* headlineText() const { return m_headline; }
    QLabel* verdictLabel() const { return m_verdict; }
    QLabel* volumeLabel() const { return m_volume; }
    KVSegmentedStorageBar* storageBar() const { return m_bar; }
    QLabel* usageLabel() const { return m_usage; }
    QLabel* noteLabel() const { return m_note; }
    QPushButton* scanButton() const { return m_scan; }
    QLabel* lastScanLabel() const { return m_lastScan; }
    // Storage, memory, CPU and disk activity.
    const QList<KVMetricBlock*>& tiles() const { return m_tiles; }
    ColumnGrid* tileGrid() const { return m_tileGrid; }
    ColumnGrid* panelGrid() const { return m_panelGrid; }
    const QList<StorageCategoryRow*>& storageRows() const;
    QLabel* breakdownHeaderNote() const { return m_headerNote; }
    KVStatusPill* potentialPill() const { return m_pill; }
    KVMetricBlock* reclaimableBlock() const { return m_reclaimable; }
    QLabel* reclaimableSentence() const { return m_sentence; }
    QWidget* reclaimableView() const { return m_potential; }
    KVEmptyState* notScannedView() const { return m_notScanned; }
    QPushButton* reviewButton() const { return m_review; }
    QPushButton* startScanButton() const { return m_start; }
    // The label and value of each category line of the cleanup potential.
    QList<QPair<QString, QString>> reclaimableLines() const;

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

    OverviewData m_data;
    // setData has run once (every part set).
    bool m_fed = false;
    std::function<void(const QString&)> m_onSelectSegment;

    QWidget* m_content = nullptr;
    KVNumericText* m_headline = nullptr;
    QLabel* m_verdict = nullptr;
    QLabel* m_volume = nullptr;
    KVSegmentedStorageBar* m_bar = nullptr;
    int m_legendColumns = 1;
    QLabel* m_usage = nullptr;
    QLabel* m_dot = nullptr;
    QLabel* m_note = nullptr;
    KVAnimation* m_noteFade = nullptr;
    QPushButton* m_scan = nullptr;
    QLabel* m_lastScan = nullptr;
    QList<KVMetricBlock*> m_tiles;
    std::array<std::optional<OverviewRules::Tile>, 4> m_shownTiles;
    ColumnGrid* m_tileGrid = nullptr;
    ColumnGrid* m_panelGrid = nullptr;
    // The tiles' charts. A chart is replaced only when its kind changes (the
    // disk's first reading, the second free-space reading).
    KVSparkLine* m_freeTrend = nullptr;
    KVProgressBar* m_freeBar = nullptr;
    QColor m_freeBarTint;
    KVSparkLine* m_memoryChart = nullptr;
    KVSparkLine* m_cpuChart = nullptr;
    KVSparkLine* m_diskPlaceholder = nullptr;
    KVBarGraph* m_diskChart = nullptr;

    StorageRowList* m_rowList = nullptr;
    QLabel* m_headerNote = nullptr;

    KVStatusPill* m_pill = nullptr;
    QWidget* m_potential = nullptr;
    KVMetricBlock* m_reclaimable = nullptr;
    QLabel* m_sentence = nullptr;
    QVBoxLayout* m_lineList = nullptr;
    QList<QWidget*> m_lines;
    QPushButton* m_review = nullptr;
    KVEmptyState* m_notScanned = nullptr;
    QPushButton* m_start = nullptr;
};
