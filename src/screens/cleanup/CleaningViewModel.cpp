#include "CleaningViewModel.h"

#include "engine/scan/ScanCancelled.h"
#include "engine/scan/ScanReporting.h"

#include <QSet>

#include <algorithm>
#include <utility>

CleaningViewModel::CleaningViewModel(ScanServiceProvider scanServiceProvider,
                                     std::shared_ptr<const CleanerServiceProtocol> cleanerService,
                                     std::shared_ptr<const DiskSpaceServiceProtocol> diskSpaceService,
                                     CleanupHistoryStore& cleanupHistory, ExclusionStore* exclusions,
                                     const Clock& clock, QObject* parent)
    : QObject(parent), makeScanService(std::move(scanServiceProvider)), cleanupService(std::move(cleanerService)),
      spaceService(std::move(diskSpaceService)), cleanupHistory_(cleanupHistory), exclusionStore(exclusions),
      timeSource(clock), diskSpace_(spaceService->getDiskSpace())
{
    scans.whenRunEnds([this] { workerEnded(); });
    cleanups.whenRunEnds([this] { workerEnded(); });
}

CleaningViewModel::~CleaningViewModel()
{
    // The only waits of this class: at quit, or when a keeper is gone.
    scans.stop();
    scans.joinAll();
    cleanups.joinAll();
    // What the clean-ups posted is dropped with this object; what they did
    // must still reach the history.
    QList<quint64> runs = unappliedCleanups.keys();
    std::sort(runs.begin(), runs.end());
    for (quint64 run : runs) {
        if (const std::optional<CleanupSummary>& summary = *unappliedCleanups.value(run))
            cleanupHistory_.recordCleanup(*summary, timeSource.now());
    }
}

ScanProgress CleaningViewModel::startingProgress()
{
    return ScanProgress{ScanReporting::warmUpMessage(), std::nullopt, 0, 0, std::nullopt, std::nullopt};
}

void CleaningViewModel::startScan()
{
    setDiskSpace(spaceService->getDiskSpace());
    setState(CleaningState::Scanning{startingProgress()}, Animation::state);
    std::shared_ptr<const ScanServiceProtocol> service = makeScanService ? makeScanService() : nullptr;
    QList<ExclusionRule> exclusions = exclusionStore ? exclusionStore->rules() : QList<ExclusionRule>();
    // Starting the new run asks the one it replaces to stop; that worker ends
    // on its own and nothing it still sends is applied.
    scans.start(
        this,
        [this, service = std::move(service), exclusions = std::move(exclusions)](const RunReporter& reporter,
                                                                                 std::stop_token stop) {
            if (!service)
                throw std::runtime_error("no scan service");
            // A scan reports every item it finds, thousands a second: the
            // newest report is shown, at most once a frame.
            const auto report = reporter.reportLatest<ScanProgress>(
                [this](ScanProgress progress) { applyScanProgress(std::move(progress)); });
            ScanOutcome outcome;
            try {
                prepareFindings(outcome, service->scan(report, stop), exclusions);
            } catch (const ScanCancelled&) {
                outcome.cancelled = true;
            }
            return outcome;
        },
        [this](ScanOutcome outcome) { applyScanOutcome(std::move(outcome)); });
}

void CleaningViewModel::prepareFindings(ScanOutcome& outcome, ScanResult found, const QList<ExclusionRule>& exclusions)
{
    outcome.found = found.items;
    outcome.exclusions = exclusions;
    found.items = ExclusionStore::filter(exclusions, found.items, [](const CleanItem& item) { return item.url(); });
    outcome.totalBytes = found.totalBytes();
    const SelectionSummary figures = SelectionSummary::of(found.items);
    outcome.list = CleanupListContent::of(found.items, figures, CleanupListContent::opening(figures));
    found.items.detach();
    outcome.result = std::move(found);
}

std::optional<CleanupListContent> CleaningViewModel::takeResultsList()
{
    if (!state_.reviewedResult())
        return std::nullopt;
    return std::exchange(resultsList, std::nullopt);
}

void CleaningViewModel::cancelScan()
{
    scans.stop();
    setState(CleaningState::Ready{}, Animation::state);
}

void CleaningViewModel::toggleItemSelection(const QUuid& id)
{
    auto* results = state_.as<CleaningState::Results>();
    if (!results)
        return;
    // Where each id stands is worked out at the first toggle, not when the
    // findings arrive.
    if (!positionsKnown)
        indexPositions();
    const auto found = positions.constFind(id);
    if (found == positions.cend())
        return;
    CleanItem& item = results->result.items[*found];
    selectionSummary_.selectionChanged(item, !item.isSelected());
    item.setSelected(!item.isSelected());
    selectionWritten();
}

void CleaningViewModel::toggleCategorySelection(CleanCategory category)
{
    auto* results = state_.as<CleaningState::Results>();
    if (!results)
        return;
    const bool select = !selectionSummary_.isCategoryFullySelected(category);
    for (CleanItem& item : results->result.items) {
        if (item.category() == category && item.isSelected() != select) {
            selectionSummary_.selectionChanged(item, select);
            item.setSelected(select);
        }
    }
    selectionWritten();
}

