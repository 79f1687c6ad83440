/*
 * Shows the cleaning model's state as one view at a time, with the confirmation sheet above it.
 * Buttons in the views call the model, and the screen follows only when the model reports back:
 * stateWritten() updates the present view in place, while stateChanged() replaces it when the kind
 * of state differs from shownKind. Two timers shape the cleaning phase: progressFrame limits how
 * often reports are drawn, and settleFrame holds back the summary until running animations have
 * ended. Since both handlers read the state from the model, the newest state counts, not the one
 * that was current when a timer was started.
 */
#include "screens/cleanup/CleanupView.h"

#include "design/FocusKeeper.h"
#include "design/KVColor.h"
#include "design/KVContentColumn.h"
#include "design/KVMotion.h"
#include "screens/common/ScreenScrollArea.h"
#include "design/KVSheetPresenter.h"
#include "engine/models/ExclusionRule.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "engine/stores/ExclusionStore.h"
#include "platform/FramePace.h"
#include "screens/common/StateCrossFade.h"
#include "screens/cleanup/CleanupCompletedView.h"
#include "screens/cleanup/CleanupConfirmSheet.h"
#include "screens/cleanup/CleanupIdleView.h"
#include "screens/cleanup/CleanupProgressView.h"
#include "screens/cleanup/CleanupResultsView.h"
#include "screens/cleanup/CleanupScanningView.h"
#include "screens/common/RowListView.h"

#include <QDateTime>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

int CleanupView::contentWidth(int available)
{
    // The cap applies to the column with its padding, so the padding is taken off afterwards, once
    // for each side. Expects at least twice the padding; a smaller width gives a negative result.
    return std::min(available, KVContentColumn::maximumColumnWidth) - 2 * KVContentColumn::padding;
}

CleanupView::CleanupView(CleaningViewModel& viewModel, CleanupHistoryStore& history, ExclusionStore& exclusions,
                         DesktopActions actions, const Clock& wallClock, std::optional<FilePath> homeFolder,
                         QWidget* parent)
    : QWidget(parent), model(viewModel), historyStore(history), exclusionStore(exclusions), desktop(std::move(actions)),
      clock(wallClock), home(std::move(homeFolder)), shownKind(kindOf(viewModel.state()))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KVColor::background);
    setPalette(palette);

    views = new StateCrossFade;
    scrollArea_ = new ScreenScrollArea;
    scrollArea_->setWidget(new KVContentColumn(views));
    // The scrolled content paints no background of its own, so the colour set on this screen shows
    // through.
    scrollArea_->widget()->setAutoFillBackground(false);

    // Makes the sheet for a result when the presenter needs one. Its two answers go straight to
    // the model, and the sheet is taken away by the state that follows, through updateSheet().
    sheetPresenter_ = new KVSheetPresenter<ScanResult>(scrollArea_, [this](const ScanResult& result) {
        auto* sheet = new CleanupConfirmSheet(result.items);
        connect(sheet, &CleanupConfirmSheet::cancelRequested, &model, &CleaningViewModel::dismissConfirmation);
        connect(sheet, &CleanupConfirmSheet::confirmRequested, &model, &CleaningViewModel::performClean);
        return sheet;
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheetPresenter_);

    // The first view is set without an animation and before any model signal is connected;
    // shownKind was worked out from the same state, so the two agree from the start.
    views->setChild(makeView(viewModel.state()));
    updateSheet(viewModel.state());

    // Single shot, started after each drawn report: while it runs, further reports only set
    // progressPending. If one is waiting at the timeout, drawing it starts the timer again;
    // otherwise it rests until the next report.
    progressFrame = new QTimer(this);
    progressFrame->setSingleShot(true);
    progressFrame->setInterval(FramePace::frameMilliseconds);
    // The state is checked again because the run may have ended while a report was waiting.
    connect(progressFrame, &QTimer::timeout, this, [this] {
        if (std::exchange(progressPending, false) && model.state().is<CleaningState::Cleaning>())
            showCleaningProgress(model.state());
    });

    // Repeats, unlike the timer above, and runs only while a completion is held.
    settleFrame = new QTimer(this);
    settleFrame->setInterval(FramePace::frameMilliseconds);
    connect(settleFrame, &QTimer::timeout, this, &CleanupView::checkProgressSettled);
    focusKeeper = new FocusKeeper(this, [this] { return focusPlaces(); });

    connect(&model, &CleaningViewModel::stateWritten, this, &CleanupView::stateWritten);
    connect(&model, &CleaningViewModel::stateChanged, this, &CleanupView::stateChanged);
    connect(&historyStore, &CleanupHistoryStore::changed, this, &CleanupView::showHistory);
}

