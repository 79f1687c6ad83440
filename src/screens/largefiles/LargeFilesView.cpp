/*
 * Builds the Large Files screen and keeps its widgets in step with the values it is given. Data
 * comes in through feed or setInputs, is stored whole, and one refresh then updates header,
 * figures, list and selection bar; a filter change updates the list alone. Ticks are not changed
 * here: a click emits the wished selection, and the screen follows once that selection comes back
 * through setInputs. A move to the Trash goes from requestTrash through the confirmation sheet to
 * confirmTrash, which emits trashRequested, and ends when the caller reports back with
 * finishTrash. The selection bar floats over the scrolling column, so its place, its fade and the
 * room kept for it are worked out by hand.
 */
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
#include "screens/common/TabScreenInputsProtocol.h"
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
    // The watcher is a child of the widget it watches, so it needs no owner of its own and goes
    // when that widget goes.
    ResizeWatcher(QWidget* watched, std::function<void()> onResize) : QObject(watched), resized(std::move(onResize))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The widget already has its new size when this event arrives, so the callback can measure
        // it. The event is passed on, not swallowed, and the widget still handles its own resize.
        if (event->type() == QEvent::Resize)
            resized();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> resized;
};

} // namespace

// The clock is held by reference and must outlive the view. The order of the steps matters: the
// column and the bar have to exist before anything places the bar, and the focus keeper before the
// first refresh, which calls it.
LargeFilesView::LargeFilesView(DesktopActions desktopActions, const Clock& screenClock,
                               std::optional<FilePath> homeFolder, QWidget* parent)
    : QWidget(parent), desktop(std::move(desktopActions)), clock(screenClock), home(std::move(homeFolder))
{
    ScreenParts::fillBackground(this);

    // This inner widget carries both the scrolling column and the bar, and is what the presenter
    // gets as its content. The bar is its child but not in its layout, which is why it can lie
    // over the column.
    auto* screen = new QWidget;
    scrollArea_ = ScreenParts::scrollingColumn(buildColumn(), screen);
    auto* screenLayout = new QVBoxLayout(screen);
    screenLayout->setContentsMargins(0, 0, 0, 0);
    screenLayout->addWidget(scrollArea_);
    buildSelectionBar(screen);
    // Installed after the bar is built, since the callback reads the bar, its animation and the
    // column's layout.
    new ResizeWatcher(screen, [this] { placeSelectionBar(); });

    sheetPresenter_ = new KVSheetPresenter<LargeFilesTrashRequest>(
        screen, [this](const LargeFilesTrashRequest& request) { return buildConfirmSheet(request); }, this);
    // When the presenter's item becomes empty, the flow's waiting request is dropped too, so the
    // two do not disagree about whether a confirmation is open.
    sheetPresenter_->onItemChange = [this](const std::optional<LargeFilesTrashRequest>& request) {
        if (!request)
            trashFlow_.cancel();
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheetPresenter_);
    // The focus stays on the screen as files go and filters change: on the
    // list, else on the header's button.
    focusKeeper = new FocusKeeper(this, [this] { return QList<QWidget*>{list_, scanButton_}; });

    // Notices are not part of refresh: they depend on the trash flow alone, so they are set here,
    // when the flow changes and when a move ends.
    refreshNotices();
    refresh();
}

LargeFilesView::~LargeFilesView() = default;

void LargeFilesView::feed(TabScreenInputsProtocol& inputs)
{
    const LargeFilesStore& store = inputs.largeFiles();
    setInputs(store.phase(), store.files(), store.unreadableFolders(), store.selection());
}

// Everything is stored before the one refresh, so no widget is updated from a mix of old and new
// values.
void LargeFilesView::setInputs(Phase newPhase, QList<LargeFile> newFiles, qsizetype newUnreadableFolders,
                               QSet<FilePath> newSelection)
{
    this->phase = std::move(newPhase);
    this->files = std::move(newFiles);
    this->unreadableFolders = newUnreadableFolders;
    // Reads the member, not the parameter, which has just been moved from. The summary thus works
    // on the same list the view shows.
    selection.setInputs(this->files, newSelection);
    refresh();
}

// The chips, the empty state's button and outside callers come through here, which keeps the chips
// and the stored filter equal.
void LargeFilesView::setSizeFilter(LargeFileSizeFilter filter)
{
    sizeFilter_ = filter;
    sizeChips_->setSelection(filter);
    // The figures look at every file: only the list follows the filters.
    refreshList();
}

