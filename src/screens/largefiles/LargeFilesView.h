#pragma once

#include "screens/common/DesktopActions.h"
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
class LargeFilesView : public QWidget {
    Q_OBJECT

public:
    using Phase = LargeFilesStore::Phase;

    // The clock dates the files and the header; `home` is written as "~".
    LargeFilesView(DesktopActions desktop, const Clock& clock, std::optional<FilePath> home,
                   QWidget* parent = nullptr);
    ~LargeFilesView() override;

    // The store's values: its phase, its files (largest first), the number of
    // folders the last scan could not read and the ticked paths.
    void setInputs(Phase phase, QList<LargeFile> files, qsizetype unreadableFolders, QSet<FilePath> selection);

    // The move of `files` asked for with trashRequested has ended (the store
    // no longer lists the moved ones): the notices tell its outcome.
    void finishTrash(const QList<LargeFile>& files, const FileActions::TrashOutcome& outcome);

    // The filters (as the chips set them).
    LargeFileSizeFilter sizeFilter() const { return size; }
    std::optional<LargeFileKind> kindFilter() const { return kind; }
    void setSizeFilter(LargeFileSizeFilter filter);
    void setKindFilter(std::optional<LargeFileKind> filter);
    const LargeFilesTrashFlow& trashFlow() const { return flow; }

    // The parts, for tests.
    KVScreenHeader* header() const { return headerView; }
    QPushButton* scanButton() const { return scan; }
    TrashNoticeArea* noticesArea() const { return notices; }
    MetricTileGrid* tiles() const { return tileGrid; }
    KVChipPicker<LargeFileSizeFilter>* sizeChips() const { return sizeChipRow; }
    KVChipPicker<std::optional<LargeFileKind>>* kindChips() const { return kindChipRow; }
    QLabel* unreadableLabel() const { return unreadable; }
    QLabel* shownLabel() const { return shown; }
    // The list and its model (the shown files, in order, with their ticks).
    RowListView* list() const { return listView; }
    LargeFilesListModel* listModel() const { return model; }
    KVSkeletonRows* skeleton() const;
    // The empty state shown in the panel, or nullptr.
    QWidget* emptyState() const;
    KVActionBar* selectionBar() const { return bar; }
    QScrollArea* scrollArea() const { return scroll; }
    QPushButton* deselectAllButton() const { return deselectAll; }
    QPushButton* showInFolderButton() const { return showInFolder; }
    QPushButton* moveToTrashButton() const { return moveToTrash; }
    KVSheetPresenter<LargeFilesTrashRequest>* sheetPresenter() const { return presenter; }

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
    LargeFileSizeFilter size = LargeFileSizeFilter::all;
    std::optional<LargeFileKind> kind;
    LargeFilesTrashFlow flow;

    KVSheetPresenter<LargeFilesTrashRequest>* presenter = nullptr;
    QScrollArea* scroll = nullptr;
    QVBoxLayout* columnLayout = nullptr;
    KVScreenHeader* headerView = nullptr;
    QPushButton* scan = nullptr;
    TrashNoticeArea* notices = nullptr;
    MetricTileGrid* tileGrid = nullptr;
    KVChipPicker<LargeFileSizeFilter>* sizeChipRow = nullptr;
    KVChipPicker<std::optional<LargeFileKind>>* kindChipRow = nullptr;
    QLabel* unreadable = nullptr;
    QLabel* shown = nullptr;
    ListPanel* listPanel = nullptr;
    LargeFilesListModel* model = nullptr;
    RowListView* listView = nullptr;
    KVActionBar* bar = nullptr;
    KVAnimation* barMotion = nullptr;
    FocusKeeper* focusKeeper = nullptr;
    QPushButton* deselectAll = nullptr;
    QPushButton* showInFolder = nullptr;
    QPushButton* moveToTrash = nullptr;
};
