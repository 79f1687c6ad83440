#pragma once

#include "engine/clean/CleanerServiceProtocol.h"
#include "engine/models/CleanCategory.h"
#include "engine/models/DiskSpaceInfo.h"
#include "engine/models/DiskSpaceServiceProtocol.h"
#include "engine/models/SelectionSummary.h"
#include "engine/scan/ScanServiceProtocol.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "engine/stores/ExclusionStore.h"
#include "platform/Clock.h"
#include "platform/PathSet.h"
#include "platform/RunSequence.h"
#include "screens/cleanup/CleaningState.h"
#include "screens/cleanup/CleanupListContent.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

// The cleanup workflow of one main window: scan, review and select, confirm,
// clean, summary. Holds the screen's phase as one CleaningState value, the
// volume's disk space and the last successful scan's findings; it is the only
// writer of scans and clean-ups into the history store and filters every
// scan's findings through the exclusions.
//
// Main thread only. The scan and the cleaner run on worker threads as
// reporting runs (RunSequence); their reports are applied only for the run
// that is current when they arrive (a replaced or cancelled scan, and a
// clean-up replaced by a newer one, change nothing on screen). The end of
// every clean-up is recorded, current or not.
//
// Lifetime: a window closed while a run is going hands its view model to a
// RunKeeper, which deletes it once workersEnded() has been emitted.
// Destroying it earlier (at quit) stops the scan and waits for it, waits for
// every clean-up to finish and records the clean-ups whose outcome had not
// been applied yet.
class CleaningViewModel : public QObject {
    Q_OBJECT

public:
    // How a change of state is animated on screen.
    enum class Animation { none, state, reveal };
    Q_ENUM(Animation)

    using ScanServiceProvider = std::function<std::shared_ptr<const ScanServiceProtocol>()>;

    // The report a scan starts from: the warm-up message, nothing found yet,
    // no category, fraction or path.
    static ScanProgress startingProgress();

    // `scanServiceProvider` is called once per scan, on the main thread, so
    // each scan uses the settings of its moment. `exclusions` may be null (no
    // filtering). The stores and `clock` must outlive the view model.
    // Reads the disk space once; starts nothing.
    CleaningViewModel(ScanServiceProvider scanServiceProvider,
                      std::shared_ptr<const CleanerServiceProtocol> cleanerService,
                      std::shared_ptr<const DiskSpaceServiceProtocol> diskSpaceService,
                      CleanupHistoryStore& cleanupHistory, ExclusionStore* exclusions, const Clock& clock,
                      QObject* parent = nullptr);
    ~CleaningViewModel() override;

    const CleaningState& state() const { return state_; }
    const DiskSpaceInfo& diskSpace() const { return diskSpace_; }
    // The last successful scan after filtering, without the items excluded
    // or cleaned since; selection changes are not copied into it.
    const std::optional<ScanResult>& lastScanResult() const { return lastScanResult_; }
    CleanupHistoryStore& cleanupHistory() const { return cleanupHistory_; }
    // The selection figures of the findings under review (results or
    // confirming; empty in every other state), kept up to date per change.
    const SelectionSummary& selectionSummary() const { return selectionSummary_; }
    // The list of results the scan's worker made for the findings (as a new
    // results view opens it), while the state changes to show them: the view
    // made for them takes it. None at any other time.
    std::optional<CleanupListContent> takeResultsList();

    // Workers whose last message has not arrived yet (replaced scans and
    // every clean-up included).
    int workersRunning() const { return scans.runsAwaitingOutcome() + cleanups.runsAwaitingOutcome(); }
    bool hasWorkersRunning() const { return workersRunning() > 0; }

