#include "LargeFilesStore.h"

#include "platform/MainThread.h"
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
    if (selection == selected)
        return;
    selected = std::move(selection);
    emit selectionChanged();
}

qint64 LargeFilesStore::totalBytes() const
{
    qint64 total = 0;
    for (const LargeFile& file : found)
        total += file.sizeBytes;
    return total;
}

qint64 LargeFilesStore::selectedBytes() const
{
    qint64 total = 0;
    for (const LargeFile& file : found) {
        if (selected.contains(file.url))
            total += file.sizeBytes;
    }
    return total;
}

void LargeFilesStore::rescan()
{
    setSelection({});
    // The new walk starts after every removal so far.
    removedDuringRun.clear();
    // Calls posted to this store are dropped once it is gone; its destructor
    // stops and joins the walk first. The walk replaced here is asked to stop
    // and left to end on its own.
    const quint64 run = runs.next();
    runs.start([this, run, service = filesService](std::stop_token stop) {
        const auto report = [this, run](const LargeFilesProgress& progress) {
            MainThread::post(this, [this, run, progress] { applyProgress(run, progress); });
        };
        // The walk's own threads inherit this priority.
        ThreadPriority::setUserInitiated();
        std::optional<LargeFilesResult> result;
        try {
            result = service->scan(report, stop);
        } catch (...) {
            result.reset(); // a failed scan, like any other
        }
        if (stop.stop_requested())
            return;
        MainThread::post(this, [this, run, result = std::move(result)] { applyOutcome(run, result); });
    });
}

void LargeFilesStore::scanIfNeeded()
{
    if (std::holds_alternative<Idle>(currentPhase) && !hasTask())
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
    if (hasTask())
        removedDuringRun.unite(gone);
    if (found.removeIf([&](const LargeFile& file) { return gone.covers(file.url); }) > 0)
        emit filesChanged();
    QSet<FilePath> selection = selected;
    selection.removeIf([&](const FilePath& url) { return gone.covers(url); });
    setSelection(std::move(selection));
}

void LargeFilesStore::toggle(const LargeFile& file)
{
    QSet<FilePath> selection = selected;
    if (!selection.remove(file.url))
        selection.insert(file.url);
    setSelection(std::move(selection));
}

void LargeFilesStore::applyProgress(quint64 run, const LargeFilesProgress& progress)
{
    if (runs.isCurrent(run))
        setPhase(Scanning{progress});
}

void LargeFilesStore::applyOutcome(quint64 run, const std::optional<LargeFilesResult>& result)
{
    if (!runs.isCurrent(run))
        return;
    const PathSet removed = std::exchange(removedDuringRun, {});
    if (result) {
        found = exclusionStore ? exclusionStore->filter(result->files, [](const LargeFile& file) { return file.url; })
                               : result->files;
        found.removeIf([&](const LargeFile& file) { return removed.covers(file.url); });
        unreadableCount = result->unreadableFolders;
        emit filesChanged();
        setPhase(Ready{result->scannedAt});
    } else if (found.isEmpty()) {
        setPhase(Idle{});
    } else {
        setPhase(Ready{timeSource.now()});
    }
    // Marked only now, so that an observer of the changes above sees the scan
    // under way; one that started a newer scan meanwhile keeps it running.
    runs.finish(run);
}

void LargeFilesStore::setPhase(Phase phase)
{
    if (phase == currentPhase)
        return;
    currentPhase = std::move(phase);
    emit phaseChanged();
}