CleanupView::~CleanupView() = default;

// The inputs are not used: this screen gets its data from the constructor arguments and their
// signals.
void CleanupView::feed(TabScreenInputsProtocol&) {}

// Results and Confirming count as one kind, so opening or closing the confirmation keeps the same
// results view, with its expanded categories. A state not named here counts as idle, which matches
// the last case of makeView().
CleanupView::Kind CleanupView::kindOf(const CleaningState& state)
{
    if (state.is<CleaningState::Scanning>())
        return Kind::scanning;
    if (state.is<CleaningState::Results>() || state.is<CleaningState::Confirming>())
        return Kind::review;
    if (state.is<CleaningState::Cleaning>())
        return Kind::cleaning;
    if (state.is<CleaningState::Completed>())
        return Kind::completed;
    return Kind::idle;
}

void CleanupView::stateWritten()
{
    // A change of view waits for stateChanged, which names its animation.
    const CleaningState& state = model.state();
    // This also covers a held completion: the state is Completed while shownKind is still
    // cleaning, so nothing is touched until the hold ends.
    if (kindOf(state) != shownKind)
        return;
    // The view disables its Clean button while the confirmation is up: the
    // sheet comes first, so it still finds the focus on the button that
    // opened it, and goes last, so it gives the focus back to it enabled.
    if (state.is<CleaningState::Confirming>()) {
        updateSheet(state);
        updateView(state);
    } else if (const auto* cleaning = state.as<CleaningState::Cleaning>()) {
        const CleaningProgress& progress = cleaning->progress;
        // The last report is drawn at once instead of waiting for the frame: with 3 items, reports
        // 1 and 2 may be delayed, report 3 is not. The test for a total above 0 keeps an empty
        // plan from counting as finished, since 0 >= 0.
        const bool last = progress.totalCount() > 0 && progress.completedCount() >= progress.totalCount();
        if (progressFrame->isActive() && !last)
            progressPending = true;
        else
            showCleaningProgress(state);
    } else {
        updateView(state);
        updateSheet(state);
    }
}

// Swaps the view when the kind of state has changed. Besides the model, checkProgressSettled()
// calls this with the stored animation to finish a swap that was held back.
void CleanupView::stateChanged(CleaningViewModel::Animation animation)
{
    const CleaningState& state = model.state();
    const Kind kind = kindOf(state);
    if (kind != Kind::completed && heldCompletion) {
        // A new state came while a completion was held: it goes, unshown.
        heldCompletion.reset();
        settleFrame->stop();
    }
    // Changes within a kind are left to stateWritten(). A return to Cleaning after a dropped
    // completion ends here too, as the progress view was never replaced.
    if (kind == shownKind)
        return;
    // Must come before shownKind is set, because the hold depends on it still being cleaning.
    if (holdsCompletion(state, animation))
        return;
    shownKind = kind;
    // The focus the old view (or the sheet) had goes to the new view.
    const FocusKeeper::Scope keepingFocus(*focusKeeper);
    // The sheet leaves before the view under it does.
    updateSheet(state);
    QWidget* view = makeView(state);
    switch (animation) {
    case CleaningViewModel::Animation::none:
        views->setChild(view);
        break;
    case CleaningViewModel::Animation::state:
        views->setChild(view, KVMotion::state);
        break;
    case CleaningViewModel::Animation::reveal:
        views->setChild(view, KVMotion::reveal);
        break;
    }
}