// No value means every kind, the state of the "All types" chip.
void LargeFilesView::setKindFilter(std::optional<LargeFileKind> filter)
{
    kindFilter_ = filter;
    kindChips_->setSelection(filter);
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
    scanButton_ = new QPushButton;
    connect(scanButton_, &QPushButton::clicked, this, &LargeFilesView::rescanRequested);
    ScreenKey::refresh(scanButton_, this);
    header_ = new KVScreenHeader(QStringLiteral("Large Files"), QString(), scanButton_);
    noticesArea_ = new TrashNoticeArea;
    noticesArea_->connectToFlow(this, desktop, trashFlow_, [this] { refreshNotices(); });
    tiles_ = new MetricTileGrid;
    QWidget* content = ScreenParts::screenColumn({header_, noticesArea_, tiles_, buildFilters(), buildFilesSection()});
    // The layout is kept so that placeSelectionBar can change the bottom margin. The cast is
    // unchecked: it relies on screenColumn building its widget with a QVBoxLayout.
    columnLayout = static_cast<QVBoxLayout*>(content->layout());
    return content;
}

QWidget* LargeFilesView::buildFilters()
{
    std::vector<KVChipPicker<LargeFileSizeFilter>::Chip> sizes;
    for (LargeFileSizeFilter filter : LargeFileSizeFilter::allCases())
        sizes.push_back({filter, filter.title()});
    sizeChips_ = new KVChipPicker<LargeFileSizeFilter>(std::move(sizes), sizeFilter_);
    sizeChips_->setAccessibleName(QStringLiteral("Size"));
    sizeChips_->onSelectionChange = [this](LargeFileSizeFilter filter) { setSizeFilter(filter); };

    // The first chip carries no kind. That is also the initial value of the filter, so "All types"
    // starts out selected.
    std::vector<KVChipPicker<std::optional<LargeFileKind>>::Chip> kinds{{std::nullopt, QStringLiteral("All types")}};
    for (LargeFileKind each : LargeFileKind::allCases())
        kinds.push_back({each, each.title()});
    kindChips_ = new KVChipPicker<std::optional<LargeFileKind>>(std::move(kinds), kindFilter_);
    kindChips_->setAccessibleName(QStringLiteral("Kind"));
    kindChips_->onSelectionChange = [this](const std::optional<LargeFileKind>& filter) { setKindFilter(filter); };
    return ScreenParts::row({sizeChips_, kindChips_}, 16, true);
}

QWidget* LargeFilesView::buildFilesSection()
{
    unreadableLabel_ = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    KVText::setPlainToolTip(unreadableLabel_, LargeFilesRules::unreadableHelpText());
    shownLabel_ = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    listModel_ = new LargeFilesListModel(home, this);
    list_ = new RowListView;
    list_->setAccessibleName(QStringLiteral("Files"));
    list_->setItemDelegate(new LargeFileRowDelegate(list_));
    list_->setModel(listModel_);
    // Activating a row flips its tick whichever part of the row was hit; opening the file is the
    // separate signal below.
    connect(list_, &RowListView::rowActivated, this,
            [this](int row, RowListView::Part) { toggle(listModel_->fileAt(row).id_); });
    connect(list_, &RowListView::rowOpened, this, [this](int row) { desktop.callOpen(listModel_->fileAt(row).id_); });
    list_->setMenuBuilder([this](QMenu& menu, const QModelIndex& row) { buildMenu(menu, row.row()); });
    // The skeleton rows, like the empty states, are inset by 8 on every side.
    listPanel = new ListPanel(list_, 8);

    return ScreenLayout::column(
        {new KVSectionHeader(QStringLiteral("Files"), ScreenParts::row({unreadableLabel_, shownLabel_}, 8)), listPanel},
        8);
}

