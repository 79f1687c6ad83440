#include "LargeFilesView.h"

#include "screens/common/CountTexts.h"
#include "screens/largefiles/LargeFileRowDelegate.h"
#include "screens/largefiles/LargeFilesListModel.h"
#include "screens/common/RowListView.h"
#include "screens/common/ListPanel.h"
#include "screens/largefiles/LargeFilesRules.h"
#include "screens/common/MetricTileGrid.h"
#include "screens/common/ScreenKey.h"
#include "screens/common/ScreenLayout.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/TrashNoticeArea.h"
#include "screens/common/TrashNotices.h"
#include "screens/common/WidgetOpacity.h"

#include "design/FocusKeeper.h"
#include "design/KVActionBar.h"
#include "design/KVAnimation.h"
#include "design/KVChipPicker.h"
#include "design/KVColor.h"
#include "design/KVContentColumn.h"
#include "design/KVFont.h"
#include "design/KVScreenHeader.h"
#include "design/KVSectionHeader.h"
#include "design/KVSheetPresenter.h"
#include "design/KVText.h"
#include "design/KVTrashConfirmSheet.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Keeps the selection bar over the bottom of the screen as the screen resizes.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QWidget* watched, std::function<void()> onResize) : QObject(watched), resized(std::move(onResize))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            resized();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> resized;
};

} // namespace

LargeFilesView::LargeFilesView(DesktopActions desktopActions, const Clock& screenClock,
                               std::optional<FilePath> homeFolder, QWidget* parent)
    : QWidget(parent), desktop(std::move(desktopActions)), clock(screenClock), home(std::move(homeFolder))
{
    ScreenParts::fillBackground(this);

    auto* screen = new QWidget;
    scroll = ScreenParts::scrollingColumn(buildColumn(), screen);
    auto* screenLayout = new QVBoxLayout(screen);
    screenLayout->setContentsMargins(0, 0, 0, 0);
    screenLayout->addWidget(scroll);
    buildSelectionBar(screen);
    new ResizeWatcher(screen, [this] { placeSelectionBar(); });

    presenter = new KVSheetPresenter<LargeFilesTrashRequest>(
        screen, [this](const LargeFilesTrashRequest& request) { return buildConfirmSheet(request); }, this);
    presenter->onItemChange = [this](const std::optional<LargeFilesTrashRequest>& request) {
        if (!request)
            flow.cancel();
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(presenter);
    // The focus stays on the screen as files go and filters change: on the
    // list, else on the header's button.
    focusKeeper = new FocusKeeper(this, [this] { return QList<QWidget*>{listView, scan}; });

    refreshNotices();
    refresh();
}

LargeFilesView::~LargeFilesView() = default;

void LargeFilesView::setInputs(Phase newPhase, QList<LargeFile> newFiles, qsizetype newUnreadableFolders,
                               QSet<FilePath> newSelection)
{
    this->phase = std::move(newPhase);
    this->files = std::move(newFiles);
    this->unreadableFolders = newUnreadableFolders;
    selection.setInputs(this->files, newSelection);
    refresh();
}

void LargeFilesView::setSizeFilter(LargeFileSizeFilter filter)
{
    size = filter;
    sizeChipRow->setSelection(filter);
    // The figures look at every file: only the list follows the filters.
    refreshList();
}

void LargeFilesView::setKindFilter(std::optional<LargeFileKind> filter)
{
    kind = filter;
    kindChipRow->setSelection(filter);
    refreshList();
}

KVSkeletonRows* LargeFilesView::skeleton() const
{
    return listPanel->skeleton();
}

QWidget* LargeFilesView::emptyState() const
{
    return listPanel->emptyState();
}

void LargeFilesView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSelectionBar();
}

QWidget* LargeFilesView::buildColumn()
{
    scan = new QPushButton;
    connect(scan, &QPushButton::clicked, this, &LargeFilesView::rescanRequested);
    ScreenKey::refresh(scan, this);
    headerView = new KVScreenHeader(QStringLiteral("Large Files"), QString(), scan);
    notices = new TrashNoticeArea;
    notices->connectToFlow(this, desktop, flow, [this] { refreshNotices(); });
    tileGrid = new MetricTileGrid;
    QWidget* content = ScreenParts::screenColumn({headerView, notices, tileGrid, buildFilters(), buildFilesSection()});
    columnLayout = static_cast<QVBoxLayout*>(content->layout());
    return content;
}

