#include "StorageBreakdownStore.h"

#include "engine/util/SaturatingMath.h"
#include "engine/util/StoredJson.h"
#include "platform/MainThread.h"
#include "platform/ThreadPriority.h"

#include <numeric>

StorageBreakdownStore::StorageBreakdownStore(std::shared_ptr<const StorageBreakdownServiceProtocol> service,
                                             Preferences& preferences, const Clock& clock, QObject* parent)
    : QObject(parent), breakdownService(std::move(service)), preferenceStore(preferences), timeSource(clock)
{
    restore();
}

StorageBreakdownStore::~StorageBreakdownStore() = default;

std::optional<StorageCategory> StorageBreakdownStore::measuringCategory() const
{
    if (const auto* measuring = std::get_if<Measuring>(&phase_))
        return measuring->category;
    return std::nullopt;
}

qint64 StorageBreakdownStore::measuredBytes() const
{
    return std::accumulate(sizes_.begin(), sizes_.end(), qint64(0),
                           [](qint64 sum, const auto& entry) { return SaturatingMath::add(sum, entry.second); });
}

void StorageBreakdownStore::restore()
{
    const std::optional<QJsonValue> stored = StoredJson::read(preferenceStore, cacheKey);
    if (!stored)
        return;
    if (const auto measurement = StorageBreakdownMeasurement::fromJson(*stored)) {
        apply(*measurement);
        // The older form (JSON text in a data value) is written in the plain
        // one, as it was found.
        if (!preferenceStore.json(cacheKey))
            preferenceStore.setJson(cacheKey, *stored);
    }
}

void StorageBreakdownStore::apply(const StorageBreakdownMeasurement& measurement)
{
    sizes_ = measurement.sizes;
    measuredAt_ = measurement.measuredAt;
    unreadableFolders_ = measurement.unreadableFolders;
    protectedFolders_ = measurement.protectedFolders.value_or(0);
    details_ = measurement.details.value_or(std::map<StorageCategory, StorageCategoryDetail>{});
    completed_.clear();
    for (const auto& entry : sizes_)
        completed_.insert(entry.first);
    phase_ = Ready{};
}

void StorageBreakdownStore::refresh()
{
    completed_.clear();
    changedDuringRun = false;
    hasPendingRun_ = true;
    const quint64 number = runs.next();
    runs.start([this, service = breakdownService, number](std::stop_token stop) {
        ThreadPriority::setUtility();
        const auto progress = [this, number](StorageCategory category, qint64 bytes, bool done) {
            MainThread::post(this, [this, number, category, bytes, done] {
                applyProgress(number, category, bytes, done);
            });
        };
        std::optional<StorageBreakdownMeasurement> result;
        try {
            result = service->measure(progress, stop);
        } catch (...) {
            result.reset(); // a failure like any other
        }
        MainThread::post(this, [this, number, result = std::move(result)] { finish(number, result); });
    });
    emit changed();
}

void StorageBreakdownStore::measureIfNeeded(double maxAgeSeconds)
{
    if (hasPendingRun_)
        return;
    if (!measuredAt_) {
        refresh();
        return;
    }
    const double age = double(measuredAt_->msecsTo(timeSource.now())) / 1000.0;
    if (age < 0 || age >= maxAgeSeconds || !std::holds_alternative<Ready>(phase_))
        refresh();
}

void StorageBreakdownStore::cancel()
{
    // The run keeps its number: its failure, when it comes, settles the phase.
    if (hasPendingRun_)
        runs.requestStop();
    hasPendingRun_ = false;
    emit changed();
}

void StorageBreakdownStore::applyProgress(quint64 run, StorageCategory category, qint64 bytes, bool done)
{
    if (!runs.isCurrent(run))
        return;
    sizes_[category] = bytes;
    if (done)
        completed_.insert(category);
    else
        phase_ = Measuring{category};
    emit changed();
}

void StorageBreakdownStore::finish(quint64 run, const std::optional<StorageBreakdownMeasurement>& result)
{
    // The run's worker has handed over its last value.
    runs.finish(run);
    if (!runs.isCurrent(run))
        return;
    if (result) {
        apply(*result);
        measuredBeforeChange_ = changedDuringRun;
        preferenceStore.setJson(cacheKey, result->toJson());
    } else if (measuredAt_) {
        phase_ = Ready{};
    } else {
        phase_ = Idle{};
    }
    hasPendingRun_ = false;
    emit changed();
}

void StorageBreakdownStore::removeWithin(const PathSet& gone)
{
    if (gone.isEmpty())
        return;
    if (hasPendingRun_)
        changedDuringRun = true;
    const auto isGone = [&gone](const MeasuredItem& item) { return gone.covers(item.id_); };
    for (auto& [category, detail] : details_) {
        detail.largestFiles.removeIf(isGone);
        detail.largestChildren.removeIf(isGone);
    }
    if (measuredAt_)
        measuredBeforeChange_ = true;
    emit changed();
}