void CleaningViewModel::excludeItem(const QUuid& id)
{
    const auto hasId = [&id](const CleanItem& item) { return item.id() == id; };
    if (state_.is<CleaningState::Results>())
        removeReviewedItems(hasId);
    if (lastScanResult_) {
        ScanResult last = *lastScanResult_;
        last.items.removeIf(hasId);
        setLastScanResult(std::move(last));
    }
}

void CleaningViewModel::removeWithin(const PathSet& gone)
{
    if (gone.isEmpty())
        return;
    const auto isGone = [&gone](const CleanItem& item) { return gone.covers(item.url()); };
    removeReviewedItems(isGone);
    if (lastScanResult_ && std::any_of(lastScanResult_->items.cbegin(), lastScanResult_->items.cend(), isGone)) {
        ScanResult last = *lastScanResult_;
        last.items.removeIf(isGone);
        setLastScanResult(std::move(last));
    }
}

bool CleaningViewModel::removeReviewedItems(const std::function<bool(const CleanItem&)>& matches)
{
    ScanResult* result = nullptr;
    if (auto* results = state_.as<CleaningState::Results>())
        result = &results->result;
    else if (auto* confirming = state_.as<CleaningState::Confirming>())
        result = &confirming->result;
    if (!result)
        return false;
    // In place: the figures lose the removed items, the positions move up.
    QList<CleanItem>& items = result->items;
    for (const CleanItem& item : std::as_const(items)) {
        if (matches(item))
            selectionSummary_.remove(item);
    }
    if (items.removeIf(matches) == 0)
        return false;
    forgetPositions();
    emit stateWritten();
    emit stateChanged(Animation::none);
    return true;
}

void CleaningViewModel::requestCleanConfirmation()
{
    const auto* results = state_.as<CleaningState::Results>();
    if (!results || selectionSummary_.selectedBytes() < 1)
        return;
    setState(CleaningState::Confirming{results->result}, Animation::state);
}

void CleaningViewModel::dismissConfirmation()
{
    const auto* confirming = state_.as<CleaningState::Confirming>();
    if (!confirming)
        return;
    setState(CleaningState::Results{confirming->result}, Animation::state);
}

void CleaningViewModel::performClean()
{
    const ScanResult* result = state_.reviewedResult();
    if (!result)
        return;
    QList<CleanItem> plan = result->selectedItems();
    if (plan.isEmpty())
        return;
    cleaningPlan.clear();
    cleaningDone.clear();
    for (const CleanItem& item : plan)
        cleaningPlan.insert(item.id());
    setState(CleaningState::Cleaning{CleaningProgress{plan, {}}}, Animation::state);

    const quint64 run = cleanups.next();
    auto slot = std::make_shared<std::optional<CleanupSummary>>();
    unappliedCleanups.insert(run, slot);
    // A clean-up is never asked to stop; the cleaner does not look at the token.
    cleanups.start(
        this,
        [this, slot, plan = std::move(plan), cleaner = cleanupService,
         diskSpace = spaceService](const RunReporter& reporter, std::stop_token) {
            // The results that arrive before the main thread takes the last
            // ones join them: one state change for a burst, not one per item.
            const auto reportResult = reporter.reportBatched<ItemCleanupResult>(
                [this](const QList<ItemCleanupResult>& results) { applyItemResults(results); });
            QList<ItemCleanupResult> handled;
            const auto report = [&](const ItemCleanupResult& itemResult, qsizetype, qsizetype) {
                handled.append(itemResult);
                reportResult(itemResult);
            };
            CleanupSummary summary;
            try {
                summary = cleaner->clean(plan, *diskSpace, report);
            } catch (...) {
                // What was done before the failure is still what was done.
                const qint64 freeNow = diskSpace->getDiskSpace().freeBytes;
                summary = CleanupSummary{handled, freeNow, freeNow};
            }
            *slot = summary;
            return summary;
        },
        [this, run](const CleanupSummary& summary) { applyCleanupOutcome(run, summary); });
}

void CleaningViewModel::resetToReady()
{
    setDiskSpace(spaceService->getDiskSpace());
    setState(CleaningState::Ready{}, Animation::state);
}

void CleaningViewModel::refreshDiskSpace()
{
    setDiskSpace(spaceService->getDiskSpace());
}

void CleaningViewModel::setState(CleaningState state, Animation animation)
{
    const bool changed = !(state == state_);
    const ScanResult* before = state_.reviewedResult();
    // Held (shared, not copied) to tell whether the findings stay the same.
    const QList<CleanItem> itemsBefore = before ? before->items : QList<CleanItem>();
    state_ = std::move(state);
    // Into review, or new findings under review: count them afresh. Between
    // results and confirming the findings, and so their figures, are the same.
    if (const ScanResult* result = state_.reviewedResult()) {
        if (!before || result->items.constData() != itemsBefore.constData()
            || result->items.size() != itemsBefore.size())
            indexReviewedResult();
    } else {
        selectionSummary_ = SelectionSummary();
        forgetPositions();
    }
    emit stateWritten();
    if (changed)
        emit stateChanged(animation);
}