QWidget* LargeFilesView::buildFilters()
{
    std::vector<KVChipPicker<LargeFileSizeFilter>::Chip> sizes;
    for (LargeFileSizeFilter filter : LargeFileSizeFilter::allCases())
        sizes.push_back({filter, filter.title()});
    sizeChipRow = new KVChipPicker<LargeFileSizeFilter>(std::move(sizes), size);
    sizeChipRow->setAccessibleName(QStringLiteral("Size"));
    sizeChipRow->onSelectionChange = [this](LargeFileSizeFilter filter) { setSizeFilter(filter); };

    std::vector<KVChipPicker<std::optional<LargeFileKind>>::Chip> kinds{{std::nullopt, QStringLiteral("All types")}};
    for (LargeFileKind each : LargeFileKind::allCases())
        kinds.push_back({each, each.title()});
    kindChipRow = new KVChipPicker<std::optional<LargeFileKind>>(std::move(kinds), kind);
    kindChipRow->setAccessibleName(QStringLiteral("Kind"));
    kindChipRow->onSelectionChange = [this](const std::optional<LargeFileKind>& filter) { setKindFilter(filter); };
    return ScreenParts::row({sizeChipRow, kindChipRow}, 16, true);
}

QWidget* LargeFilesView::buildFilesSection()
{
    unreadable = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    KVText::setPlainToolTip(unreadable, LargeFilesRules::unreadableHelpText());
    shown = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    model = new LargeFilesListModel(home, this);
    listView = new RowListView;
    listView->setAccessibleName(QStringLiteral("Files"));
    listView->setItemDelegate(new LargeFileRowDelegate(listView));
    listView->setModel(model);
    connect(listView, &RowListView::rowActivated, this,
            [this](int row, RowListView::Part) { toggle(model->fileAt(row).url); });
    connect(listView, &RowListView::rowOpened, this, [this](int row) { desktop.callOpen(model->fileAt(row).url); });
    listView->setMenuBuilder([this](QMenu& menu, const QModelIndex& row) { buildMenu(menu, row.row()); });
    // The skeleton rows, like the empty states, are inset by 8 on every side.
    listPanel = new ListPanel(listView, 8);

    return ScreenLayout::column(
        {new KVSectionHeader(QStringLiteral("Files"), ScreenParts::row({unreadable, shown}, 8)), listPanel}, 8);
}

void LargeFilesView::buildSelectionBar(QWidget* screen)
{
    bar = new KVActionBar(QString(), QString(), screen);
    deselectAll = ScreenParts::secondaryButton(QStringLiteral("Deselect all"));
    connect(deselectAll, &QPushButton::clicked, this, [this] { emit selectionChangeRequested({}); });
    showInFolder = ScreenParts::secondaryButton(QStringLiteral("Show in Folder"));
    connect(showInFolder, &QPushButton::clicked, this, [this] {
        QList<FilePath> paths;
        for (const LargeFile& file : selectedFiles())
            paths << file.url;
        if (!paths.isEmpty())
            desktop.callReveal(paths);
    });
    moveToTrash = ScreenParts::primaryButton(QStringLiteral("Move to Trash"));
    connect(moveToTrash, &QPushButton::clicked, this,
            [this] { requestTrash(selectedFiles()); });
    bar->addAction(deselectAll);
    bar->addAction(showInFolder);
    bar->addAction(moveToTrash);

    // The bar slides in from the bottom edge as it fades in, and out the same
    // way; at rest it is drawn directly.
    barMotion = new KVAnimation(KVMotion::state, 0.0, this);
    connect(barMotion, &KVAnimation::valueChanged, this, [this] { placeSelectionBar(); });
    connect(barMotion, &KVAnimation::finished, this, [this] {
        if (barMotion->target() != 0.0)
            return;
        bar->hide();
        WidgetOpacity::set(bar, 1.0);
    });
    bar->hide();
}

