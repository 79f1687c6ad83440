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
    if (hasTask())
        removedDuringRun.unite(gone);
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
        files_ = exclusionStore ? exclusionStore->filter(result->files, [](const LargeFile& file) { return file.id_; })
                               : result->files;
        files_.removeIf([&](const LargeFile& file) { return removed.covers(file.id_); });
        unreadableFolders_ = result->unreadableFolders;
        emit filesChanged();
        setPhase(Ready{result->scannedAt});
    } else if (files_.isEmpty()) {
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
    if (phase == phase_)
        return;
    phase_ = std::move(phase);
    emit phaseChanged();
}
