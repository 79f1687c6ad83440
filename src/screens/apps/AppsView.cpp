/*
 * Shows the installed applications and carries an uninstall from the request to its outcome.
 * Values come in through setInputs(), which stores them and calls render() for the header, figures
 * and chips; refreshList() then filters, sorts and picks what the panel shows, and also runs alone
 * when only the search or the order changes. Sheets and notices are drawn from uninstallFlow_: a
 * handler changes the flow first, then refreshSheets() or refreshNotices() copies its state to the
 * widgets. The constructor has to build every widget before the first render(), which uses them
 * without null checks.
 */
#include "AppsView.h"

#include "screens/apps/AppDetailSheet.h"
#include "screens/apps/AppsRules.h"
#include "screens/common/CountTexts.h"
#include "screens/apps/AppsListModel.h"
#include "screens/apps/InstalledAppRowDelegate.h"
#include "screens/common/RowListView.h"
#include "screens/common/ListPanel.h"
#include "screens/common/MetricTileGrid.h"
#include "screens/common/ScreenKey.h"
#include "screens/common/ScreenLayout.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/TabScreenInputsProtocol.h"
#include "screens/common/TrashNoticeArea.h"
#include "screens/common/TrashNotices.h"

#include "design/FocusKeeper.h"
#include "design/KVChipPicker.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVScreenHeader.h"
#include "design/KVSearchField.h"
#include "design/KVSectionHeader.h"
#include "design/KVSheetPresenter.h"
#include "design/KVStatusPill.h"
#include "design/KVText.h"
#include "design/KVTrashConfirmSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Keeps the order that AppsRules::sortChoices() gives, and pairs each value with its title. The
// flag decides which choices exist, so the chips have to be rebuilt when it changes; render() does
// that.
std::vector<KVChipPicker<AppsSort>::Chip> sortChipsFor(bool hasLastOpenedData)
{
    std::vector<KVChipPicker<AppsSort>::Chip> chips;
    for (AppsSort sort : AppsRules::sortChoices(hasLastOpenedData))
        chips.push_back({sort, sort.title()});
    return chips;
}

} // namespace