void CleaningViewModel::selectionWritten()
{
    emit stateWritten();
}

void CleaningViewModel::indexReviewedResult()
{
    // A scan's worker counted its findings already.
    if (resultsList)
        selectionSummary_ = resultsList->figures;
    else
        selectionSummary_ = SelectionSummary::of(state_.reviewedResult()->items);
    forgetPositions();
}

void CleaningViewModel::forgetPositions()
{
    positions.clear();
    positionsKnown = false;
}

void CleaningViewModel::indexPositions()
{
    const QList<CleanItem>& items = state_.reviewedResult()->items;
    positions.clear();
    positions.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!positions.contains(items.at(i).id())) // the first with its id
            positions.insert(items.at(i).id(), i);
    }
    positionsKnown = true;
}

void CleaningViewModel::setDiskSpace(DiskSpaceInfo diskSpace)
{
    diskSpace_ = std::move(diskSpace);
    emit diskSpaceWritten();
}

void CleaningViewModel::setLastScanResult(std::optional<ScanResult> result)
{
    lastScanResult_ = std::move(result);
    emit lastScanResultWritten();
}

void CleaningViewModel::applyScanProgress(ScanProgress progress)
{
    // A report still waiting when the scan's outcome arrives is dropped with
    // the scanning state, as a late report is.
    if (state_.is<CleaningState::Scanning>())
        setState(CleaningState::Scanning{std::move(progress)}, Animation::none);
}

void CleaningViewModel::applyScanOutcome(ScanOutcome outcome)
{
    if (!outcome.cancelled) {
        if (outcome.result) {
            ScanResult result = std::move(*outcome.result);
            qint64 totalBytes = outcome.totalBytes;
            resultsList = std::move(outcome.list);
            // Exclusions added or removed while the scan ran: the findings
            // are filtered again, here.
            if (exclusionStore && exclusionStore->rules() != outcome.exclusions) {
                result.items = exclusionStore->filter(outcome.found, [](const CleanItem& item) { return item.url(); });
                totalBytes = result.totalBytes();
                resultsList.reset();
            }
            cleanupHistory_.recordScan(totalBytes, timeSource.now());
            ScanResult last = result;
            if (resultsList)
                last.items = resultsList->items;
            setLastScanResult(std::move(last));
            setState(CleaningState::Results{std::move(result)}, Animation::reveal);
            // Only the view made for the findings now takes the list.
            resultsList.reset();
        } else {
            setState(CleaningState::Ready{}, Animation::state);
        }
    }
}

void CleaningViewModel::applyItemResults(const QList<ItemCleanupResult>& results)
{
    auto* cleaning = state_.as<CleaningState::Cleaning>();
    if (!cleaning)
        return;
    // Taken, not copied: the results so far are thousands at the end of a
    // long clean-up, and a copy per burst would cost more the longer it runs.
    CleaningProgress progress = std::move(cleaning->progress);
    bool added = false;
    for (const ItemCleanupResult& result : results) {
        const QUuid id = result.item.id();
        if (!cleaningPlan.contains(id) || cleaningDone.contains(id))
            continue;
        cleaningDone.insert(id);
        progress.results.append(result);
        added = true;
    }
    if (added)
        setState(CleaningState::Cleaning{std::move(progress)}, Animation::none);
    else
        cleaning->progress = std::move(progress);
}

void CleaningViewModel::applyCleanupOutcome(quint64 run, const CleanupSummary& summary)
{
    // Every clean-up's end is recorded and shown, whatever the state.
    unappliedCleanups.remove(run);
    recordCleanup(summary);
    setState(CleaningState::Completed{summary}, Animation::reveal);
}

void CleaningViewModel::recordCleanup(const CleanupSummary& summary)
{
    setDiskSpace(spaceService->getDiskSpace());
    cleanupHistory_.recordCleanup(summary, timeSource.now());
    pruneCleanedItems(summary);
    PathSet gone;
    for (const ItemCleanupResult& result : summary.results) {
        if (result.status.isSuccess())
            gone.insert(result.item.url());
    }
    if (!gone.isEmpty())
        emit itemsLeftDisk(gone);
}

void CleaningViewModel::pruneCleanedItems(const CleanupSummary& summary)
{
    if (!lastScanResult_)
        return;
    QSet<QUuid> cleaned;
    for (const ItemCleanupResult& result : summary.results) {
        if (result.status.isSuccess())
            cleaned.insert(result.item.id());
    }
    ScanResult last = *lastScanResult_;
    last.items.removeIf([&cleaned](const CleanItem& item) { return cleaned.contains(item.id()); });
    setLastScanResult(std::move(last));
}

void CleaningViewModel::workerEnded()
{
    if (workersRunning() == 0)
        emit workersEnded();
}
