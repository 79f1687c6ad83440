#pragma once

#include "screens/common/DesktopActions.h"
#include "screens/largefiles/LargeFileSizeFilter.h"
#include "screens/largefiles/LargeFilesTrashFlow.h"
#include "screens/common/TrashCompletion.h"

#include "measurement/LargeFile.h"
#include "measurement/LargeFilesStore.h"
#include "platform/Clock.h"
#include "platform/HomeFolder.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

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
// not. A view fed with the store's values (setInputs) and callbacks; it holds
// no store and starts no work. The selection is the store's: the view shows
// the one it is given and asks for changes through onSelectionChange.
//
// Its own state (the filters, the pending confirmation, the notices) lives
// as long as the view: a new view starts with both filters on all and no
// notices. A move that finishes after the view is gone is not shown.
class LargeFilesView : public QWidget {
    Q_OBJECT

public:
    using Phase = LargeFilesStore::Phase;
    // Moves the files to the Trash and, once the store no longer lists the
    // moved ones, calls the completion with the outcome.
    using TrashAction = std::function<void(const QList<LargeFile>& files, TrashCompletion done)>;

    explicit LargeFilesView(DesktopActions desktop = DesktopActions::system(), const Clock& clock = Clock::system(),
                            std::optional<FilePath> home = HomeFolder::path(), QWidget* parent = nullptr);
    ~LargeFilesView() override;

    // The store's values: its phase, its files (largest first), the number of
    // folders the last scan could not read and the ticked paths.
    void setInputs(Phase phase, QList<LargeFile> files, qsizetype unreadableFolders, QSet<FilePath> selection);

    std::function<void()> onRescan;
    std::function<void(const LargeFile&)> onExclude;
    TrashAction onTrash;
    // The selection the user asks for; the caller stores it and passes it back.
    std::function<void(const QSet<FilePath>&)> onSelectionChange;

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
    QPushButton* deselectAllButton() const { return deselectAll; }
    QPushButton* showInFolderButton() const { return showInFolder; }
    QPushButton* moveToTrashButton() const { return moveToTrash; }
    KVSheetPresenter<LargeFilesTrashRequest>* sheetPresenter() const { return presenter; }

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

    void buildMenu(QMenu& menu, int row);
    void toggle(const FilePath& path);
    void requestTrash(QList<LargeFile> files);
    void confirmTrash();
    void finishTrash(const QList<LargeFile>& files, const FileActions::TrashOutcome& outcome);

    DesktopActions desktop;
    const Clock& clock;
    std::optional<FilePath> home;

    Phase phase = LargeFilesStore::Idle{};
    QList<LargeFile> files;
    qsizetype unreadableFolders = 0;
    QSet<FilePath> selection;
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
    QPushButton* deselectAll = nullptr;
    QPushButton* showInFolder = nullptr;
    QPushButton* moveToTrash = nullptr;
};