void LargeFilesView::buildSelectionBar(QWidget* screen)
{
    selectionBar_ = new KVActionBar(QString(), QString(), screen);
    deselectAllButton_ = ScreenParts::secondaryButton(QStringLiteral("Deselect all"));
    // Asks for an empty selection and changes nothing itself. The bar leaves once the empty
    // selection has come back through setInputs.
    connect(deselectAllButton_, &QPushButton::clicked, this, [this] { emit selectionChangeRequested({}); });
    showInFolderButton_ = ScreenParts::secondaryButton(QStringLiteral("Show in Folder"));
    connect(showInFolderButton_, &QPushButton::clicked, this, [this] {
        QList<FilePath> paths;
        for (const LargeFile& file : selectedFiles())
            paths << file.id_;
        if (!paths.isEmpty())
            desktop.callReveal(paths);
    });
    moveToTrashButton_ = ScreenParts::primaryButton(QStringLiteral("Move to Trash"));
    connect(moveToTrashButton_, &QPushButton::clicked, this, [this] { requestTrash(selectedFiles()); });
    selectionBar_->addAction(deselectAllButton_);
    selectionBar_->addAction(showInFolderButton_);
    selectionBar_->addAction(moveToTrashButton_);

    // The bar slides in from the bottom edge as it fades in, and out the same
    // way; at rest it is drawn directly.
    barMotion = new KVAnimation(KVMotion::state, 0.0, this);
    connect(barMotion, &KVAnimation::valueChanged, this, [this] { placeSelectionBar(); });
    // The animation also finishes after sliding in, when the bar must stay, so it is hidden only
    // if the target is 0. The opacity goes back to 1 so that the hidden bar keeps no fade.
    connect(barMotion, &KVAnimation::finished, this, [this] {
        if (barMotion->target() != 0.0)
            return;
        selectionBar_->hide();
        WidgetOpacity::set(selectionBar_, 1.0);
    });
    selectionBar_->hide();
}

QWidget* LargeFilesView::buildConfirmSheet(const LargeFilesTrashRequest& request)
{
    auto* sheet = new KVTrashConfirmSheet(
        LargeFilesTrashFlow::confirmTitle(request.files.size()), LargeFilesTrashFlow::confirmMessage(),
        LargeFilesTrashFlow::confirmLines(request.files, home), LargeFilesTrashFlow::confirmNote(),
        LargeFilesTrashFlow::confirmButtonTitle());
    // The flow forgets the request before the sheet is taken down.
    connect(sheet, &KVTrashConfirmSheet::cancelRequested, this, [this] {
        trashFlow_.cancel();
        sheetPresenter_->setItem(std::nullopt);
    });
    connect(sheet, &KVTrashConfirmSheet::confirmRequested, this, &LargeFilesView::confirmTrash);
    return sheet;
}

// The list is refreshed before the bar because refreshList offers the selection the path index its
// figures can use.
void LargeFilesView::refresh()
{
    refreshHeader();
    const auto tiles = LargeFilesRules::summaryTiles(phase, files, selection);
    tiles_->setTiles(QList<MetricTile>(tiles.begin(), tiles.end()));
    refreshList();
    refreshSelectionBar();
    // A focus the screen held while the list loaded goes to the list.
    focusKeeper->restore();
}

void LargeFilesView::refreshHeader()
{
    header_->setSubtitle(LargeFilesRules::headerSubtitle(phase, clock.now(), home));
    const HeaderButton button = LargeFilesRules::headerButton(phase);
    // Text and style change together, and only when the title differs, so a refresh that alters
    // nothing does not restyle the button. A header button with the same title but another primary
    // value would keep its old style.
    if (scanButton_->text() != button.title) {
        scanButton_->setText(button.title);
        ScreenParts::setPrimary(scanButton_, button.primary);
    }
    scanButton_->setEnabled(button.enabled);
    KVText::setPlainToolTip(scanButton_, button.helpText);
}

// Builds both notices anew from the flow. One without content is passed as an empty optional, so a
// dismissed or outdated notice is not carried over.
void LargeFilesView::refreshNotices()
{
    std::optional<TrashNoticeArea::Notice> moved;
    if (const auto& lastMoved = trashFlow_.lastMoved())
        moved = TrashNoticeArea::Notice{LargeFilesTrashFlow::movedTitle(*lastMoved),
                                        {LargeFilesTrashFlow::movedLine(*lastMoved)}};
    std::optional<TrashNoticeArea::Notice> failed;
    if (!trashFlow_.failures().isEmpty())
        failed = TrashNoticeArea::Notice{LargeFilesTrashFlow::failureTitle(trashFlow_.failures().size()),
                                         TrashNotices::failureLines(trashFlow_.failures())};
    noticesArea_->setNotices(moved, failed);
}

