#include "LargeFilesStore.h"

#include "platform/MainThread.h"
#include "platform/ThreadPriority.h"

#include <utility>

LargeFilesStore::LargeFilesStore(std::shared_ptr<const LargeFilesServiceProtocol> service,
                                 const ExclusionStore* exclusions, const Clock& clock, QObject* parent)
    : QObject(parent), m_service(std::move(service)), m_exclusions(exclusions), m_clock(clock)
{
}

// The walk is stopped and joined by m_runs' destructor; what it posted
// before is dropped with this object.
LargeFilesStore::~LargeFilesStore() = default;

void LargeFilesStore::setSelection(QSet<FilePath> selection)
{
    if (selection == m_selection)
        return;
    m_selection = std::move(selection);
    emit selectionChanged();
}

qint64 LargeFilesStore::totalBytes() const
{
    qint64 total = 0;
    for (const LargeFile& file : m_files)
        total += file.sizeBytes;
    return total;
}

qint64 LargeFilesStore::selectedBytes() const
{
    qint64 total = 0;
    for (const LargeFile& file : m_files) {
        if (m_selection.contains(file.url))
            total += file.sizeBytes;
    }
    return total;
}

void LargeFilesStore::rescan()
{
    setSelection({});
    // The new walk starts after every removal so far.
    m_removedDuringRun.clear();
    // Calls posted to this store are dropped once it is gone; its destructor
    // stops and joins the walk first. The walk replaced here is asked to stop
    // and left to end on its own.
    const quint64 run = m_runs.next();
    m_runs.start([this, run, service = m_service](std::stop_token stop) {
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
    if (std::holds_alternative<Idle>(m_phase) && !hasTask())
        rescan();
}

void LargeFilesStore::remove(const QSet<FilePath>& urls)
{
    if (hasTask())
        m_removedDuringRun.unite(urls);
    if (m_files.removeIf([&](const LargeFile& file) { return urls.contains(file.url); }) > 0)
        emit filesChanged();
    QSet<FilePath> selection = m_selection;
    selection.subtract(urls);
    setSelection(std::move(selection));
}

void LargeFilesStore::toggle(const LargeFile& file)
{
    QSet<FilePath> selection = m_selection;
    if (!selection.remove(file.url))
        selection.insert(file.url);
    setSelection(std::move(selection));
}

void LargeFilesStore::applyProgress(quint64 run, const LargeFilesProgress& progress)
{
    if (m_runs.isCurrent(run))
        setPhase(Scanning{progress});
}

void LargeFilesStore::applyOutcome(quint64 run, const std::optional<LargeFilesResult>& result)
{
    if (!m_runs.isCurrent(run))
        return;
    const QSet<FilePath> removed = std::exchange(m_removedDuringRun, {});
    if (result) {
        m_files = m_exclusions ? m_exclusions->filter(result->files, [](const LargeFile& file) { return file.url; })
                               : result->files;
        m_files.removeIf([&](const LargeFile& file) { return removed.contains(file.url); });
        m_unreadableFolders = result->unreadableFolders;
        emit filesChanged();
        setPhase(Ready{result->scannedAt});
    } else if (m_files.isEmpty()) {
        setPhase(Idle{});
    } else {
        setPhase(Ready{m_clock.now()});
    }
    // Marked only now, so that an observer of the changes above sees the scan
    // under way; one that started a newer scan meanwhile keeps it running.
    m_runs.finish(run);
}

void LargeFilesStore::setPhase(Phase phase)
{
    if (phase == m_phase)
        return;
    m_phase = std::move(phase);
    emit phaseChanged();
}