QWidget* LargeFilesView::buildConfirmSheet(const LargeFilesTrashRequest& request)
{
    auto* sheet = new KVTrashConfirmSheet(
        LargeFilesTrashFlow::confirmTitle(request.files.size()), LargeFilesTrashFlow::confirmMessage(),
        LargeFilesTrashFlow::confirmLines(request.files, home), LargeFilesTrashFlow::confirmNote(),
        LargeFilesTrashFlow::confirmButtonTitle());
    connect(sheet, &KVTrashConfirmSheet::cancelRequested, this, [this] {
        flow.cancel();
        presenter->setItem(std::nullopt);
    });
    connect(sheet, &KVTrashConfirmSheet::confirmRequested, this, &LargeFilesView::confirmTrash);
    return sheet;
}

void LargeFilesView::refresh()
{
    refreshHeader();
    const auto tiles = LargeFilesRules::summaryTiles(phase, files, selection);
    tileGrid->setTiles(QList<MetricTile>(tiles.begin(), tiles.end()));
    refreshList();
    refreshSelectionBar();
    // A focus the screen held while the list loaded goes to the list.
    focusKeeper->restore();
}

void LargeFilesView::refreshHeader()
{
    headerView->setSubtitle(LargeFilesRules::headerSubtitle(phase, clock.now(), home));
    const HeaderButton button = LargeFilesRules::headerButton(phase);
    if (scan->text() != button.title) {
        scan->setText(button.title);
        ScreenParts::setPrimary(scan, button.primary);
    }
    scan->setEnabled(button.enabled);
    KVText::setPlainToolTip(scan, button.helpText);
}

void LargeFilesView::refreshNotices()
{
    std::optional<TrashNoticeArea::Notice> moved;
    if (const auto& lastMoved = flow.lastMoved())
        moved = TrashNoticeArea::Notice{LargeFilesTrashFlow::movedTitle(*lastMoved),
                                        {LargeFilesTrashFlow::movedLine(*lastMoved)}};
    std::optional<TrashNoticeArea::Notice> failed;
    if (!flow.failures().isEmpty())
        failed = TrashNoticeArea::Notice{LargeFilesTrashFlow::failureTitle(flow.failures().size()),
                                         TrashNotices::failureLines(flow.failures())};
    notices->setNotices(moved, failed);
}

void LargeFilesView::refreshList()
{
    const QList<qsizetype> filtered = LargeFilesRules::filteredPositions(files, size, kind);
    const std::optional<QString> unreadableText = LargeFilesRules::unreadableText(unreadableFolders);
    unreadable->setVisible(unreadableText.has_value());
    unreadable->setText(unreadableText.value_or(QString()));
    shown->setText(CountTexts::shown(filtered.size()));

    model->setNow(clock.now());
    model->setFiles(files, filtered, selection.selection());

    const LargeFilesRules::EmptyState state = LargeFilesRules::emptyState(phase, files.size());
    if (!filtered.isEmpty()) {
        listPanel->showRows();
    } else if (state == LargeFilesRules::EmptyState::skeleton) {
        listPanel->showSkeleton();
    } else if (state == LargeFilesRules::EmptyState::nothingMatches) {
        listPanel->showEmpty(LargeFilesRules::emptyContent(state, files.size()), [this] {
            setKindFilter(std::nullopt);
            setSizeFilter(LargeFileSizeFilter::all);
        });
    } else {
        listPanel->showEmpty(LargeFilesRules::emptyContent(state, files.size()), [this] { emit rescanRequested(); });
    }
}

void LargeFilesView::refreshSelectionBar()
{
    const double target = selection.selectedCount() == 0 ? 0.0 : 1.0;
    // The texts change only where they can be read whole: a bar on its way
    // in shows the new texts at once (nothing of the empty selection rolls
    // out under them), one on its way out keeps the last ones.
    const QString title = LargeFilesRules::selectionTitle(selection.selectedCount());
    const QString detail = LargeFilesRules::selectionDetail(selection.selectedBytes());
    if (target > 0 && barMotion->target() == 0.0) {
        bar->showTexts(title, detail);
    } else if (target > 0) {
        bar->setTitle(title);
        bar->setDetail(detail);
    }
    moveToTrash->setEnabled(!flow.isTrashing());
    if (barMotion->target() == target)
        return;
    if (target > 0) {
        bar->show();
        bar->raise();
    }
    barMotion->setTarget(target);
    placeSelectionBar();
}