void LargeFilesView::refreshList()
{
    // The same files through the same filters (a tick, a new phase): the
    // positions found last time, shared, so the list compares nothing.
    const bool sameFiltering = filteredFrom.isSharedWith(files) && filteredFrom.constData() == files.constData()
                               && filteredFrom.size() == files.size() && filteredSize == sizeFilter_
                               && filteredKind == kindFilter_;
    // The test compares buffers, not files, so it costs the same for any list length. It holds
    // because filteredFrom keeps its own share of the buffer: the memory cannot be freed and
    // reused for another list at the same address. A list with equal files in a new buffer is
    // simply filtered again.
    if (!sameFiltering) {
        filteredFrom = files;
        filteredSize = sizeFilter_;
        filteredKind = kindFilter_;
        filteredPositions = LargeFilesRules::filteredPositions(files, sizeFilter_, kindFilter_);
    }
    const QList<qsizetype> filtered = filteredPositions;
    const std::optional<QString> unreadableText = LargeFilesRules::unreadableText(unreadableFolders);
    unreadableLabel_->setVisible(unreadableText.has_value());
    unreadableLabel_->setText(unreadableText.value_or(QString()));
    shownLabel_->setText(CountTexts::shown(filtered.size()));

    listModel_->setNow(clock.now());
    listModel_->setFiles(files, filtered, selection.selection());
    // The list has placed the paths: the selection figures look them up there.
    selection.offerPathIndex(listModel_->items(), listModel_->keyBuckets());

    // The state is judged from the number of files before filtering, which lets "nothing matches"
    // be told from "nothing found".
    const LargeFilesRules::EmptyState state = LargeFilesRules::emptyState(phase, files.size());
    // Rows come before any state: while one file passes the filters the list stays up, whatever
    // the phase.
    if (!filtered.isEmpty()) {
        listPanel->showRows();
    } else if (state == LargeFilesRules::EmptyState::skeleton) {
        listPanel->showSkeleton();
    } else if (state == LargeFilesRules::EmptyState::nothingMatches) {
        // This button lifts both filters, as either one may be what hides the files. The remaining
        // states offer a new scan instead.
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
        selectionBar_->showTexts(title, detail);
    } else if (target > 0) {
        selectionBar_->setTitle(title);
        selectionBar_->setDetail(detail);
    }
    // Set before the early return below: confirmTrash and finishTrash call this with the bar often
    // staying where it is, and the button must still follow the running move.
    moveToTrashButton_->setEnabled(!trashFlow_.isTrashing());
    if (barMotion->target() == target)
        return;
    // Shown and raised before the animation starts, as the bar was hidden at rest and has to lie
    // above the scroll area, its sibling.
    if (target > 0) {
        selectionBar_->show();
        selectionBar_->raise();
    }
    barMotion->setTarget(target);
    // Places the bar at once, because the column's margin depends on the new target and not on the
    // animation's progress.
    placeSelectionBar();
}

// Slides the bar by the animation's value. On a screen 600 high with a bar 64 high, a value of
// 0.25 puts the top at 600 - 16 = 584, so 16 pixels show; at 1 it stands at 536. The clamp keeps a
// value outside 0 to 1 from lifting the bar off the edge or giving an invalid opacity.
void LargeFilesView::placeSelectionBar()
{
    QWidget* screen = selectionBar_->parentWidget();
    const int height = selectionBar_->sizeHint().height();
    const double shownPart = std::clamp(barMotion->value(), 0.0, 1.0);
    selectionBar_->setGeometry(0, screen->height() - static_cast<int>(height * shownPart), screen->width(), height);
    WidgetOpacity::set(selectionBar_, shownPart);
    // Keep the end of the list clear of the bar while it is wanted.
    const int inset = barMotion->target() > 0 ? height - KVContentColumn::padding : 0;
    columnLayout->setContentsMargins(0, 0, 0, std::max(0, inset));
}

void LargeFilesView::buildMenu(QMenu& menu, int row)
{
    // Values only: the menu outlives the row when the list changes under it,
    // and the view when the user leaves the tab.
    const LargeFile file = listModel_->fileAt(row);
    // The first three actions use copies alone and still work when the view is gone. The two that
    // need the view hold a guarded pointer and then do nothing.
    const DesktopActions actions = desktop;
    QPointer<LargeFilesView> self(this);
    menu.addAction(QStringLiteral("Open"), [actions, file] { actions.callOpen(file.id_); });
    menu.addAction(QStringLiteral("Show in Folder"), [actions, file] { actions.callReveal({file.id_}); });
    menu.addAction(QStringLiteral("Copy Path"), [actions, file] { actions.callCopyPath(file.id_); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Exclude from Future Scans"), [self, file] {
        if (self)
            emit self->excludeRequested(file);
    });
    menu.addSeparator();
    // Moves the file of this row only, whether or not it or others are ticked.
    menu.addAction(QStringLiteral("Move to Trash\u2026"), [self, file] {
        if (self)
            self->requestTrash({file});
    });
}

