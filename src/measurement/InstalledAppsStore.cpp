#include "InstalledAppsStore.h"

#include "platform/ThreadPriority.h"

#include <algorithm>

InstalledAppsStore::InstalledAppsStore(std::shared_ptr<const InstalledAppsServiceProtocol> service, QObject* parent)
    : QObject(parent), appsService(std::move(service))
{
}

// The worker is stopped and joined by runs' destructor; what it posted
// before is dropped with this object.
InstalledAppsStore::~InstalledAppsStore() = default;

qint64 InstalledAppsStore::measuredBytes() const
{
    qint64 total = 0;
    for (const InstalledApp& app : apps_)
        total += app.sizeBytes.value_or(0);
    return total;
}

void InstalledAppsStore::reload()
{
    // The new run is held before observers hear of the empty list, so one
    // that asks for a listing then finds it under way. The run replaced here
    // is asked to stop and left to end on its own: between two entries of its
    // listing, before its next application, or within its current walk.
    removedDuringRun.runStarted();
    runs.start(
        this,
        [this, service = appsService](const RunReporter& reporter, std::stop_token stop) {
            work(reporter, *service, stop);
        },
        [] {});
    apps_.clear();
    emit appsChanged();
    setPhase(Idle{});
}

void InstalledAppsStore::work(const RunReporter& reporter, const InstalledAppsServiceProtocol& service,
                              std::stop_token stop)
{
    std::optional<QList<InstalledApp>> listed;
    try {
        listed = service.discover(stop);
    } catch (...) {
        listed = QList<InstalledApp>(); // a listing that fails finds nothing
    }
    if (!listed || stop.stop_requested())
        return;
    const QList<InstalledApp> apps = std::move(*listed);
    reporter.post([this, run = reporter.run(), apps] { applyListing(run, apps); });
    // The listing is what the user waits for; the sizes come in behind it.
    ThreadPriority::setUtility();
    for (qsizetype i = 0; i < apps.size(); ++i) {
        if (stop.stop_requested())
            return;
        std::optional<qint64> size;
        try {
            size = service.measureSize(apps[i], stop);
        } catch (...) {
            size.reset(); // counted as nothing, like a size that could not be read
        }
        if (stop.stop_requested())
            return;
        reporter.post([this, run = reporter.run(), url = apps[i].id_, bytes = size.value_or(0), i, n = apps.size()] {
            applySize(run, url, bytes, i, n);
        });
    }
}

void InstalledAppsStore::loadIfNeeded()
{
    if (std::holds_alternative<Idle>(phase_) && !hasTask())
        reload();
}

void InstalledAppsStore::remove(const FilePath& url)
{
    removedDuringRun.note(url);
    const qsizetype removed = apps_.removeIf([&](const InstalledApp& app) { return app.id_ == url; });
    if (removed > 0)
        emit appsChanged();
}

void InstalledAppsStore::removeWithin(const PathSet& gone)
{
    if (gone.isEmpty())
        return;
    removedDuringRun.note(gone);
    const qsizetype removed = apps_.removeIf([&](const InstalledApp& app) { return gone.covers(app.id_); });
    if (removed > 0)
        emit appsChanged();
}

void InstalledAppsStore::applyListing(quint64 run, QList<InstalledApp> apps)
{
    // The phase counts what the run measures, removed bundles included.
    const qsizetype total = apps.size();
    apps.removeIf([this](const InstalledApp& app) { return removedDuringRun.covers(app.id_); });
    apps_ = std::move(apps);
    emit appsChanged();
    // An observer may have reloaded meanwhile: the newer run owns the phase.
    if (!runs.isCurrent(run))
        return;
    if (total == 0)
        setPhase(Ready{});
    else
        setPhase(Measuring{0, total});
}

void InstalledAppsStore::applySize(quint64 run, const FilePath& url, qint64 size, qsizetype index, qsizetype total)
{
    // The application is at its listing position unless some were removed
    // since: look there first, so that sizing a long list stays linear.
    InstalledApp* sized = nullptr;
    if (index < apps_.size() && apps_[index].id_ == url) {
        sized = &apps_[index];
    } else {
        const auto found =
            std::find_if(apps_.begin(), apps_.end(), [&](const InstalledApp& app) { return app.id_ == url; });
        if (found != apps_.end())
            sized = &*found;
    }
    if (sized) {
        sized->sizeBytes = size;
        emit appsChanged();
    }
    if (!runs.isCurrent(run))
        return;
    if (index + 1 == total)
        setPhase(Ready{});
    else
        setPhase(Measuring{index + 1, total});
}

void InstalledAppsStore::setPhase(Phase phase)
{
    if (phase == phase_)
        return;
    phase_ = std::move(phase);
    emit phaseChanged();
}
