#pragma once

#include "screens/common/DesktopActions.h"
#include "screens/common/TabScreenProtocol.h"
#include "screens/largefiles/LargeFileSizeFilter.h"
#include "screens/largefiles/LargeFilesSelectionSummary.h"
#include "screens/largefiles/LargeFilesTrashFlow.h"

#include "measurement/LargeFile.h"
#include "measurement/LargeFilesStore.h"
#include "platform/Clock.h"
#include "platform/FilePath.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <optional>

class FocusKeeper;
class KVActionBar;
class KVAnimation;
class KVChipPickerBase;
class KVScreenHeader;
class KVSkeletonRows;
class LargeFilesListModel;
class RowListView;
class ListPanel;
class MetricTileGrid;
class TrashNoticeArea;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
template <typename Item>
class KVSheetPresenter;
template <typename Value>
class KVChipPicker;

// The Large Files tab: the files of 100 MB or more the store found, narrowed
// by size and kind, four figures about them, ticking, and moving files to the
// Trash after a confirmation, with notices telling what moved and what did
// not. A view fed with the store's values (setInputs); what the user asks for
// leaves as a signal. It holds no store and starts no work. The selection is
// the store's: the view shows the one it is given and asks for changes
// through selectionChangeRequested.
//
// Its own state (the filters, the pending confirmation, the notices) lives
// as long as the view: a new view starts with both filters on all and no
// notices. A move that finishes after the view is gone is not shown.
class LargeFilesView : public QWidget, public TabScreenProtocol {
    Q_OBJECT

public:
    using Phase = LargeFilesStore::Phase;

    // The clock dates the files and the header; `home` is written as "~".
    LargeFilesView(DesktopActions desktop, const Clock& clock, std::optional<FilePath> home, QWidget* parent = nullptr);
    ~LargeFilesView() override;

    // The store's values: its phase, its files (largest first), the number of
    // folders the last scan could not read and the ticked paths.
    void setInputs(Phase phase, QList<LargeFile> files, qsizetype unreadableFolders, QSet<FilePath> selection);

    // As the screen of the Large Files tab: fed the large-files store's values.
    QWidget* screenWidget() override { return this; }
    void feed(TabScreenInputsProtocol& inputs) override;

    // The move of `files` asked for with trashRequested has ended (the store
    // no longer lists the moved ones): the notices tell its outcome.
    void finishTrash(const QList<LargeFile>& files, const FileActions::TrashOutcome& outcome);

    // The filters (as the chips set them).
    LargeFileSizeFilter sizeFilter() const { return sizeFilter_; }
    std::optional<LargeFileKind> kindFilter() const { return kindFilter_; }
    void setSizeFilter(LargeFileSizeFilter filter);
    void setKindFilter(std::optional<LargeFileKind> filter);
    const LargeFilesTrashFlow& trashFlow() const { return trashFlow_; }

    // The parts, for tests.
    KVScreenHeader* header() const { return header_; }
    QPushButton* scanButton() const { return scanButton_; }
    TrashNoticeArea* noticesArea() const { return noticesArea_; }
    MetricTileGrid* tiles() const { return tiles_; }
    KVChipPicker<LargeFileSizeFilter>* sizeChips() const { return sizeChips_; }
    KVChipPicker<std::optional<LargeFileKind>>* kindChips() const { return kindChips_; }
    QLabel* unreadableLabel() const { return unreadableLabel_; }
    QLabel* shownLabel() const { return shownLabel_; }
    // The list and its model (the shown files, in order, with their ticks).
    RowListView* list() const { return list_; }
    LargeFilesListModel* listModel() const { return listModel_; }
    KVSkeletonRows* skeleton() const;
    // The empty state shown in the panel, or nullptr.
    QWidget* emptyState() const;
    KVActionBar* selectionBar() const { return selectionBar_; }
    QScrollArea* scrollArea() const { return scrollArea_; }
    QPushButton* deselectAllButton() const { return deselectAllButton_; }
    QPushButton* showInFolderButton() const { return showInFolderButton_; }
    QPushButton* moveToTrashButton() const { return moveToTrashButton_; }
    KVSheetPresenter<LargeFilesTrashRequest>* sheetPresenter() const { return sheetPresenter_; }

signals:
    void rescanRequested();
    void excludeRequested(const LargeFile& file);
    // The user confirmed moving `files` to the Trash; the caller moves them
    // and reports the outcome with finishTrash.
    void trashRequested(const QList<LargeFile>& files);
    // The selection the user asks for; the caller stores it and passes it back.
    void selectionChangeRequested(const QSet<FilePath>& selection);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildColumn();
    QWidget* buildFilters();
    QWidget* buildFilesSection();
    void buildSelectionBar(QWidget* screen);
    QWidget* buildConfirmSheet(const LargeFilesTrashRequest& request);

    void refresh();
    void refreshHeader();
    void refreshNotices();
    void refreshList();
    void refreshSelectionBar();
    void placeSelectionBar();
    // Scrolls the column so that the row of `path` lies above the selection
    // bar (once the bar's room at the end of the column is laid out).
    void keepRowAboveBar(const FilePath& path);

    void buildMenu(QMenu& menu, int row);
    void toggle(const FilePath& path);
    // The ticked files, in list order.
    QList<LargeFile> selectedFiles() const;
    void requestTrash(QList<LargeFile> files);
    void confirmTrash();

    DesktopActions desktop;
    const Clock& clock;
    std::optional<FilePath> home;

    Phase phase = LargeFilesStore::Idle{};
    QList<LargeFile> files;
    qsizetype unreadableFolders = 0;
    // The ticked paths and their figures, kept per change.
    LargeFilesSelectionSummary selection;
    LargeFileSizeFilter sizeFilter_ = LargeFileSizeFilter::all;
    std::optional<LargeFileKind> kindFilter_;
    LargeFilesTrashFlow trashFlow_;
    // The positions of `files` the filters let through, and what they were
    // found from.
    QList<qsizetype> filteredPositions;
    QList<LargeFile> filteredFrom;
    LargeFileSizeFilter filteredSize = LargeFileSizeFilter::all;
    std::optional<LargeFileKind> filteredKind;

    KVSheetPresenter<LargeFilesTrashRequest>* sheetPresenter_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    QVBoxLayout* columnLayout = nullptr;
    KVScreenHeader* header_ = nullptr;
    QPushButton* scanButton_ = nullptr;
    TrashNoticeArea* noticesArea_ = nullptr;
    MetricTileGrid* tiles_ = nullptr;
    KVChipPicker<LargeFileSizeFilter>* sizeChips_ = nullptr;
    KVChipPicker<std::optional<LargeFileKind>>* kindChips_ = nullptr;
    QLabel* unreadableLabel_ = nullptr;
    QLabel* shownLabel_ = nullptr;
    ListPanel* listPanel = nullptr;
    LargeFilesListModel* listModel_ = nullptr;
    RowListView* list_ = nullptr;
    KVActionBar* selectionBar_ = nullptr;
    KVAnimation* barMotion = nullptr;
    FocusKeeper* focusKeeper = nullptr;
    QPushButton* deselectAllButton_ = nullptr;
    QPushButton* showInFolderButton_ = nullptr;
    QPushButton* moveToTrashButton_ = nullptr;
};
