#pragma once

#include "design/KVSheetPresenter.h"
#include "platform/Clock.h"
#include "screens/common/DesktopActions.h"
#include "screens/storage/StorageCategoryDetailSheet.h"
#include "screens/storage/StorageData.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class ClickableRow;
class ColumnGrid;
class FocusKeeper;
class KVEmptyState;
class KVMetricBlock;
class KVNotice;
class KVPanel;
class KVScreenHeader;
class KVSegmentedStorageBar;
class KVSparkLine;
class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class StorageCategoryRow;
class StorageRowList;

// The Storage tab: used, free and total space with the disk's status, the
// bar that splits the disk into the measured categories, the rest of the
// used space and the free space, a row per part of that split, the three
// largest categories and the free space over time. "Refresh" (Ctrl+R,
// disabled while measuring) measures every category again; a category row,
// its segment or a largest-categories line opens the category's detail sheet
// inside the screen.
//
// Fed with a StorageData value on every update (several times a second while
// a measurement runs) and the focused category (the root view's binding);
// what the user asks for leaves as a signal. It holds no store and starts
// nothing. Every update changes the
// texts, figures, rows and an open sheet in place.
class StorageView : public QWidget {
    Q_OBJECT

public:
    // The clock dates the measurement; `home` is written as "~".
    StorageView(DesktopActions actions, const Clock& clock, std::optional<FilePath> home, QWidget* parent = nullptr);

    void setData(const StorageData& data);
    const StorageData& data() const { return shownData; }

    // The focused category: its sheet shows while it is set.
    void setFocusedCategory(std::optional<StorageCategory> category);
    std::optional<StorageCategory> focusedCategory() const;

    // Focuses the category whose raw value is `id`; any other text does nothing.
    void selectCategory(const QString& id);

    // The parts, for tests.
    KVScreenHeader* header() const { return headerView; }
    QLabel* statusLabel() const { return status; }
    QPushButton* refreshButton() const { return refresh; }
    KVNotice* skippedNotice() const { return notice; }
    ColumnGrid* summaryGrid() const { return summary; }
    // Used, Free, Total.
    const QList<KVMetricBlock*>& summaryBlocks() const { return blocks; }
    const QList<QLabel*>& summaryCaptions() const { return captionLabels; }
    KVSegmentedStorageBar* storageBar() const { return bar; }
    bool showsTwoColumns() const { return twoColumns; }
    QWidget* rightColumn() const { return right; }
    QLabel* protectedLabel() const { return protectedNote; }
    const QList<StorageCategoryRow*>& categoryRows() const;
    KVEmptyState* largestPlaceholder() const { return largestEmpty; }
    const QList<ClickableRow*>& largestLines() const { return lineRows; }
    KVEmptyState* historyPlaceholder() const { return historyEmpty; }
    KVMetricBlock* changeBlock() const { return changeFigure; }
    KVSparkLine* historyChart() const { return chart; }
    // The open detail sheet, or nullptr.
    StorageCategoryDetailSheet* detailSheet() const { return openSheet; }
    KVSheetPresenter<StorageCategory>* presenter() const { return sheetPresenter; }

signals:
    // The screen set or cleared the focused category (a row, a segment or a
    // line selected; the sheet closed).
    void focusedCategoryChanged(std::optional<StorageCategory> category);
    // Measure every category again.
    void refreshRequested();
    // Switch to the Apps tab.
    void openAppsRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeSummary();
    QWidget* makeLower();
    QWidget* makeLargest();
    QWidget* makeHistory();
    QWidget* buildSheet(StorageCategory category);
    void changeFocus(std::optional<StorageCategory> category);
    void updateHeader();
    void updateSummary();
    void updateRows();
    void updateLargest();
    void updateHistory();
    void updateSheet();
    void updateColumns();

    StorageData shownData;
    DesktopActions desktopActions;
    const Clock& timeSource;
    std::optional<FilePath> homeFolder;
    KVSheetPresenter<StorageCategory>* sheetPresenter = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* contentView = nullptr;
    KVScreenHeader* headerView = nullptr;
    QLabel* status = nullptr;
    QPushButton* refresh = nullptr;
    FocusKeeper* focusKeeper = nullptr;
    KVNotice* notice = nullptr;
    ColumnGrid* summary = nullptr;
    QList<KVMetricBlock*> blocks;
    QList<QLabel*> captionLabels;
    KVSegmentedStorageBar* bar = nullptr;
    int legendColumns = 0;
    QBoxLayout* lowerLayout = nullptr;
    QWidget* right = nullptr;
    bool twoColumns = false;
    QLabel* protectedNote = nullptr;
    StorageRowList* rowList = nullptr;
    KVEmptyState* largestEmpty = nullptr;
    QVBoxLayout* lineList = nullptr;
    QList<ClickableRow*> lineRows;
    // The category each line of lineRows stands for.
    QStringList lineIds;
    QList<QWidget*> lineDividers;
    KVPanel* historyPanel = nullptr;
    KVEmptyState* historyEmpty = nullptr;
    KVMetricBlock* changeFigure = nullptr;
    KVSparkLine* chart = nullptr;
    QPointer<StorageCategoryDetailSheet> openSheet;
};
