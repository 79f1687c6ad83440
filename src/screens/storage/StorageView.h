#pragma once

#include "design/KVSheetPresenter.h"
#include "platform/Clock.h"
#include "screens/common/DesktopActions.h"
#include "screens/storage/StorageCategoryDetailSheet.h"
#include "screens/storage/StorageData.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ClickableRow;
class ColumnGrid;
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
// a measurement runs), the focused category (the root view's binding) and
// two actions; it holds no store and starts nothing. Every update changes the
// texts, figures, rows and an open sheet in place.
class StorageView : public QWidget {
    Q_OBJECT

public:
    explicit StorageView(DesktopActions actions = DesktopActions::system(), const Clock& clock = Clock::system(),
                         QWidget* parent = nullptr);

    void setData(const StorageData& data);
    const StorageData& data() const { return m_data; }

    // The focused category: its sheet shows while it is set.
    void setFocusedCategory(std::optional<StorageCategory> category);
    std::optional<StorageCategory> focusedCategory() const;
    // Called when the screen sets or clears the focused category (a row, a
    // segment or a line selected; the sheet closed).
    std::function<void(std::optional<StorageCategory>)> onFocusedCategoryChange;
    // Measure every category again.
    std::function<void()> onRefresh;
    // Switch to the Apps tab.
    std::function<void()> onOpenApps;

    // Focuses the category whose raw value is `id`; any other text does nothing.
    void selectCategory(const QString& id);

    // The parts, for tests.
    KVScreenHeader* header() const { return m_header; }
    QLabel* statusLabel() const { return m_status; }
    QPushButton* refreshButton() const { return m_refresh; }
    KVNotice* skippedNotice() const { return m_notice; }
    ColumnGrid* summaryGrid() const { return m_summary; }
    // Used, Free, Total.
    const QList<KVMetricBlock*>& summaryBlocks() const { return m_blocks; }
    const QList<QLabel*>& summaryCaptions() const { return m_captions; }
    KVSegmentedStorageBar* storageBar() const { return m_bar; }
    bool showsTwoColumns() const { return m_twoColumns; }
    QWidget* rightColumn() const { return m_right; }
    QLabel* protectedLabel() const { return m_protected; }
    const QList<StorageCategoryRow*>& categoryRows() const;
    KVEmptyState* largestPlaceholder() const { return m_largestEmpty; }
    const QList<ClickableRow*>& largestLines() const { return m_lines; }
    KVEmptyState* historyPlaceholder() const { return m_historyEmpty; }
    KVMetricBlock* changeBlock() const { return m_change; }
    KVSparkLine* historyChart() const { return m_chart; }
    // The open detail sheet, or nullptr.
    StorageCategoryDetailSheet* detailSheet() const { return m_sheet; }
    KVSheetPresenter<StorageCategory>* presenter() const { return m_presenter; }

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

    StorageData m_data;
    DesktopActions m_actions;
    const Clock& m_clock;
    KVSheetPresenter<StorageCategory>* m_presenter = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    KVScreenHeader* m_header = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_refresh = nullptr;
    KVNotice* m_notice = nullptr;
    ColumnGrid* m_summary = nullptr;
    QList<KVMetricBlock*> m_blocks;
    QList<QLabel*> m_captions;
    KVSegmentedStorageBar* m_bar = nullptr;
    int m_legendColumns = 0;
    QBoxLayout* m_lower = nullptr;
    QWidget* m_right = nullptr;
    bool m_twoColumns = false;
    QLabel* m_protected = nullptr;
    StorageRowList* m_rowList = nullptr;
    KVEmptyState* m_largestEmpty = nullptr;
    QVBoxLayout* m_lineList = nullptr;
    QList<ClickableRow*> m_lines;
    QList<QWidget*> m_lineDividers;
    KVPanel* m_historyPanel = nullptr;
    KVEmptyState* m_historyEmpty = nullptr;
    KVMetricBlock* m_change = nullptr;
    KVSparkLine* m_chart = nullptr;
    QPointer<StorageCategoryDetailSheet> m_sheet;
};