// The clock is kept as a reference, so it must outlive the view. The desktop actions and the home
// folder are held by value.
AppsView::AppsView(DesktopActions desktopActions, const Clock& screenClock, std::optional<FilePath> homeFolder,
                   QWidget* parent)
    : QWidget(parent), desktop(std::move(desktopActions)), clock(screenClock), home(std::move(homeFolder))
{
    ScreenParts::fillBackground(this);
    QScrollArea* scroll = ScreenParts::scrollingColumn(buildColumn());

    // The presenters are nested: the detail one wraps the scrolling column and the confirmation
    // one wraps the detail one, so the confirmation can be asked over an open detail sheet. Only
    // the outer presenter goes into the layout below.
    detailPresenter_ =
        new KVSheetPresenter<InstalledApp>(scroll, [this](const InstalledApp& app) { return buildDetailSheet(app); });
    // When the presenter's item becomes empty, the flow is told as well. Otherwise it would still
    // hold the application as its open detail, and the next refreshSheets() would put the sheet
    // back.
    detailPresenter_->onItemChange = [this](const std::optional<InstalledApp>& app) {
        if (!app)
            uninstallFlow_.closeDetail();
    };
    confirmPresenter_ = new KVSheetPresenter<InstalledApp>(
        detailPresenter_, [this](const InstalledApp& app) { return buildConfirmSheet(app); }, this);
    // The same rule for the confirmation: an emptied presenter cancels the pending uninstall, so
    // that a later refreshSheets() does not ask again.
    confirmPresenter_->onItemChange = [this](const std::optional<InstalledApp>& app) {
        if (!app)
            uninstallFlow_.cancel();
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(confirmPresenter_);
    // The focus stays on the screen as applications go and the search
    // changes: on the list, else on "Refresh", else in the search field.
    focusKeeper = new FocusKeeper(this, [this] {
        return QList<QWidget*>{list_, refreshButton_, searchField_->lineEdit()};
    });

    // Both come last: render() ends in focusKeeper->restore(), so the keeper has to exist by now.
    // This first pass draws the idle phase with no applications.
    refreshNotices();
    render();
}

AppsView::~AppsView() = default;

void AppsView::feed(TabScreenInputsProtocol& inputs)
{
    const InstalledAppsStore& store = inputs.installedApps();
    setInputs(store.phase(), store.apps());
}

void AppsView::setInputs(Phase newPhase, QList<InstalledApp> newApps)
{
    this->phase = std::move(newPhase);
    this->apps = std::move(newApps);
    render();
}

// Reached from typing, from the empty state's action and from outside. The field is written only
// when its text differs: while the user types it already matches, and setting it again could
// disturb the cursor.
void AppsView::setQuery(const QString& query)
{
    query_ = query;
    if (searchField_->text() != query)
        searchField_->setText(query);
    // The figures look at every application: only the list follows the search.
    refreshList();
}

// Serves both a click on a chip and a call from code, which is why the selection is also set on
// the chips here.
void AppsView::setSort(AppsSort sort)
{
    sort_ = sort;
    sortChips_->setSelection(sort);
    refreshList();
}

KVSkeletonRows* AppsView::skeleton() const
{
    return listPanel->skeleton();
}

QWidget* AppsView::emptyState() const
{
    return listPanel->emptyState();
}

QWidget* AppsView::buildColumn()
{
    refreshButton_ = ScreenParts::secondaryButton(QStringLiteral("Refresh"));
    connect(refreshButton_, &QPushButton::clicked, this, &AppsView::reloadRequested);
    ScreenKey::refresh(refreshButton_, this);
    header_ = new KVScreenHeader(QStringLiteral("Apps"), QString(), refreshButton_);
    noticesArea_ = new TrashNoticeArea;
    noticesArea_->connectToFlow(this, desktop, uninstallFlow_, [this] { refreshNotices(); });
    tiles_ = new MetricTileGrid;
    // A braced list is evaluated from left to right, and after it the members for the search row
    // and the list section are set. render() and refreshList() rely on that.
    return ScreenParts::screenColumn({header_, noticesArea_, tiles_, buildSearchRow(), buildListSection()});
}

QWidget* AppsView::buildSearchRow()
{
    searchField_ = new KVSearchField(QStringLiteral("Search apps"), query_);
    searchField_->setMaximumWidth(320);
    searchField_->setMinimumWidth(160);
    connect(searchField_, &KVSearchField::textEdited, this, &AppsView::setQuery);
    connect(searchField_, &KVSearchField::leaveRequested, this, &AppsView::leaveSearch);
    // Starting with false matches the initial recentChipShown. render() replaces the chips only
    // when the two differ, so these starting values have to agree.
    sortChips_ = new KVChipPicker<AppsSort>(sortChipsFor(false), sort_);
    sortChips_->setAccessibleName(QStringLiteral("Sort by"));
    sortChips_->onSelectionChange = [this](AppsSort sort) { setSort(sort); };
    QWidget* row = ScreenParts::row({searchField_, sortChips_}, 16, true);
    // The field takes up to its 320 points before the space after the chips grows.
    static_cast<QHBoxLayout*>(row->layout())->setStretch(0, 1);
    return row;
}

QWidget* AppsView::buildListSection()
{
    measuringPill_ = new KVStatusPill(QStringLiteral("Measuring sizes"), KVStatusPill::Tone::accent);
    shownLabel_ = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    // The model is given the view as its parent because a Qt item view does not take ownership of
    // its model.
    listModel_ = new AppsListModel(home, this);
    list_ = new RowListView;
    list_->setAccessibleName(QStringLiteral("Installed"));
    list_->setItemDelegate(new InstalledAppRowDelegate(list_));
    list_->setModel(listModel_);
    connect(list_, &RowListView::rowActivated, this,
            [this](int row, RowListView::Part) { showDetail(listModel_->appAt(row)); });
    list_->setMenuBuilder([this](QMenu& menu, const QModelIndex& row) { buildMenu(menu, row.row()); });
    listPanel = new ListPanel(list_, 0);

    return ScreenLayout::column(
        {new KVSectionHeader(QStringLiteral("Installed"), ScreenParts::row({measuringPill_, shownLabel_}, 8)),
         listPanel},
        8);
}

// The lambdas use `this` as context, so they are disconnected with the view. The application is
// captured by value because the reference may not last as long as the sheet.
QWidget* AppsView::buildDetailSheet(const InstalledApp& app)
{
    auto* sheet = new AppDetailSheet(app, desktop, home);
    connect(sheet, &AppDetailSheet::closeRequested, this, [this] {
        uninstallFlow_.closeDetail();
        refreshSheets();
    });
    connect(sheet, &AppDetailSheet::uninstallRequested, this, [this, app] {
        uninstallFlow_.requestUninstall(app);
        refreshSheets();
    });
    return sheet;
}

QWidget* AppsView::buildConfirmSheet(const InstalledApp& app)
{
    auto* sheet = new KVTrashConfirmSheet(AppsRules::uninstallTitle(app), AppsRules::uninstallMessage(),
                                          KVTrashConfirmSheet::Lines::of({AppsRules::uninstallLine(app, home)}),
                                          AppsRules::uninstallNote(app), AppsRules::uninstallButtonTitle());
    connect(sheet, &KVTrashConfirmSheet::cancelRequested, this, [this] {
        uninstallFlow_.cancel();
        refreshSheets();
    });
    // Confirming goes through the flow rather than using this sheet's application, so the flow
    // alone decides what is uninstalled.
    connect(sheet, &KVTrashConfirmSheet::confirmRequested, this, &AppsView::confirmUninstall);
    return sheet;
}

// Redraws everything that depends on the store's values. It leaves the notices and sheets alone,
// as these depend only on uninstallFlow_.
void AppsView::render()
{
    header_->setSubtitle(AppsRules::summaryText(phase, apps));
    const HeaderButton button = AppsRules::refreshButton(phase);
    refreshButton_->setEnabled(button.enabled);
    KVText::setPlainToolTip(refreshButton_, button.helpText);

    const auto tiles = AppsRules::tiles(apps, clock.now());
    tiles_->setTiles(QList<MetricTile>(tiles.begin(), tiles.end()));

    const bool hasDates = AppsRules::hasLastOpenedData(apps);
    // The chips are replaced only when the answer changes, not each time a size arrives.
    if (hasDates != recentChipShown) {
        recentChipShown = hasDates;
        sortChips_->setChips(sortChipsFor(hasDates));
    }
    measuringPill_->setVisible(AppsRules::showsMeasuringPill(phase));
    refreshList();
    // A focus the screen held while the list loaded goes to the list.
    focusKeeper->restore();
}

// Builds both notices from the flow's current state each time. One that no longer applies is
// passed as an empty optional, so both, either or neither can be given.
void AppsView::refreshNotices()
{
    std::optional<TrashNoticeArea::Notice> moved;
    if (const auto& app = uninstallFlow_.lastUninstalled())
        moved = TrashNoticeArea::Notice{AppsRules::movedTitle(*app), {AppsRules::movedLine(*app)}};
    std::optional<TrashNoticeArea::Notice> failed;
    if (!uninstallFlow_.failures().isEmpty())
        failed =
            TrashNoticeArea::Notice{AppsRules::failureTitle(), TrashNotices::failureLines(uninstallFlow_.failures())};
    noticesArea_->setNotices(moved, failed);
}

void AppsView::refreshList()
{
    // These are positions in apps, already filtered and in display order. The model receives them
    // along with the full list.
    const QList<qsizetype> visible = AppsRules::visiblePositions(apps, query_, sort_);
    shownLabel_->setText(CountTexts::shown(visible.size()));

    // The largest size is taken over all applications, not just the visible ones, so the bars keep
    // their scale while the user searches.
    listModel_->setApps(apps, visible, AppsRules::largestBytes(apps), AppsRules::hasLastOpenedData(apps), clock.now());

    // Both counts are needed: with 40 applications and 0 rows the search matched nothing, while 0
    // and 0 means there is nothing to search. The model's count is read after setApps(), or it
    // would be that of the previous list.
    const AppsRules::ListState state = AppsRules::listState(phase, apps.size(), listModel_->rowCount());
    if (state == AppsRules::ListState::rows)
        listPanel->showRows();
    else if (state == AppsRules::ListState::skeleton)
        listPanel->showSkeleton();
    else
        listPanel->showEmpty(AppsRules::emptyContent(state, query_, apps.size()), [this] { setQuery(QString()); });
}

void AppsView::leaveSearch(Qt::Key key)
{
    // Down and Escape go into the list, on its first row; with no row,
    // Escape still leaves the field, for "Refresh".
    if (list_->isVisible() && listModel_->rowCount() > 0) {
        list_->setCurrentIndex(listModel_->index(0));
        list_->setFocus(Qt::TabFocusReason);
    } else if (key == Qt::Key_Escape && refreshButton_->isEnabled()) {
        refreshButton_->setFocus(Qt::TabFocusReason);
    }
}

// Copies the flow's state to both presenters. Call it after each change made to the flow from this
// view, or a sheet stays open or fails to appear.
void AppsView::refreshSheets()
{
    detailPresenter_->setItem(uninstallFlow_.detail());
    confirmPresenter_->setItem(uninstallFlow_.pendingUninstall());
}

void AppsView::showDetail(const InstalledApp& app)
{
    uninstallFlow_.showDetail(app);
    refreshSheets();
}

void AppsView::requestUninstall(const InstalledApp& app)
{
    uninstallFlow_.requestUninstall(app);
    refreshSheets();
}

void AppsView::buildMenu(QMenu& menu, int row)
{
    // Values only: the menu outlives the row when the list changes under it,
    // and the view when the user leaves the tab.
    const InstalledApp app = listModel_->appAt(row);
    const DesktopActions actions = desktop;
    // The first three actions need only their copies and work without the view. The other two
    // change its flow, so they go through a QPointer, which turns null when the view is destroyed.
    QPointer<AppsView> self(this);
    menu.addAction(QStringLiteral("Open"), [actions, app] { actions.callOpen(app.id_); });
    menu.addAction(QStringLiteral("Show in Folder"), [actions, app] { actions.callReveal({app.id_}); });
    menu.addAction(QStringLiteral("Copy Path"), [actions, app] { actions.callCopyPath(app.id_); });
    menu.addAction(QStringLiteral("Get Info"), [self, app] {
        if (self)
            self->showDetail(app);
    });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Move to Trash\u2026"), [self, app] {
        if (self)
            self->requestUninstall(app);
    });
}

// The sheets are updated before the signal goes out, so a receiver that answers at once with
// finishUninstall() finds the view settled. With nothing pending, confirm() gives no application
// and nothing is emitted.
void AppsView::confirmUninstall()
{
    std::optional<InstalledApp> app = uninstallFlow_.confirm();
    refreshSheets();
    if (app)
        emit uninstallRequested(*app);
}

// Touches only the notices; the list changes when the store's new values arrive through
// setInputs().
void AppsView::finishUninstall(const InstalledApp& app, const FileActions::TrashOutcome& outcome)
{
    uninstallFlow_.finish(app, outcome);
    refreshNotices();
}
