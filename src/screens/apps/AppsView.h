#pragma once

#include "screens/apps/AppsSort.h"
#include "screens/apps/AppsUninstallFlow.h"
#include "screens/common/DesktopActions.h"
#include "screens/common/TabScreenProtocol.h"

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
class AppsView : public QWidget, public TabScreenProtocol {
    Q_OBJECT

public:
    using Phase = InstalledAppsStore::Phase;

    // The clock dates the applications' last use; `home` is written as "~".
    AppsView(DesktopActions desktop, const Clock& clock, std::optional<FilePath> home, QWidget* parent = nullptr);
    ~AppsView() override;

    void setInputs(Phase phase, QList<InstalledApp> apps);

    // As the screen of the Apps tab: fed the installed-apps store's values.
    QWidget* screenWidget() override { return this; }
    void feed(TabScreenInputsProtocol& inputs) override;

    // The move of `app` asked for with uninstallRequested has ended (the
    // store no longer lists it when it moved): the notices tell its outcome.
    void finishUninstall(const InstalledApp& app, const FileActions::TrashOutcome& outcome);

    QString query() const { return query_; }
    AppsSort sort() const { return sort_; }
    void setQuery(const QString& query);
    void setSort(AppsSort sort);
    const AppsUninstallFlow& uninstallFlow() const { return uninstallFlow_; }

    // The parts, for tests.
    KVScreenHeader* header() const { return header_; }
    QPushButton* refreshButton() const { return refreshButton_; }
    TrashNoticeArea* noticesArea() const { return noticesArea_; }
    MetricTileGrid* tiles() const { return tiles_; }
    KVSearchField* searchField() const { return searchField_; }
    KVChipPicker<AppsSort>* sortChips() const { return sortChips_; }
    KVStatusPill* measuringPill() const { return measuringPill_; }
    QLabel* shownLabel() const { return shownLabel_; }
    // The list and its model (the shown applications, in order).
    RowListView* list() const { return list_; }
    AppsListModel* listModel() const { return listModel_; }
    KVSkeletonRows* skeleton() const;
    // The empty state shown in the panel, or nullptr.
    QWidget* emptyState() const;
    KVSheetPresenter<InstalledApp>* detailPresenter() const { return detailPresenter_; }
    KVSheetPresenter<InstalledApp>* confirmPresenter() const { return confirmPresenter_; }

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
    QString query_;
    AppsSort sort_ = AppsSort::all;
    AppsUninstallFlow uninstallFlow_;

    KVSheetPresenter<InstalledApp>* detailPresenter_ = nullptr;
    KVSheetPresenter<InstalledApp>* confirmPresenter_ = nullptr;
    KVScreenHeader* header_ = nullptr;
    QPushButton* refreshButton_ = nullptr;
    TrashNoticeArea* noticesArea_ = nullptr;
    MetricTileGrid* tiles_ = nullptr;
    KVSearchField* searchField_ = nullptr;
    KVChipPicker<AppsSort>* sortChips_ = nullptr;
    bool recentChipShown = false;
    KVStatusPill* measuringPill_ = nullptr;
    QLabel* shownLabel_ = nullptr;
    ListPanel* listPanel = nullptr;
    AppsListModel* listModel_ = nullptr;
    RowListView* list_ = nullptr;
    FocusKeeper* focusKeeper = nullptr;
};
