/*
 * Holds the list, selection and phase of a large-files scan and signals their changes. rescan()
 * runs the service in a worker, whose progress reports become Scanning phases and whose outcome
 * goes to applyOutcome(). Removals made during a run are noted in removedDuringRun, so that its
 * result does not bring those files back. setSelection() and setPhase() emit only when the value
 * really changes.
 */
#include "LargeFilesStore.h"

#include "platform/ThreadPriority.h"

#include <utility>

LargeFilesStore::LargeFilesStore(std::shared_ptr<const LargeFilesServiceProtocol> service,
                                 const ExclusionStore* exclusions, const Clock& clock, QObject* parent)
    : QObject(parent), filesService(std::move(service)), exclusionStore(exclusions), timeSource(clock)
{
}

// The walk is stopped and joined by runs' destructor; what it posted
// before is dropped with this object.
LargeFilesStore::~LargeFilesStore() = default;

void LargeFilesStore::setSelection(QSet<FilePath> selection)
{
    if (selection == selection_)
        return;
    selection_ = std::move(selection);
    emit selectionChanged();
}

qint64 LargeFilesStore::totalBytes() const
{
    qint64 total = 0;
    for (const LargeFile& file : files_)
        total += file.sizeBytes;
    return total;
}

qint64 LargeFilesStore::selectedBytes() const
{
    qint64 total = 0;
    for (const LargeFile& file : files_) {
        if (selection_.contains(file.id_))
            total += file.sizeBytes;
    }
    return total;
}

void LargeFilesStore::rescan()
{
    // The selection goes at once, but files_ keeps the earlier list until a result replaces it.
    setSelection({});
    removedDuringRun.runStarted();
    // The walk replaced here is asked to stop and left to end on its own.
    runs.start(
        this,
        [this, service = filesService](const RunReporter& reporter, std::stop_token stop) {
            // The walk's own threads inherit this priority.
            ThreadPriority::setUserInitiated();
            const auto report = reporter.reportEach<LargeFilesProgress>(
                [this](const LargeFilesProgress& progress) { setPhase(Scanning{progress}); });
            // The captured shared pointer keeps the service alive for a replaced walk that is
            // still ending.
            return service->scan(report, stop);
        },
        [this](const std::optional<LargeFilesResult>& result) { applyOutcome(result); });
}

void LargeFilesStore::scanIfNeeded()
{
    // rescan() leaves the phase alone, so it can still be Idle before the first report; hasTask()
    // prevents a second start then.
    if (std::holds_alternative<Idle>(phase_) && !hasTask())
        rescan();
}

void LargeFilesStore::remove(const QSet<FilePath>& urls)
{
    removeWithin(PathSet(urls));
}

void LargeFilesStore::removeWithin(const PathSet& gone)
{
    if (gone.isEmpty())
        return;
    // Noted even when files_ has no match, since a run under way may already have found the file.
    removedDuringRun.note(gone);
    if (files_.removeIf([&](const LargeFile& file) { return gone.covers(file.id_); }) > 0)
        emit filesChanged();
    QSet<FilePath> selection = selection_;
    selection.removeIf([&](const FilePath& url) { return gone.covers(url); });
    setSelection(std::move(selection));
}

void LargeFilesStore::toggle(const LargeFile& file)
{
    QSet<FilePath> selection = selection_;
    if (!selection.remove(file.id_))
        selection.insert(file.id_);
    setSelection(std::move(selection));
}

void LargeFilesStore::applyOutcome(const std::optional<LargeFilesResult>& result)
{
    const PathSet removed = removedDuringRun.take();
    if (result) {
        files_ = exclusionStore ? exclusionStore->filter(result->files, [](const LargeFile& file) { return file.id_; })
                                : result->files;
        files_.removeIf([&](const LargeFile& file) { return removed.covers(file.id_); });
        unreadableFolders_ = result->unreadableFolders;
        // The new list is in place before Ready is set, so a phaseChanged listener reads the new
        // files.
        emit filesChanged();
        setPhase(Ready{result->scannedAt});
    } else if (files_.isEmpty()) {
        setPhase(Idle{});
    } else {
        // Without a result the earlier list stays, so the phase is Ready again.
        setPhase(Ready{timeSource.now()});
    }
}

void LargeFilesStore::setPhase(Phase phase)
{
    if (phase == phase_)
        return;
    phase_ = std::move(phase);
    emit phaseChanged();
}
