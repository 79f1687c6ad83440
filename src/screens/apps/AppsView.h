#pragma once

#include "screens/apps/AppsSort.h"
#include "screens/apps/AppsUninstallFlow.h"
#include "screens/common/DesktopActions.h"

#include "measurement/InstalledApp.h"
#include "measurement/InstalledAppsStore.h"
#include "platform/Clock.h"
#include "platform/FilePath.h"

#include <QList>
#include <QWidget>

#include <optional>

class AppsListModel;
class FocusKeeper;
class RowListView;
class QMenu;
class KVScreenHeader;
class KVSearchField;
class KVSkeletonRows;
class KVStatusPill;
class ListPanel;
class MetricTileGrid;
class TrashNoticeArea;
class QLabel;
class QPushButton;
template <typename Item>
class KVSheetPresenter;
template <typename Value>
class KVChipPicker;

// The Apps tab: the application bundles the store found, their sizes as they
// are measured, a search by name, an order by size (or by last use when the
// system records it), four figures, a detail sheet per application and the
// move of one bundle to the Trash after a confirmation, with notices telling
// the outcome. A view fed with the store's values (setInputs); what the user
// asks for leaves as a signal. It holds no store and starts no work.
//
// Its own state (search, order, open sheet, notices) lives as long as the
// view. An uninstall that finishes after the view is gone is not shown.
// Escape in the search field empties it; Escape in the empty field and Down
// move the focus to the list's first row.
class AppsView : public QWidget {
    Q_OBJECT

public:
    using Phase = InstalledAppsStore::Phase;

    // The clock dates the applications' last use; `home` is written as "~".
    AppsView(DesktopActions desktop, const Clock& clock, std::optional<FilePath> home, QWidget* parent = nullptr);
    ~AppsView() override;

    void setInputs(Phase phase, QList<InstalledApp> apps);

    // The move of `app` asked for with uninstallRequested has ended (the
    // store no longer lists it when it moved): the notices tell its outcome.
    void finishUninstall(const InstalledApp& app, const FileActions::TrashOutcome& outcome);

    QString query() const { return search; }
    AppsSort sort() const { return order; }
    void setQuery(const QString& query);
    void setSort(AppsSort sort);
    const AppsUninstallFlow& uninstallFlow() const { return flow; }

    // The parts, for tests.
    KVScreenHeader* header() const { return headerView; }
    QPushButton* refreshButton() const { return refresh; }
    TrashNoticeArea* noticesArea() const { return notices; }
    MetricTileGrid* tiles() const { return tileGrid; }
    KVSearchField* searchField() const { return searchBox; }
    KVChipPicker<AppsSort>* sortChips() const { return sortChipRow; }
    KVStatusPill* measuringPill() const { return pill; }
    QLabel* shownLabel() const { return shown; }
    // The list and its model (the shown applications, in order).
    RowListView* list() const { return listView; }
    AppsListModel* listModel() const { return model; }
    KVSkeletonRows* skeleton() const;
    // The empty state shown in the panel, or nullptr.
    QWidget* emptyState() const;
    KVSheetPresenter<InstalledApp>* detailPresenter() const { return details; }
    KVSheetPresenter<InstalledApp>* confirmPresenter() const { return confirmation; }

signals:
    void reloadRequested();
    // The user confirmed moving `app` to the Trash; the caller moves it and
    // reports the outcome with finishUninstall.
    void uninstallRequested(const InstalledApp& app);

private:
    QWidget* buildColumn();
    QWidget* buildSearchRow();
    QWidget* buildListSection();
    QWidget* buildDetailSheet(const InstalledApp& app);
    QWidget* buildConfirmSheet(const InstalledApp& app);

    void render();
    void refreshNotices();
    void refreshList();
    void refreshSheets();

    void buildMenu(QMenu& menu, int row);
    // Escape in the empty search field, or Down in it.
    void leaveSearch(Qt::Key key);
    void showDetail(const InstalledApp& app);
    void requestUninstall(const InstalledApp& app);
    void confirmUninstall();

    DesktopActions desktop;
    const Clock& clock;
    std::optional<FilePath> home;

    Phase phase = InstalledAppsStore::Idle{};
    QList<InstalledApp> apps;
    QString search;
    AppsSort order = AppsSort::all;
    AppsUninstallFlow flow;

    KVSheetPresenter<InstalledApp>* details = nullptr;
    KVSheetPresenter<InstalledApp>* confirmation = nullptr;
    KVScreenHeader* headerView = nullptr;
    QPushButton* refresh = nullptr;
    TrashNoticeArea* notices = nullptr;
    MetricTileGrid* tileGrid = nullptr;
    KVSearchField* searchBox = nullptr;
    KVChipPicker<AppsSort>* sortChipRow = nullptr;
    bool recentChipShown = false;
    KVStatusPill* pill = nullptr;
    QLabel* shown = nullptr;
    ListPanel* listPanel = nullptr;
    AppsListModel* model = nullptr;
    RowListView* listView = nullptr;
    FocusKeeper* focusKeeper = nullptr;
};