// Reads the view on show at the time of the call, so the answer changes with each swap.
QList<QWidget*> CleanupView::focusPlaces() const
{
    QWidget* view = views->child();
    if (auto* idle = qobject_cast<CleanupIdleView*>(view))
        return {idle->startButton()};
    if (auto* scanning = qobject_cast<CleanupScanningView*>(view))
        return {scanning->cancelButton()};
    if (auto* results = qobject_cast<CleanupResultsView*>(view))
        return {results->list(), results->cleanButtonWidget(), results->scanAgainButton()};
    if (auto* completed = qobject_cast<CleanupCompletedView*>(view))
        return {completed->doneButton(), completed->scanAgainButton()};
    // The progress view has no control: the screen holds the focus.
    return {};
}

// Makes a new view for the state and connects its requests. Each call creates a widget, so it is
// used only for the first view and for a change of kind; updateView() serves everything else.
QWidget* CleanupView::makeView(const CleaningState& state)
{
    if (const auto* scanning = state.as<CleaningState::Scanning>()) {
        auto* view = new CleanupScanningView(scanning->progress, home);
        connect(view, &CleanupScanningView::cancelRequested, &model, &CleaningViewModel::cancelScan);
        return view;
    }
    // Serves both the plain results and the open confirmation; the flag passed to the view tells
    // them apart.
    if (const ScanResult* result = state.reviewedResult()) {
        auto* view = new CleanupResultsView(*result, model.selectionSummary(), model.takeResultsList(),
                                            state.is<CleaningState::Confirming>(), desktop, home);
        connect(view, &CleanupResultsView::toggleCategoryRequested, &model,
                &CleaningViewModel::toggleCategorySelection);
        connect(view, &CleanupResultsView::toggleItemRequested, &model, &CleaningViewModel::toggleItemSelection);
        connect(view, &CleanupResultsView::cleanRequested, &model, &CleaningViewModel::requestCleanConfirmation);
        connect(view, &CleanupResultsView::rescanRequested, &model, &CleaningViewModel::startScan);
        // Goes through this class and not directly to the model, because the exclusion also has to
        // be stored as a rule.
        connect(view, &CleanupResultsView::excludeRequested, this, &CleanupView::excludeItem);
        return view;
    }
    if (const auto* cleaning = state.as<CleaningState::Cleaning>())
        return new CleanupProgressView(cleaning->progress);
    if (const auto* completed = state.as<CleaningState::Completed>()) {
        auto* view = new CleanupCompletedView(completed->summary, model.diskSpace().totalBytes, home);
        connect(view, &CleanupCompletedView::doneRequested, &model, &CleaningViewModel::resetToReady);
        connect(view, &CleanupCompletedView::scanAgainRequested, &model, &CleaningViewModel::startScan);
        connect(view, &CleanupCompletedView::openTrashRequested, this, [this] { desktop.callOpenTrash(); });
        return view;
    }
    auto* view = new CleanupIdleView;
    // The history is read once here; showHistory() repeats this when the store changes while the
    // idle view is up.
    view->setHistory(CleanupIdleRules::History::from(historyStore), clock.now());
    connect(view, &CleanupIdleView::startRequested, &model, &CleaningViewModel::startScan);
    return view;
}

// Writes the state into the view on show. The casts make it do nothing when the view is of another
// type, and idle and completed states have no branch because they are not updated from here.
void CleanupView::updateView(const CleaningState& state)
{
    QWidget* view = views->child();
    if (const auto* scanning = state.as<CleaningState::Scanning>()) {
        if (auto* scanningView = qobject_cast<CleanupScanningView*>(view))
            scanningView->setProgress(scanning->progress);
    } else if (const ScanResult* result = state.reviewedResult()) {
        if (auto* results = qobject_cast<CleanupResultsView*>(view))
            results->setInputs(*result, state.is<CleaningState::Confirming>(), model.selectionSummary());
    } else if (const auto* cleaning = state.as<CleaningState::Cleaning>()) {
        if (auto* progress = qobject_cast<CleanupProgressView*>(view))
            progress->setProgress(cleaning->progress);
    }
}