    // Acts in every state: the running scan is asked to stop and its later
    // reports are dropped; the disk space is read; a new scan starts.
    void startScan();
    // Acts in every state: the running scan is asked to stop, nothing it
    // still sends is applied, and the state becomes ready.
    void cancelScan();
    // While reviewing results: flips the first item with `id`, in place
    // (no copy of the result) and in constant time.
    void toggleItemSelection(const QUuid& id);
    // While reviewing results: deselects a fully selected category, else
    // selects all of its items.
    void toggleCategorySelection(CleanCategory category);
    // Removes every item with `id` from the results under review (only in
    // the results state) and from lastScanResult (in every state).
    void excludeItem(const QUuid& id);
    // What lies at or inside `gone` left the disk (through any window or
    // screen): its items leave the findings under review (results or
    // confirming) and lastScanResult, so a file that is gone is never offered.
    void removeWithin(const PathSet& gone);
    // Results with at least 1 selected byte: shows the confirmation.
    void requestCleanConfirmation();
    // Confirming: back to the same results.
    void dismissConfirmation();
    // Confirming or results with at least one selected item: cleans the
    // selected items, in order.
    void performClean();
    // Acts in every state: reads the disk space, then ready.
    void resetToReady();
    void refreshDiskSpace();

signals:
    // Every write of the state, also when the value stays equal (a selection change).
    void stateWritten();
    // Only when the state's value changed, with the animation of that change.
    void stateChanged(CleaningViewModel::Animation animation);
    // Every write of diskSpace.
    void diskSpaceWritten();
    // Every write of lastScanResult.
    void lastScanResultWritten();
    // A clean-up moved these items off the disk (its successful items), just
    // before its outcome is shown.
    void itemsLeftDisk(const PathSet& gone);
    // The last running worker has sent its last message.
    void workersEnded();

private:
    // What a scan worker sends when its scan has ended. The worker does the
    // work each found item needs before the main thread sees them: the
    // exclusions of the scan's start applied, the total recorded in the
    // history, the list of results made, and a copy of the findings made
    // for the review to change in place (the first tick copies nothing).
    struct ScanOutcome {
        // The findings to review, a copy of their own; none when the scan
        // failed.
        std::optional<ScanResult> result;
        bool cancelled = false;
        // The items the scan found, before the exclusions, and the rules
        // applied to them.
        QList<CleanItem> found;
        QList<ExclusionRule> exclusions;
        // The result's total size.
        qint64 totalBytes = 0;
        // The list of results for the findings, made from the other copy
        // of them, which lastScanResult shares.
        std::optional<CleanupListContent> list;
    };
    // Fills in the outcome's findings from what the scan found (on the worker).
    static void prepareFindings(ScanOutcome& outcome, ScanResult found, const QList<ExclusionRule>& exclusions);

    void setState(CleaningState state, Animation animation);
    // The findings under review changed their selection in place: observers
    // are told the state was written (its value stays equal).
    void selectionWritten();
    // Counts the findings under review afresh; where each id is is found again
    // when first asked for.
    void indexReviewedResult();
    void indexPositions();
    void forgetPositions();
    void setDiskSpace(DiskSpaceInfo diskSpace);
    void setLastScanResult(std::optional<ScanResult> result);

    // A report and the outcome of the current scan, and the results so far
    // of the current clean-up.
    void applyScanProgress(ScanProgress progress);
    void applyScanOutcome(ScanOutcome outcome);
    void applyItemResults(const QList<ItemCleanupResult>& results);
    // The end of any clean-up, current or not.
    void applyCleanupOutcome(quint64 run, const CleanupSummary& summary);
    // Records the summary, reads the disk space and prunes lastScanResult.
    void recordCleanup(const CleanupSummary& summary);
    void pruneCleanedItems(const CleanupSummary& summary);
    // Removes the items `matches` picks from the findings under review, in
    // place; true when any went.
    bool removeReviewedItems(const std::function<bool(const CleanItem&)>& matches);
    // A run's outcome reached this object, applied or not.
    void workerEnded();

    ScanServiceProvider makeScanService;
    std::shared_ptr<const CleanerServiceProtocol> cleanupService;
    std::shared_ptr<const DiskSpaceServiceProtocol> spaceService;
    CleanupHistoryStore& cleanupHistory_;
    ExclusionStore* exclusionStore;
    const Clock& timeSource;

    CleaningState state_;
    SelectionSummary selectionSummary_;
    // The position of the first item with each id in the findings under
    // review, once positionsKnown (a toggle asks; 100,000 ids are not hashed
    // on the way to the results).
    QHash<QUuid, qsizetype> positions;
    bool positionsKnown = false;
    // The list the last scan's worker made for the findings, while the
    // state changes to show them.
    std::optional<CleanupListContent> resultsList;
    DiskSpaceInfo diskSpace_;
    std::optional<ScanResult> lastScanResult_;
    // The items of the clean-up shown, and those of them with a result.
    QSet<QUuid> cleaningPlan;
    QSet<QUuid> cleaningDone;

    // The summary each clean-up worker leaves before it posts it, by run,
    // until its outcome is applied: the destructor records those it finds.
    QHash<quint64, std::shared_ptr<std::optional<CleanupSummary>>> unappliedCleanups;

    RunSequence scans{RunSequence::Ending::stopRuns};
    RunSequence cleanups{RunSequence::Ending::letRunsFinish};
};
