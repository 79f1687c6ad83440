/*
 * Shows the installed apps as a searchable, sortable list with notices, metric tiles and two
 * sheets, and carries an uninstall from request to outcome. The page's frame is built once;
 * inputs, search and order are stored in members, and render() redraws from them with texts and
 * rules taken from AppsRules. The uninstall state lives in flow: a handler changes flow first,
 * then calls refreshSheets() or refreshNotices() to show it. A confirmed app goes out through
 * onUninstall, and its outcome comes back to finishUninstall().
 */
#include "AppsView.h"

#include "screens/AppDetailSheet.h"
#include "screens/AppsRules.h"
#include "screens/CountTexts.h"
#include "screens/InstalledAppRow.h"
#include "screens/KeyedRowList.h"
#include "screens/MetricTileGrid.h"
#include "screens/ScreenKey.h"
#include "screens/ScreenParts.h"
#include "screens/TrashNotices.h"

#include "design/KVChipPicker.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVNotice.h"
#include "design/KVPanel.h"
#include "design/KVScreenHeader.h"
#include "design/KVSearchField.h"
#include "design/KVSectionHeader.h"
#include "design/KVSheetPresenter.h"
#include "design/KVSkeletonRows.h"
#include "design/KVStatusPill.h"
#include "design/KVText.h"
#include "design/KVTrashConfirmSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using ScreenParts::secondaryButton;

namespace {

std::vector<KVChipPicker<AppsSort>::Chip> sortChipsFor(bool hasLastOpenedData)
{
    std::vector<KVChipPicker<AppsSort>::Chip> chips;
    for (AppsSort sort : AppsRules::sortChoices(hasLastOpenedData))
        chips.push_back({sort, sort.title()});
    return chips;
}

} // namespace

AppsView::AppsView(DesktopActions desktop, const Clock& clock, std::optional<FilePath> home, QWidget* parent)
    : QWidget(parent), desktop(std::move(desktop)), clock(clock), home(std::move(home))
{
    ScreenParts::fillBackground(this);
    QScrollArea* scroll = ScreenParts::scrollingColumn(buildColumn());

    // The presenters are nested, details around the scrolling page and confirmation around
    // details, which is why only confirmation is added to the layout below.
    details = new KVSheetPresenter<InstalledApp>(scroll, [this](const InstalledApp& app) {
        return buildDetailSheet(app);
    });
    // A sheet that goes away by itself must clear the flow too; otherwise the next refreshSheets()
    // would set the same item again.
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

    // Both need the widgets that buildColumn() created above, and they give the page its first
    // contents before setInputs() is called.
    refreshNotices();
    render();
}

AppsView::~AppsView() = default;

void AppsView::setInputs(Phase phase, QList<InstalledApp> apps)
{
    this->phase = std::move(phase);
    this->apps = std::move(apps);
    render();
}

void AppsView::setQuery(const QString& query)
{
    // Typing comes here through the box's onTextChange with the box already holding the text, so
    // the box is left alone. A query set from code, such as the empty state's clearing, still
    // differs and is written to the box.
    search = query;
    if (searchBox->text() != query)
        searchBox->setText(query);
    render();
}

void AppsView::setSort(AppsSort sort)
{
    order = sort;
    sortChipRow->setSelection(sort);
    render();
}

InstalledAppRow* AppsView::row(const FilePath& path) const
{
    // The cast holds because makeRow() is the factory given to setKeys() in refreshList(), so the
    // rows are InstalledAppRow objects.
    return static_cast<InstalledAppRow*>(rowList->row(path));
}

QWidget* AppsView::buildColumn()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);

    refresh = secondaryButton(QStringLiteral("Refresh"));
    connect(refresh, &QPushButton::clicked, this, [this] {
        // Tested at each click, so onReload may be set after construction or left empty.
        if (onReload)
            onReload();
    });
    ScreenKey::refresh(refresh, this);
    headerView = new KVScreenHeader(QStringLiteral("Apps"), QString(), refresh);
    column->addWidget(headerView);

    notices = new QWidget;
    auto* noticeColumn = new QVBoxLayout(notices);
    noticeColumn->setContentsMargins(0, 0, 0, 0);
    noticeColumn->setSpacing(12);
    column->addWidget(notices);

    tileGrid = new MetricTileGrid;
    column->addWidget(tileGrid);
    column->addWidget(buildSearchRow());
    column->addWidget(buildListSection());
    column->addStretch(1);
    return content;
}

