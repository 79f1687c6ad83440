#pragma once

#include "design/KVMetricBlock.h"
#include "engine/models/CleanCategory.h"
#include "engine/models/ScanResult.h"
#include "engine/models/SelectionSummary.h"
#include "screens/cleanup/CleanupListContent.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <vector>

class CleanupResultsListModel;
class RowListView;
class QMenu;
class ColumnGrid;
class KVNotice;
class KVScreenHeader;
class QPushButton;
class QVBoxLayout;
struct DesktopActions;

// What the Cleanup screen shows for a finished scan, and under the
// confirmation while it is open: the header with "Scan again" (Ctrl+R) and
// the clean button, the summary of the selection, and the found items
// category by category (a list of expandable categories), or the
// "Nothing to clean" panel with the four checks when the scan found nothing;
// a notice lists the folders the scan could not read.
//
// The view keeps its own view state (the expanded categories, whether the
// skipped folders are listed) for as long as it lives. setInputs() takes a
// new result and updates everything in place: a toggle or an exclusion
// changes only the rows it touches. Selection, exclusion, rescanning and the
// request to clean go out as signals.
class CleanupResultsView : public QWidget {
    Q_OBJECT

public:
    // The clean button as it is to be shown.
    struct CleanButton {
        bool shown = false;
        QString title;
        bool enabled = false;
        // Whether Return presses it.
        bool isDefault = false;

        friend bool operator==(const CleanButton&, const CleanButton&) = default;
    };

    // `home` is written as "~" in the skipped folders.
    CleanupResultsView(const ScanResult& result, bool isConfirming, const DesktopActions& actions,
                       std::optional<FilePath> home, QWidget* parent = nullptr);
    // The same with the selection figures the caller keeps for `result`.
    CleanupResultsView(const ScanResult& result, const SelectionSummary& selection, bool isConfirming,
                       const DesktopActions& actions, std::optional<FilePath> home, QWidget* parent = nullptr);
    // The same with the list of results made already for the items of
    // `result` (or for an untouched copy of them), as a new view opens it,
    // which the view takes instead of making its own; a list of another
    // length, expansion or figures is not used.
    CleanupResultsView(const ScanResult& result, const SelectionSummary& selection,
                       std::optional<CleanupListContent> list, bool isConfirming, const DesktopActions& actions,
                       std::optional<FilePath> home, QWidget* parent = nullptr);
    ~CleanupResultsView() override;

    void setInputs(const ScanResult& result, bool isConfirming);
    // The same with the selection figures the caller keeps for `result`, so
    // the summary and the clean button do not count the items again.
    void setInputs(const ScanResult& result, bool isConfirming, const SelectionSummary& selection);

    // "Scanned 5 s · read-only · nothing has changed yet", or "Scanned 5 s ·
    // nothing worth cleaning right now" when nothing was found; the duration
    // rounded half away from zero, 0 when absent.
    static QString subtitle(const ScanResult& result);
    static QString subtitle(const std::optional<double>& duration, bool hasItems);
    static CleanButton cleanButton(const ScanResult& result, bool isConfirming);
    static CleanButton cleanButton(const SelectionSummary& selection, bool isConfirming);
    // "3 folders were skipped. Folders your account can't read are not checked."
    static QString skippedLine(qsizetype count);
    static QString skippedToggleTitle(bool showsSkipped);
    // The summary block's value, tint and details.
    static std::vector<KVMetricBlock::Detail> summaryDetails(const ScanResult& result);
    static std::vector<KVMetricBlock::Detail> summaryDetails(const SelectionSummary& selection);

    const QSet<CleanCategory>& expandedCategories() const { return expandedCategories_; }
    // Shows or hides the items of `category`, as its header's control does:
    // the chevron turns and the items grow in or shrink away (at once with
    // animations off).
    void setCategoryExpanded(CleanCategory category, bool expand);
    bool showsSkipped() const { return showsSkipped_; }
    void setShowsSkipped(bool shows);

    // The parts, for tests.
    KVScreenHeader* header() const { return header_; }
    QPushButton* scanAgainButton() const { return scanAgainButton_; }
    QPushButton* cleanButtonWidget() const { return cleanButtonWidget_; }
    KVMetricBlock* summaryBlock() const { return summaryBlock_; }
    // The found items: the list and its model (category headers and the
    // items of expanded categories).
    RowListView* list() const { return list_; }
    CleanupResultsListModel* listModel() const { return listModel_; }
    KVNotice* skippedNotice() const { return skippedNotice_; }
    QPushButton* skippedToggle() const { return skippedToggle_; }
    QWidget* skippedDetails() const { return skippedDetails_; }
    QWidget* nothingToCleanPanel() const { return nothingToCleanPanel_; }
    ColumnGrid* checksGrid() const { return checksGrid_; }
    QWidget* foundSection() const { return foundSection_; }

signals:
    void toggleCategoryRequested(CleanCategory category);
    void toggleItemRequested(const QUuid& id);
    void cleanRequested();
    void rescanRequested();
    void excludeRequested(const CleanItem& item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildFound();
    QWidget* buildNothingToClean();
    void updateHeader();
    void updateSummary();
    void updateCategories(const QList<CleanItem>& resultItems);
    bool hasItems() const { return shownSelection.itemCount() > 0; }
    void activate(int row, bool onCheckbox);
    void buildMenu(QMenu& menu, int row);
    void updateSkipped();
    void rebuildSkippedList();
    void placeChecks();

    // The result's duration and skipped folders (its items are not kept).
    ScanResult shownResult;
    SelectionSummary shownSelection;
    bool confirming;
    const DesktopActions& desktop;
    std::optional<FilePath> home;
    QSet<CleanCategory> expandedCategories_;
    bool showsSkipped_ = false;

    QVBoxLayout* column;
    KVScreenHeader* header_;
    QPushButton* scanAgainButton_;
    QPushButton* cleanButtonWidget_;
    QWidget* summaryPanel = nullptr;
    KVMetricBlock* summaryBlock_ = nullptr;
    QWidget* foundSection_ = nullptr;
    CleanupResultsListModel* listModel_ = nullptr;
    RowListView* list_ = nullptr;
    KVNotice* skippedNotice_ = nullptr;
    QPushButton* skippedToggle_ = nullptr;
    QWidget* skippedDetails_ = nullptr;
    QList<SkippedFolder> listedSkipped;
    QWidget* nothingToCleanPanel_ = nullptr;
    ColumnGrid* checksGrid_ = nullptr;
};
