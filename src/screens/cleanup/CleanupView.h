#pragma once

#include "engine/models/CleanItem.h"
#include "engine/models/ScanResult.h"
#include "screens/common/DesktopActions.h"
#include "screens/common/TabScreenProtocol.h"
#include "screens/cleanup/CleaningViewModel.h"
#include "platform/Clock.h"
#include "platform/FilePath.h"

#include <QPointer>
#include <optional>
#include <QWidget>

class CleanupCompletedView;
class CleanupConfirmSheet;
class CleanupHistoryStore;
class CleanupProgressView;
class CleanupResultsView;
class ExclusionStore;
class FocusKeeper;
class KVSheetPresenterBase;
class QScrollArea;
class StateCrossFade;
class QTimer;
template <typename Item>
class KVSheetPresenter;

// The Cleanup screen: shows one view per state of the window's clean-up view
// model (idle, scanning, results, progress, completed) in a scrolling content
// column, cross-fades from one to the next with the animation the view model
// names, and lays the confirmation sheet over the results while the state is
// "confirming".
//
// A clean-up reports every item it handles; the progress view shows them at
// most once a frame (a repaint per report would keep the window busy, and
// the display server with it, for nothing anyone can read).
//
// The results view is the same widget in "results" and "confirming", so the
// confirmation opening and closing keeps its scroll position, its expanded
// categories and its skipped-folders list; entering the results from another
// state builds it afresh. Reports, toggles and exclusions update the shown
// view in place.
//
// "Exclude from Cleanup" on a row adds a file exclusion rule for the item to
// `exclusions` (the store keeps one rule per file) and removes the item from
// the results through the view model.
//
// The keyboard focus stays in the screen as its views come and go
// (FocusKeeper): a new view takes it where the old one had it, on its list or
// its primary button ("Start scan", the scan's "Cancel", the found items,
// "Done"); while a clean-up runs, with no control to hold it, the screen
// itself holds it.
//
// The view model, the stores and the clock must outlive the screen. The clock
// counts the history's ages and dates new exclusion rules; `home` is written
// as "~" in the paths shown.
class CleanupView : public QWidget, public TabScreenProtocol {
    Q_OBJECT

public:
    CleanupView(CleaningViewModel& viewModel, CleanupHistoryStore& history, ExclusionStore& exclusions,
                DesktopActions actions, const Clock& clock, std::optional<FilePath> home, QWidget* parent = nullptr);
    ~CleanupView() override;

    // The width of the content column the state views get for an `available`
    // width: min(available, 1120) - 48.
    static int contentWidth(int available);

    // As the screen of the Cleanup tab: it follows the view model and the
    // history itself, and a feed changes nothing.
    QWidget* screenWidget() override { return this; }
    void feed(TabScreenInputsProtocol& inputs) override;

    // Adds the item's file rule and removes the item from the results.
    void excludeItem(const CleanItem& item);

    // The parts, for tests.
    QWidget* currentView() const;
    CleanupResultsView* resultsView() const;
    CleanupConfirmSheet* confirmSheet() const;
    KVSheetPresenterBase* sheetPresenter() const;
    QScrollArea* scrollArea() const { return scrollArea_; }

private:
    // The views the states map to; "results" and "confirming" share one.
    enum class Kind { idle, scanning, review, cleaning, completed };

    static Kind kindOf(const CleaningState& state);
    void stateWritten();
    void stateChanged(CleaningViewModel::Animation animation);
    QWidget* makeView(const CleaningState& state);
    void updateView(const CleaningState& state);
    // A clean-up's reports reach the progress view at most once a frame: the
    // first at once, those that follow within the frame together at its end,
    // the last (everything handled) at once.
    void showCleaningProgress(const CleaningState& state);
    void updateSheet(const CleaningState& state);
    void showHistory();
    // A clean-up that ends while its progress view is still coming in (the
    // sheet and the results fading out): the progress card shows the whole
    // run, stands still for a frame, and only then gives way to the summary.
    bool holdsCompletion(const CleaningState& state, CleaningViewModel::Animation animation);
    void checkProgressSettled();
    // Where the focus goes in the view shown, in order of preference.
    QList<QWidget*> focusPlaces() const;

    CleaningViewModel& model;
    CleanupHistoryStore& historyStore;
    ExclusionStore& exclusionStore;
    DesktopActions desktop;
    const Clock& clock;
    std::optional<FilePath> home;
    Kind shownKind;
    KVSheetPresenter<ScanResult>* sheetPresenter_;
    QScrollArea* scrollArea_;
    StateCrossFade* views;
    QTimer* progressFrame;
    FocusKeeper* focusKeeper;
    bool progressPending = false;
    // While a completion is held: a frame's timer, and whether the progress
    // view has already been seen at rest for one frame.
    QTimer* settleFrame;
    std::optional<CleaningViewModel::Animation> heldCompletion;
    bool settledOnce = false;
};