QWidget* AppsView::buildSearchRow()
{
    searchBox = new KVSearchField(QStringLiteral("Search apps"), search);
    searchBox->setMaximumWidth(320);
    searchBox->onTextChange = [this](const QString& text) { setQuery(text); };
    // No apps are known yet, so the chips start without last-opened data; render() replaces them
    // once the apps bring some.
    sortChipRow = new KVChipPicker<AppsSort>(sortChipsFor(false), order);
    sortChipRow->onSelectionChange = [this](AppsSort sort) { setSort(sort); };

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(searchBox, 1, Qt::AlignVCenter);
    layout->addWidget(sortChipRow, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

QWidget* AppsView::buildListSection()
{
    auto* trailing = new QWidget;
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(8);
    pill = new KVStatusPill(QStringLiteral("Measuring sizes"), KVStatusPill::Tone::accent);
    shown = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    trailingRow->addWidget(pill, 0, Qt::AlignVCenter);
    trailingRow->addWidget(shown, 0, Qt::AlignVCenter);

    auto* body = new QWidget;
    panelLayout = new QVBoxLayout(body);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    // The rows and the skeleton share the panel; refreshList() shows one of them at most and
    // appends the empty state after them when needed.
    rowList = new KeyedRowList;
    skeletonRows = new KVSkeletonRows(4);
    panelLayout->addWidget(rowList);
    panelLayout->addWidget(skeletonRows);

    auto* section = new QWidget;
    auto* sectionColumn = new QVBoxLayout(section);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    sectionColumn->setSpacing(8);
    sectionColumn->addWidget(new KVSectionHeader(QStringLiteral("Installed"), trailing));
    sectionColumn->addWidget(new KVPanel(false, 8, body));
    return section;
}

QWidget* AppsView::buildDetailSheet(const InstalledApp& app)
{
    // The uninstall callback keeps its own copy of app, since the button may be pressed after the
    // object behind this reference is gone.
    return new AppDetailSheet(
        app, desktop, home,
        [this] {
            flow.closeDetail();
            refreshSheets();
        },
        [this, app] {
            flow.requestUninstall(app);
            refreshSheets();
        });
}

QWidget* AppsView::buildConfirmSheet(const InstalledApp& app)
{
    // The confirm button passes no app along; confirmUninstall() gets it from flow, which stays
    // the one place that knows what is pending.
    return new KVTrashConfirmSheet(
        AppsRules::uninstallTitle(app), AppsRules::uninstallMessage(), {AppsRules::uninstallLine(app, home)},
        AppsRules::uninstallNote(app), AppsRules::uninstallButtonTitle(),
        [this] {
            flow.cancel();
            refreshSheets();
        },
        [this] { confirmUninstall(); });
}

// Notices and sheets are not redrawn here, since they follow flow and not the inputs, query or
// order.
void AppsView::render()
{
    headerView->setSubtitle(AppsRules::summaryText(phase, apps));
    const HeaderButton button = AppsRules::refreshButton(phase);
    refresh->setEnabled(button.enabled);
    KVText::setPlainToolTip(refresh, button.helpText);

    const auto tiles = AppsRules::tiles(apps, clock.now());
    tileGrid->setTiles(QList<MetricTile>(tiles.begin(), tiles.end()));

    const bool hasDates = AppsRules::hasLastOpenedData(apps);
    // Chips are replaced only when the answer changes, not on each keystroke that renders.
    if (hasDates != recentChipShown) {
        recentChipShown = hasDates;
        sortChipRow->setChips(sortChipsFor(hasDates));
    }
    pill->setVisible(AppsRules::showsMeasuringPill(phase));
    refreshList();
}

void AppsView::refreshNotices()
{
    auto* noticeColumn = static_cast<QVBoxLayout*>(notices->layout());
    while (QLayoutItem* item = noticeColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (const auto& moved = flow.lastUninstalled()) {
        auto* notice = new KVNotice(KVStatusPill::Tone::safe, AppsRules::movedTitle(*moved),
                                    {AppsRules::movedLine(*moved)});
        auto* openTrash = secondaryButton(QStringLiteral("Open Trash"));
        connect(openTrash, &QPushButton::clicked, this, [this] { desktop.callOpenTrash(); });
        auto* dismiss = secondaryButton(QStringLiteral("Dismiss"));
        connect(dismiss, &QPushButton::clicked, this, [this] {
            flow.dismissMoved();
            refreshNotices();
        });
        notice->addAction(openTrash);
        notice->addAction(dismiss);
        noticeColumn->addWidget(notice);
    }
    // Tested apart from the move above, so both notices show when flow holds both.
    if (!flow.failures().isEmpty()) {
        auto* notice = new KVNotice(KVStatusPill::Tone::danger, AppsRules::failureTitle(),
                                    TrashNotices::failureLines(flow.failures()));
        auto* dismiss = secondaryButton(QStringLiteral("Dismiss"));
        connect(dismiss, &QPushButton::clicked, this, [this] {
            flow.dismissFailures();
            refreshNotices();
        });
        notice->addAction(dismiss);
        noticeColumn->addWidget(notice);
    }
    // A hidden widget takes no room in the column, so no gap is left when there are no notices.
    notices->setVisible(noticeColumn->count() > 0);
}

void AppsView::refreshList()
{
    const QList<InstalledApp> visible = AppsRules::visibleApps(apps, search, order);
    shown->setText(CountTexts::shown(visible.size()));

    QList<FilePath> keys;
    // The pointers refer into visible, which stays unchanged until this method returns; the rows
    // get their inputs through them below.
    QHash<FilePath, const InstalledApp*> byPath;
    keys.reserve(visible.size());
    for (const InstalledApp& app : visible) {
        // A path listed twice gets one row.
        if (byPath.contains(app.url))
            continue;
        keys << app.url;
        byPath.insert(app.url, &app);
    }
    rowList->setKeys(keys, [this](const FilePath&) { return makeRow(); });
    // Taken from all apps, not the visible ones, so a search does not change the maximum that the
    // rows are given.
    const qint64 largest = AppsRules::largestBytes(apps);
    const bool hasDates = AppsRules::hasLastOpenedData(apps);
    const QDateTime now = clock.now();
    for (const FilePath& key : keys)
        row(key)->setInputs(*byPath.value(key), largest, hasDates, now);

    // Both counts go in: 12 apps with a search that matches none gives 12 and 0, an empty list 0
    // and 0.
    const AppsRules::ListState state = AppsRules::listState(phase, apps.size(), keys.size());
    rowList->setVisible(state == AppsRules::ListState::rows);
    skeletonRows->setVisible(state == AppsRules::ListState::skeleton);

    std::optional<EmptyStateContent> wanted;
    if (state == AppsRules::ListState::noMatch || state == AppsRules::ListState::nothingFound)
        wanted = AppsRules::emptyContent(state, search, apps.size());
    // render() runs on each keystroke; equal contents, or none before and now, keep the present
    // widget.
    if (wanted == emptyShown)
        return;
    delete empty;
    empty = nullptr;
    emptyShown = wanted;
    if (!wanted)
        return;
    empty = ScreenParts::emptyState(*wanted, [this] { setQuery(QString()); });
    panelLayout->addWidget(empty);
}

void AppsView::refreshSheets()
{
    // flow is the source and the presenters follow, so this must run after each change to the
    // detail or the pending app.
    details->setItem(flow.detail());
    confirmation->setItem(flow.pendingUninstall());
}

InstalledAppRow* AppsView::makeRow()
{
    auto* made = new InstalledAppRow(desktop, home);
    // A context menu may outlive the view.
    QPointer<AppsView> self(this);
    made->onSelect = [self](const InstalledApp& selected) {
        if (!self)
            return;
        self->flow.showDetail(selected);
        self->refreshSheets();
    };
    // Goes straight to the confirmation, without opening the detail sheet first.
    made->onUninstall = [self](const InstalledApp& selected) {
        if (!self)
            return;
        self->flow.requestUninstall(selected);
        self->refreshSheets();
    };
    return made;
}

void AppsView::confirmUninstall()
{
    std::optional<InstalledApp> app = flow.confirm();
    // Run before the move starts, so the sheets already match the confirmed state while it is
    // going on.
    refreshSheets();
    if (!app || !onUninstall)
        return;
    // The move outlives the view when the user leaves the tab: its outcome is
    // then the store's and the history's alone.
    QPointer<AppsView> self(this);
    // The outcome may arrive after this method has returned and app is gone, so the lambda keeps a
    // copy in moving.
    onUninstall(*app, [self, moving = *app](const FileActions::TrashOutcome& outcome) {
        if (self)
            self->finishUninstall(moving, outcome);
    });
}

void AppsView::finishUninstall(const InstalledApp& app, const FileActions::TrashOutcome& outcome)
{
    // The list is not touched here: the app's row goes when setInputs() brings a list without it.
    flow.finish(app, outcome);
    refreshNotices();
}