// Works on the full list, not on the filtered positions, so a ticked file that the filters
// currently hide is still included.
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
    // The receiver may answer within this call, replacing the files and the model's rows before it
    // returns.
    emit selectionChangeRequested(selection.toggled(toggled));
    keepRowAboveBar(toggled);
}

void LargeFilesView::keepRowAboveBar(const FilePath& path)
{
    // After the selection has come back from the store and the column has
    // made room for the bar.
    QPointer<LargeFilesView> self(this);
    // Queued, so it runs after the current click has been handled and the store's answer has had
    // its chance to arrive.
    QMetaObject::invokeMethod(
        this,
        [self, path] {
            // By now the tick may have been refused or removed, or the bar may be leaving. Then
            // nothing would cover the row, and the column stays where it is.
            if (!self || !self->selection.selection().contains(path) || self->barMotion->target() == 0.0)
                return;
            const int row = self->listModel_->rowOf(path);
            // A negative row means the file is not among the rows shown.
            if (row < 0)
                return;
            // The room the bar asked for at the end of the column, laid out.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // Both edges are converted to the scroll area's viewport so that they can be compared.
            // The bar's edge is worked out from its resting place, since the bar itself may still
            // be sliding.
            QWidget* viewport = self->scrollArea_->viewport();
            const QRect rowArea = self->list_->rowRect(row);
            const int rowBottom = self->list_->viewport()->mapTo(viewport, rowArea.bottomLeft()).y();
            // Where the bar stands at rest, over the bottom of the screen.
            QWidget* screen = self->selectionBar_->parentWidget();
            const int height = self->selectionBar_->sizeHint().height();
            const QRect barArea = KVActionBar::barRect(QSize(screen->width(), height));
            const int barTop = viewport->mapFrom(screen, QPoint(0, screen->height() - height + barArea.top())).y();
            // The row's bottom is its last pixel, hence the 1. With a row ending at 570 and the
            // bar starting at 550, 21 pixels are covered; scrolling by 21 leaves the row's last
            // pixel at 549, just above the bar. The scroll bar limits the value to its range,
            // which is why the layout had to be brought up to date first.
            const int covered = rowBottom + 1 - barTop;
            if (covered > 0)
                self->scrollArea_->verticalScrollBar()->setValue(self->scrollArea_->verticalScrollBar()->value()
                                                                 + covered);
        },
        Qt::QueuedConnection);
}

// Shared by the bar's button and the row menu. The presenter is given the flow's own request,
// whose fresh identifier makes it a new item even for the same files.
void LargeFilesView::requestTrash(QList<LargeFile> chosen)
{
    trashFlow_.request(std::move(chosen));
    sheetPresenter_->setItem(trashFlow_.pending());
}

void LargeFilesView::confirmTrash()
{
    std::optional<QList<LargeFile>> confirmed = trashFlow_.confirm();
    // The bar's "Move to Trash" is disabled while the move runs: that comes
    // first, so that the sheet, going, gives the focus to the screen's first
    // control instead of to a button that can no longer take it.
    if (confirmed)
        refreshSelectionBar();
    sheetPresenter_->setItem(std::nullopt);
    // Emitted last, with the sheet told to go and the flow already marked as running, so a
    // receiver that calls finishTrash straight away finds a settled state. Without a pending
    // request the sheet is just closed.
    if (confirmed)
        emit trashRequested(*confirmed);
}

// Despite its name, `moved` is the list the move was asked for; the outcome tells which files went
// and which failed. The file list is not touched here, since the moved files leave it through
// setInputs. The bar is refreshed to enable its button again.
void LargeFilesView::finishTrash(const QList<LargeFile>& moved, const FileActions::TrashOutcome& outcome)
{
    trashFlow_.finish(moved, outcome);
    refreshNotices();
    refreshSelectionBar();
}
