/*
 * Holds the latest storage measurement for its listeners, keeps it in the preferences and runs new
 * ones. The constructor restores the stored one; refresh() starts a run whose reports go through
 * applyProgress() and whose outcome goes to finish(), which applies and stores a success. During a
 * run sizes_ mixes fresh figures with older ones, while appliedMeasurement remains the last
 * complete result, the one that removals edit and the preferences hold.
 */
#include "StorageBreakdownStore.h"

#include "engine/util/SaturatingMath.h"
#include "engine/util/StoredJson.h"
#include "platform/ThreadPriority.h"

#include <algorithm>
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

// The sum saturates instead of overflowing. During a run it includes the older sizes of categories
// not yet reported.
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

// Replaces all the shown figures at once and emits nothing; finish() signals after it.
void StorageBreakdownStore::apply(const StorageBreakdownMeasurement& measurement)
{
    appliedMeasurement = measurement;
    reportedByRun.clear();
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
    // The sizes and the phase stay as they are until the first report, so the older figures remain
    // visible.
    completed_.clear();
    goneDuringRun.clear();
    hasPendingRun_ = true;
    runs.start(
        this,
        [this, service = breakdownService](const RunReporter& reporter, std::stop_token stop) {
            ThreadPriority::setUtility();
            const auto progress = reporter.reportEach<StorageCategory, qint64, bool>(
                [this](StorageCategory category, qint64 bytes, bool done) { applyProgress(category, bytes, done); });
            return service->measure(progress, stop);
        },
        [this](const std::optional<StorageBreakdownMeasurement>& result) { finish(result); });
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
    // A negative age means the clock was set back past the measurement, so its age cannot be
    // judged. With a limit of 3600 seconds, an age of 3600 measures again and 3599.5 does not.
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

// A finished category leaves the phase alone: it names that category until the next one reports or
// finish() settles it.
void StorageBreakdownStore::applyProgress(StorageCategory category, qint64 bytes, bool done)
{
    sizes_[category] = bytes;
    reportedByRun.insert(category);
    if (done)
        completed_.insert(category);
    else
        phase_ = Measuring{category};
    emit changed();
}

void StorageBreakdownStore::finish(const std::optional<StorageBreakdownMeasurement>& result)
{
    if (result) {
        StorageBreakdownMeasurement measurement = *result;
        // The walk may have counted these items before they went, so they are taken out before the
        // result is shown or stored.
        measurement.removeWithin(goneDuringRun);
        goneDuringRun.clear();
        apply(measurement);
        preferenceStore.setJson(cacheKey, measurement.toJson());
    } else if (measuredAt_) {
        // After a failure an earlier measurement still counts as a result; sizes the run already
        // reported are not rolled back.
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
        goneDuringRun.unite(gone);
    if (!appliedMeasurement)
        return;
    const std::map<StorageCategory, qint64> lost = appliedMeasurement->removeWithin(gone);
    // No listed item was affected, so there is nothing to store or signal.
    if (lost.empty())
        return;
    details_ = appliedMeasurement->details.value_or(std::map<StorageCategory, StorageCategoryDetail>{});
    for (const auto& [category, bytes] : lost) {
        const auto size = sizes_.find(category);
        // A size reported by a run no longer comes from appliedMeasurement, so the bytes its lists
        // lost are not subtracted from it.
        if (size != sizes_.end() && !reportedByRun.contains(category))
            size->second = std::max<qint64>(size->second - bytes, 0);
    }
    // Stores the complete measurement, not sizes_, which may hold a run's partial figures.
    preferenceStore.setJson(cacheKey, appliedMeasurement->toJson());
    emit changed();
}