// Clears the waiting mark first, since this draws the newest state, then starts the interval in
// which further reports are collected.
void CleanupView::showCleaningProgress(const CleaningState& state)
{
    progressPending = false;
    updateView(state);
    progressFrame->start();
}

// Keeps the progress view up when a run ends while a fade or the sheet is still moving, so that
// the summary does not cut into that movement. Returns true when the caller must not swap yet.
bool CleanupView::holdsCompletion(const CleaningState& state, CleaningViewModel::Animation animation)
{
    const auto* completed = state.as<CleaningState::Completed>();
    auto* progress = qobject_cast<CleanupProgressView*>(views->child());
    if (!completed || shownKind != Kind::cleaning || !progress)
        return false;
    // With everything at rest the swap may go ahead at once. A completion already held stays held,
    // and only checkProgressSettled() releases it.
    if (!heldCompletion && !views->isFading() && !sheetPresenter_->isMoving())
        return false;
    // The card shows the run as it ended, whatever reports were still on
    // their way.
    CleaningProgress finished;
    // The plan is rebuilt from the results themselves, so both lists have the same length: 5
    // results give a plan of 5.
    for (const ItemCleanupResult& result : completed->summary.results)
        finished.plan.append(result.item);
    finished.results = completed->summary.results;
    progressFrame->stop();
    progressPending = false;
    progress->setProgress(finished);
    // A repeated call refreshes the card but keeps the first animation and the settling already
    // under way.
    if (!heldCompletion) {
        heldCompletion = animation;
        settledOnce = false;
        settleFrame->start();
    }
    return true;
}

// Runs on each tick while a completion is held and needs two ticks in a row at rest: if tick 1
// finds movement, tick 2 repaints and tick 3 swaps. Movement in between starts the count again.
void CleanupView::checkProgressSettled()
{
    if (views->isFading() || sheetPresenter_->isMoving()) {
        settledOnce = false;
        return;
    }
    // One frame at rest first, drawn now, then the summary on the next tick.
    if (!std::exchange(settledOnce, true)) {
        views->child()->repaint();
        return;
    }
    settleFrame->stop();
    // The animation is copied and the hold cleared before the call; otherwise holdsCompletion()
    // would hold the completion again, with the timer already stopped and nothing left to release
    // it.
    const CleaningViewModel::Animation animation = *heldCompletion;
    heldCompletion.reset();
    stateChanged(animation);
}

// Passes no item for every state but Confirming, so calling it with any other state dismisses an
// open sheet.
void CleanupView::updateSheet(const CleaningState& state)
{
    if (const auto* confirming = state.as<CleaningState::Confirming>())
        sheetPresenter_->setItem(confirming->result);
    else
        sheetPresenter_->setItem(std::nullopt);
}

void CleanupView::excludeItem(const CleanItem& item)
{
    // The stored rule names the file by its path, while the model is told which item of the
    // present result is meant by its id.
    exclusionStore.add(ExclusionRule::file(item.url(), clock.now()));
    model.excludeItem(item.id());
}

// Only the idle view shows the history. With another view up the change can be ignored, because
// makeView() reads the store afresh for the next idle view.
void CleanupView::showHistory()
{
    if (auto* idle = qobject_cast<CleanupIdleView*>(views->child()))
        idle->setHistory(CleanupIdleRules::History::from(historyStore), clock.now());
}

QWidget* CleanupView::currentView() const
{
    return views->child();
}

CleanupResultsView* CleanupView::resultsView() const
{
    // Null while a view of another kind is on show.
    return qobject_cast<CleanupResultsView*>(views->child());
}

CleanupConfirmSheet* CleanupView::confirmSheet() const
{
    return qobject_cast<CleanupConfirmSheet*>(sheetPresenter_->sheet());
}

KVSheetPresenterBase* CleanupView::sheetPresenter() const
{
    return sheetPresenter_;
}
