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

std::vector<KVChipPicker<AppsSort>::Chip> sortChipsFor(bool hasLastOpenedData)
{
    std::vector<KVChipPicker<AppsSort>::Chip> chips;
    for (AppsSort sort : AppsRules::sortChoices(hasLastOpenedData))
        chips.push_back({sort, sort.title()});
    return chips;
}

} // namespace

AppsView::AppsView(DesktopActions desktopActions, const Clock& screenClock, std::optional<FilePath> homeFolder,
                   QWidget* parent)
    : QWidget(parent), desktop(std::move(desktopActions)), clock(screenClock), home(std::move(homeFolder))
{
    ScreenParts::fillBackground(this);
    QScrollArea* scroll = ScreenParts::scrollingColumn(buildColumn());

    details = new KVSheetPresenter<InstalledApp>(scroll, [this](const InstalledApp& app) {
        return buildDetailSheet(app);
    });
    details->onItemChange = [this](const std::optional<InstalledApp>& app) {
        if (!app)
            flow.closeDetail();
    };
    confirmation = new KVSheetPresenter<InstalledApp>(
        details, [this](const InstalledApp& app) { return buildConfirmSheet(app); }, this);
    confirmation->onItemChange = [this](const std::optional<InstalledApp>& app) {
        if (!app)
            flow.cancel();
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(confirmation);
    // The focus stays on the screen as applications go and the search
    // changes: on the list, else on "Refresh", else in the search field.
    focusKeeper =
        new FocusKeeper(this, [this] { return QList<QWidget*>{listView, refresh, searchBox->lineEdit()}; });

    refreshNotices();
    render();
}

AppsView::~AppsView() = default;

void AppsView::setInputs(Phase newPhase, QList<InstalledApp> newApps)
{
    this->phase = std::move(newPhase);
    this->apps = std::move(newApps);
    render();
}

void AppsView::setQuery(const QString& query)
{
    search = query;
    if (searchBox->text() != query)
        searchBox->setText(query);
    // The figures look at every application: only the list follows the search.
    refreshList();
}

void AppsView::setSort(AppsSort sort)
{
    order = sort;
    sortChipRow->setSelection(sort);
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
    refresh = ScreenParts::secondaryButton(QStringLiteral("Refresh"));
    connect(refresh, &QPushButton::clicked, this, &AppsView::reloadRequested);
    ScreenKey::refresh(refresh, this);
    headerView = new KVScreenHeader(QStringLiteral("Apps"), QString(), refresh);
    notices = new TrashNoticeArea;
    notices->connectToFlow(this, desktop, flow, [this] { refreshNotices(); });
    tileGrid = new MetricTileGrid;
    return ScreenParts::screenColumn({headerView, notices, tileGrid, buildSearchRow(), buildListSection()});
}

QWidget* AppsView::buildSearchRow()
{
    searchBox = new KVSearchField(QStringLiteral("Search apps"), search);
    searchBox->setMaximumWidth(320);
    searchBox->setMinimumWidth(160);
    connect(searchBox, &KVSearchField::textEdited, this, &AppsView::setQuery);
    connect(searchBox, &KVSearchField::leaveRequested, this, &AppsView::leaveSearch);
    sortChipRow = new KVChipPicker<AppsSort>(sortChipsFor(false), order);
    sortChipRow->setAccessibleName(QStringLiteral("Sort by"));
    sortChipRow->onSelectionChange = [this](AppsSort sort) { setSort(sort); };
    QWidget* row = ScreenParts::row({searchBox, sortChipRow}, 16, true);
    // The field takes up to its 320 points before the space after the chips grows.
    static_cast<QHBoxLayout*>(row->layout())->setStretch(0, 1);
    return row;
}

QWidget* AppsView::buildListSection()
{
    pill = new KVStatusPill(QStringLiteral("Measuring sizes"), KVStatusPill::Tone::accent);
    shown = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    model = new AppsListModel(home, this);
    listView = new RowListView;
    listView->setAccessibleName(QStringLiteral("Installed"));
    listView->setItemDelegate(new InstalledAppRowDelegate(listView));
    listView->setModel(model);
    connect(listView, &RowListView::rowActivated, this,
            [this](int row, RowListView::Part) { showDetail(model->appAt(row)); });
    listView->setMenuBuilder([this](QMenu& menu, const QModelIndex& row) { buildMenu(menu, row.row()); });
    listPanel = new ListPanel(listView, 0);

    return ScreenLayout::column(
        {new KVSectionHeader(QStringLiteral("Installed"), ScreenParts::row({pill, shown}, 8)), listPanel}, 8);
}

QWidget* AppsView::buildDetailSheet(const InstalledApp& app)
{
    auto* sheet = new AppDetailSheet(app, desktop, home);
    connect(sheet, &AppDetailSheet::closeRequested, this, [this] {
        flow.closeDetail();
        refreshSheets();
    });
    connect(sheet, &AppDetailSheet::uninstallRequested, this, [this, app] {
        flow.requestUninstall(app);
        refreshSheets();
    });
    return sheet;
}

QWidget* AppsView::buildConfirmSheet(const InstalledApp& app)
{
    auto* sheet = new KVTrashConfirmSheet(AppsRules::uninstallTitle(app), AppsRules::uninstallMessage(),
                                          {AppsRules::uninstallLine(app, home)}, AppsRules::uninstallNote(app),
                                          AppsRules::uninstallButtonTitle());
    connect(sheet, &KVTrashConfirmSheet::cancelRequested, this, [this] {
        flow.cancel();
        refreshSheets();
    });
    connect(sheet, &KVTrashConfirmSheet::confirmRequested, this, &AppsView::confirmUninstall);
    return sheet;
}

void AppsView::render()
{
    headerView->setSubtitle(AppsRules::summaryText(phase, apps));
    const HeaderButton button = AppsRules::refreshButton(phase);
    refresh->setEnabled(button.enabled);
    KVText::setPlainToolTip(refresh, button.helpText);

    const auto tiles = AppsRules::tiles(apps, clock.now());
    tileGrid->setTiles(QList<MetricTile>(tiles.begin(), tiles.end()));

    const bool hasDates = AppsRules::hasLastOpenedData(apps);
    if (hasDates != recentChipShown) {
        recentChipShown = hasDates;
        sortChipRow->setChips(sortChipsFor(hasDates));
    }
    pill->setVisible(AppsRules::showsMeasuringPill(phase));
    refreshList();
    // A focus the screen held while the list loaded goes to the list.
    focusKeeper->restore();
}

void AppsView::refreshNotices()
{
    std::optional<TrashNoticeArea::Notice> moved;
    if (const auto& app = flow.lastUninstalled())
        moved = TrashNoticeArea::Notice{AppsRules::movedTitle(*app), {AppsRules::movedLine(*app)}};
    std::optional<TrashNoticeArea::Notice> failed;
    if (!flow.failures().isEmpty())
        failed = TrashNoticeArea::Notice{AppsRules::failureTitle(), TrashNotices::failureLines(flow.failures())};
    notices->setNotices(moved, failed);
}

void AppsView::refreshList()
{
    const QList<qsizetype> visible = AppsRules::visiblePositions(apps, search, order);
    shown->setText(CountTexts::shown(visible.size()));

    model->setApps(apps, visible, AppsRules::largestBytes(apps), AppsRules::hasLastOpenedData(apps), clock.now());

    const AppsRules::ListState state = AppsRules::listState(phase, apps.size(), model->rowCount());
    if (state == AppsRules::ListState::rows)
        listPanel->showRows();
    else if (state == AppsRules::ListState::skeleton)
        listPanel->showSkeleton();
    else
        listPanel->showEmpty(AppsRules::emptyContent(state, search, apps.size()), [this] { setQuery(QString()); });
}

void AppsView::leaveSearch(Qt::Key key)
{
    // Down and Escape go into the list, on its first row; with no row,
    // Escape still leaves the field, for "Refresh".
    if (listView->isVisible() && model->rowCount() > 0) {
        listView->setCurrentIndex(model->index(0));
        listView->setFocus(Qt::TabFocusReason);
    } else if (key == Qt::Key_Escape && refresh->isEnabled()) {
        refresh->setFocus(Qt::TabFocusReason);
    }
}

void AppsView::refreshSheets()
{
    details->setItem(flow.detail());
    confirmation->setItem(flow.pendingUninstall());
}

void AppsView::showDetail(const InstalledApp& app)
{
    flow.showDetail(app);
    refreshSheets();
}

void AppsView::requestUninstall(const InstalledApp& app)
{
    flow.requestUninstall(app);
    refreshSheets();
}

void AppsView::buildMenu(QMenu& menu, int row)
{
    // Values only: the menu outlives the row when the list changes under it,
    // and the view when the user leaves the tab.
    const InstalledApp app = model->appAt(row);
    const DesktopActions actions = desktop;
    QPointer<AppsView> self(this);
    menu.addAction(QStringLiteral("Open"), [actions, app] { actions.callOpen(app.url); });
    menu.addAction(QStringLiteral("Show in Folder"), [actions, app] { actions.callReveal({app.url}); });
    menu.addAction(QStringLiteral("Copy Path"), [actions, app] { actions.callCopyPath(app.url); });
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

void AppsView::confirmUninstall()
{
    std::optional<InstalledApp> app = flow.confirm();
    refreshSheets();
    if (app)
        emit uninstallRequested(*app);
}

void AppsView::finishUninstall(const InstalledApp& app, const FileActions::TrashOutcome& outcome)
{
    flow.finish(app, outcome);
    refreshNotices();
}
