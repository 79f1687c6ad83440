#include "StorageBreakdownStore.h"

#include "engine/util/SaturatingMath.h"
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
    if (const auto* measuring = std::get_if<Measuring>(&currentPhase))
        return measuring->category;
    return std::nullopt;
}

qint64 StorageBreakdownStore::measuredBytes() const
{
    return std::accumulate(categorySizes.begin(), categorySizes.end(), qint64(0),
                           [](qint64 sum, const auto& entry) { return SaturatingMath::add(sum, entry.second); });
}

void StorageBreakdownStore::restore()
{
    const std::optional<QByteArray> stored = preferenceStore.data(cacheKey);
    if (!stored)
        return;
    if (const auto measurement = StorageBreakdownMeasurement::fromJson(*stored))
        apply(*measurement);
}

void StorageBreakdownStore::apply(const StorageBreakdownMeasurement& measurement)
{
    categorySizes = measurement.sizes;
    measuredTime = measurement.measuredAt;
    unreadableCount = measurement.unreadableFolders;
    protectedCount = measurement.protectedFolders.value_or(0);
    categoryDetails = measurement.details.value_or(std::map<StorageCategory, StorageCategoryDetail>{});
    finished.clear();
    for (const auto& entry : categorySizes)
        finished.insert(entry.first);
    currentPhase = Ready{};
}

void StorageBreakdownStore::refresh()
{
    finished.clear();
    changedDuringRun = false;
    pending = true;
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
    if (pending)
        return;
    if (!measuredTime) {
        refresh();
        return;
    }
    const double age = double(measuredTime->msecsTo(timeSource.now())) / 1000.0;
    if (age < 0 || age >= maxAgeSeconds || !std::holds_alternative<Ready>(currentPhase))
        refresh();
}

void StorageBreakdownStore::cancel()
{
    // The run keeps its number: its failure, when it comes, settles the phase.
    if (pending)
        runs.requestStop();
    pending = false;
    emit changed();
}

void StorageBreakdownStore::applyProgress(quint64 run, StorageCategory category, qint64 bytes, bool done)
{
    if (!runs.isCurrent(run))
        return;
    categorySizes[category] = bytes;
    if (done)
        finished.insert(category);
    else
        currentPhase = Measuring{category};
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
        staleFigures = changedDuringRun;
        preferenceStore.setData(cacheKey, result->toJson());
    } else if (measuredTime) {
        currentPhase = Ready{};
    } else {
        currentPhase = Idle{};
    }
    pending = false;
    emit changed();
}

void StorageBreakdownStore::removeWithin(const PathSet& gone)
{
    if (gone.isEmpty())
        return;
    if (pending)
        changedDuringRun = true;
    const auto isGone = [&gone](const MeasuredItem& item) { return gone.covers(item.path); };
    for (auto& [category, detail] : categoryDetails) {
        detail.largestFiles.removeIf(isGone);
        detail.largestChildren.removeIf(isGone);
    }
    if (measuredTime)
        staleFigures = true;
    emit changed();
}
