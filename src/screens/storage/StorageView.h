#pragma once

#include "design/KVSheetPresenter.h"
#include "platform/Clock.h"
#include "screens/common/DesktopActions.h"
#include "screens/common/TabScreenProtocol.h"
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
class StorageView : public QWidget, public TabScreenProtocol {
    Q_OBJECT

public:
    // The clock dates the measurement; `home` is written as "~".
    StorageView(DesktopActions actions, const Clock& clock, std::optional<FilePath> home, QWidget* parent = nullptr);

    void setData(const StorageData& data);
    const StorageData& data() const { return data_; }
    // Builds ahead the category rows and legend entries that `data` would
    // add, leaving data() and every shown figure as they are: the next
    // setData finds them made. What it finds changed by then is made anew,
    // so the screen looks and moves as one that was never prepared.
    void prepare(const StorageData& data);

    // As the screen of the Storage tab: fed the Storage figures, and once
    // it shows, the focused category.
    QWidget* screenWidget() override { return this; }
    void feed(TabScreenInputsProtocol& inputs) override;
    void feedShown(TabScreenInputsProtocol& inputs) override;
    void prepare(TabScreenInputsProtocol& inputs) override;

    // The focused category: its sheet shows while it is set.
    void setFocusedCategory(std::optional<StorageCategory> category);
    std::optional<StorageCategory> focusedCategory() const;

    // Focuses the category whose raw value is `id`; any other text does nothing.
    void selectCategory(const QString& id);

    // The parts, for tests.
    KVScreenHeader* header() const { return header_; }
    QLabel* statusLabel() const { return statusLabel_; }
    QPushButton* refreshButton() const { return refreshButton_; }
    KVNotice* skippedNotice() const { return skippedNotice_; }
    ColumnGrid* summaryGrid() const { return summaryGrid_; }
    // Used, Free, Total.
    const QList<KVMetricBlock*>& summaryBlocks() const { return summaryBlocks_; }
    const QList<QLabel*>& summaryCaptions() const { return summaryCaptions_; }
    KVSegmentedStorageBar* storageBar() const { return storageBar_; }
    bool showsTwoColumns() const { return showsTwoColumns_; }
    QWidget* rightColumn() const { return rightColumn_; }
    QLabel* protectedLabel() const { return protectedLabel_; }
    const QList<StorageCategoryRow*>& categoryRows() const;
    KVEmptyState* largestPlaceholder() const { return largestPlaceholder_; }
    const QList<ClickableRow*>& largestLines() const { return largestLines_; }
    KVEmptyState* historyPlaceholder() const { return historyPlaceholder_; }
    KVMetricBlock* changeBlock() const { return changeBlock_; }
    KVSparkLine* historyChart() const { return historyChart_; }
    // The open detail sheet, or nullptr.
    StorageCategoryDetailSheet* detailSheet() const { return detailSheet_; }
    KVSheetPresenter<StorageCategory>* presenter() const { return presenter_; }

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
    static bool rowSelectable(const StorageComposition::Row& row);
    void updateLargest();
    void updateHistory();
    void updateSheet();
    void updateColumns();

    StorageData data_;
    DesktopActions desktopActions;
    const Clock& timeSource;
    std::optional<FilePath> homeFolder;
    KVSheetPresenter<StorageCategory>* presenter_ = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* contentView = nullptr;
    KVScreenHeader* header_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QPushButton* refreshButton_ = nullptr;
    FocusKeeper* focusKeeper = nullptr;
    KVNotice* skippedNotice_ = nullptr;
    ColumnGrid* summaryGrid_ = nullptr;
    QList<KVMetricBlock*> summaryBlocks_;
    QList<QLabel*> summaryCaptions_;
    KVSegmentedStorageBar* storageBar_ = nullptr;
    int legendColumns = 0;
    QBoxLayout* lowerLayout = nullptr;
    QWidget* rightColumn_ = nullptr;
    bool showsTwoColumns_ = false;
    QLabel* protectedLabel_ = nullptr;
    StorageRowList* rowList = nullptr;
    KVEmptyState* largestPlaceholder_ = nullptr;
    QVBoxLayout* lineList = nullptr;
    QList<ClickableRow*> largestLines_;
    // The category each line of lineRows stands for.
    QStringList lineIds;
    QList<QWidget*> lineDividers;
    KVPanel* historyPanel = nullptr;
    KVEmptyState* historyPlaceholder_ = nullptr;
    KVMetricBlock* changeBlock_ = nullptr;
    KVSparkLine* historyChart_ = nullptr;
    QPointer<StorageCategoryDetailSheet> detailSheet_;
};
