#pragma once

#include "screens/overview/OverviewData.h"
#include "screens/overview/OverviewRules.h"
#include "screens/common/TabScreenProtocol.h"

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
class OverviewView : public QScrollArea, public TabScreenProtocol {
    Q_OBJECT

public:
    explicit OverviewView(const OverviewData& data = {}, QWidget* parent = nullptr);

    void setData(const OverviewData& data);
    const OverviewData& data() const { return data_; }
    // Builds ahead the storage rows and legend entries that `data` would
    // add, leaving data() and every shown figure as they are: the next
    // setData finds them made. What it finds changed by then is made anew,
    // so the screen looks and moves as one that was never prepared.
    void prepare(const OverviewData& data);

    // As the screen of the Overview tab: fed the Overview's figures.
    QWidget* screenWidget() override { return this; }
    void feed(TabScreenInputsProtocol& inputs) override;
    void prepare(TabScreenInputsProtocol& inputs) override;

    // Whether storage rows and segments open what they stand for
    // (segmentSelected); off (the default) leaves them inert.
    void setSegmentsSelectable(bool selectable);
    bool segmentsSelectable() const { return segmentsSelectable_; }

    // The parts, for tests.
    KVNumericText* headlineText() const { return headlineText_; }
    QLabel* verdictLabel() const { return verdictLabel_; }
    QLabel* volumeLabel() const { return volumeLabel_; }
    KVSegmentedStorageBar* storageBar() const { return storageBar_; }
    QLabel* usageLabel() const { return usageLabel_; }
    QLabel* noteLabel() const { return noteLabel_; }
    QPushButton* scanButton() const { return scanButton_; }
    QLabel* lastScanLabel() const { return lastScanLabel_; }
    // Storage, memory, CPU and disk activity.
    const QList<KVMetricBlock*>& tiles() const { return tiles_; }
    ColumnGrid* tileGrid() const { return tileGrid_; }
    ColumnGrid* panelGrid() const { return panelGrid_; }
    const QList<StorageCategoryRow*>& storageRows() const;
    QLabel* breakdownHeaderNote() const { return breakdownHeaderNote_; }
    KVStatusPill* potentialPill() const { return potentialPill_; }
    KVMetricBlock* reclaimableBlock() const { return reclaimableBlock_; }
    QLabel* reclaimableSentence() const { return reclaimableSentence_; }
    QWidget* reclaimableView() const { return reclaimableView_; }
    KVEmptyState* notScannedView() const { return notScannedView_; }
    QPushButton* reviewButton() const { return reviewButton_; }
    QPushButton* startScanButton() const { return startScanButton_; }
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

    OverviewData data_;
    bool segmentsSelectable_ = false;
    // setData has run once (every part set).
    bool fed = false;

    QWidget* content = nullptr;
    KVNumericText* headlineText_ = nullptr;
    QLabel* verdictLabel_ = nullptr;
    QLabel* volumeLabel_ = nullptr;
    KVSegmentedStorageBar* storageBar_ = nullptr;
    int legendColumns = 1;
    QLabel* usageLabel_ = nullptr;
    QLabel* dot = nullptr;
    QLabel* noteLabel_ = nullptr;
    KVAnimation* noteFade = nullptr;
    QPushButton* scanButton_ = nullptr;
    QLabel* lastScanLabel_ = nullptr;
    QList<KVMetricBlock*> tiles_;
    std::array<std::optional<OverviewRules::Tile>, 4> shownTiles;
    ColumnGrid* tileGrid_ = nullptr;
    ColumnGrid* panelGrid_ = nullptr;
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
    QLabel* breakdownHeaderNote_ = nullptr;

    KVStatusPill* potentialPill_ = nullptr;
    QWidget* reclaimableView_ = nullptr;
    KVMetricBlock* reclaimableBlock_ = nullptr;
    QLabel* reclaimableSentence_ = nullptr;
    QVBoxLayout* lineList = nullptr;
    QList<QWidget*> lineRows;
    QPushButton* reviewButton_ = nullptr;
    KVEmptyState* notScannedView_ = nullptr;
    QPushButton* startScanButton_ = nullptr;
};