void LargeFilesView::placeSelectionBar()
{
    QWidget* screen = bar->parentWidget();
    const int height = bar->sizeHint().height();
    const double shownPart = std::clamp(barMotion->value(), 0.0, 1.0);
    bar->setGeometry(0, screen->height() - static_cast<int>(height * shownPart), screen->width(), height);
    WidgetOpacity::set(bar, shownPart);
    // Keep the end of the list clear of the bar while it is wanted.
    const int inset = barMotion->target() > 0 ? height - KVContentColumn::padding : 0;
    columnLayout->setContentsMargins(0, 0, 0, std::max(0, inset));
}

void LargeFilesView::buildMenu(QMenu& menu, int row)
{
    // Values only: the menu outlives the row when the list changes under it,
    // and the view when the user leaves the tab.
    const LargeFile file = model->fileAt(row);
    const DesktopActions actions = desktop;
    QPointer<LargeFilesView> self(this);
    menu.addAction(QStringLiteral("Open"), [actions, file] { actions.callOpen(file.url); });
    menu.addAction(QStringLiteral("Show in Folder"), [actions, file] { actions.callReveal({file.url}); });
    menu.addAction(QStringLiteral("Copy Path"), [actions, file] { actions.callCopyPath(file.url); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Exclude from Future Scans"), [self, file] {
        if (self)
            emit self->excludeRequested(file);
    });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Move to Trash\u2026"), [self, file] {
        if (self)
            self->requestTrash({file});
    });
}

QList<LargeFile> LargeFilesView::selectedFiles() const
{
    // Every file ticked: the list itself, shared, with no path looked up.
    if (selection.isWholeListTicked())
        return files;
    return LargeFilesRules::selectedFiles(files, selection.selection());
}

void LargeFilesView::toggle(const FilePath& path)
{
    // `path` may belong to a row that the new selection replaces: kept first.
    const FilePath toggled = path;
    emit selectionChangeRequested(selection.toggled(toggled));
    keepRowAboveBar(toggled);
}

void LargeFilesView::keepRowAboveBar(const FilePath& path)
{
    // After the selection has come back from the store and the column has
    // made room for the bar.
    QPointer<LargeFilesView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, path] {
            if (!self || !self->selection.selection().contains(path) || self->barMotion->target() == 0.0)
                return;
            const int row = self->model->rowOf(path);
            if (row < 0)
                return;
            // The room the bar asked for at the end of the column, laid out.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QWidget* viewport = self->scroll->viewport();
            const QRect rowArea = self->listView->rowRect(row);
            const int rowBottom = self->listView->viewport()->mapTo(viewport, rowArea.bottomLeft()).y();
            // Where the bar stands at rest, over the bottom of the screen.
            QWidget* screen = self->bar->parentWidget();
            const int height = self->bar->sizeHint().height();
            const QRect barArea = KVActionBar::barRect(QSize(screen->width(), height));
            const int barTop = viewport->mapFrom(screen, QPoint(0, screen->height() - height + barArea.top())).y();
            const int covered = rowBottom + 1 - barTop;
            if (covered > 0)
                self->scroll->verticalScrollBar()->setValue(self->scroll->verticalScrollBar()->value() + covered);
        },
        Qt::QueuedConnection);
}

void LargeFilesView::requestTrash(QList<LargeFile> chosen)
{
    flow.request(std::move(chosen));
    presenter->setItem(flow.pending());
}

void LargeFilesView::confirmTrash()
{
    std::optional<QList<LargeFile>> confirmed = flow.confirm();
    // The bar's "Move to Trash" is disabled while the move runs: that comes
    // first, so that the sheet, going, gives the focus to the screen's first
    // control instead of to a button that can no longer take it.
    if (confirmed)
        refreshSelectionBar();
    presenter->setItem(std::nullopt);
    if (confirmed)
        emit trashRequested(*confirmed);
}

void LargeFilesView::finishTrash(const QList<LargeFile>& moved, const FileActions::TrashOutcome& outcome)
{
    flow.finish(moved, outcome);
    refreshNotices();
    refreshSelectionBar();
}
