#include "StorageBreakdownStore.h"

#include "engine/util/SaturatingMath.h"
#include "platform/MainThread.h"
#include "platform/ThreadPriority.h"

#include <numeric>

StorageBreakdownStore::StorageBreakdownStore(std::shared_ptr<const StorageBreakdownServiceProtocol> service,
                                             Preferences& preferences, const Clock& clock, QObject* parent)
    : QObject(parent), m_service(std::move(service)), m_preferences(preferences), m_clock(clock)
{
    restore();
}

StorageBreakdownStore::~StorageBreakdownStore() = default;

std::optional<StorageCategory> StorageBreakdownStore::measuringCategory() const
{
    if (const auto* measuring = std::get_if<Measuring>(&m_phase))
        return measuring->category;
    return std::nullopt;
}

qint64 StorageBreakdownStore::measuredBytes() const
{
    return std::accumulate(m_sizes.begin(), m_sizes.end(), qint64(0),
                           [](qint64 sum, const auto& entry) { return SaturatingMath::add(sum, entry.second); });
}

void StorageBreakdownStore::restore()
{
    const std::optional<QByteArray> stored = m_preferences.data(cacheKey);
    if (!stored)
        return;
    if (const auto measurement = StorageBreakdownMeasurement::fromJson(*stored))
        apply(*measurement);
}

void StorageBreakdownStore::apply(const StorageBreakdownMeasurement& measurement)
{
    m_sizes = measurement.sizes;
    m_measuredAt = measurement.measuredAt;
    m_unreadableFolders = measurement.unreadableFolders;
    m_protectedFolders = measurement.protectedFolders.value_or(0);
    m_details = measurement.details.value_or(std::map<StorageCategory, StorageCategoryDetail>{});
    m_completed.clear();
    for (const auto& entry : m_sizes)
        m_completed.insert(entry.first);
    m_phase = Ready{};
}

void StorageBreakdownStore::refresh()
{
    m_completed.clear();
    m_pending = true;
    const quint64 number = m_runs.next();
    m_runs.start([this, service = m_service, number](std::stop_token stop) {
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
    if (m_pending)
        return;
    if (!m_measuredAt) {
        refresh();
        return;
    }
    const double age = double(m_measuredAt->msecsTo(m_clock.now())) / 1000.0;
    if (age < 0 || age >= maxAgeSeconds || !std::holds_alternative<Ready>(m_phase))
        refresh();
}

void StorageBreakdownStore::cancel()
{
    // The run keeps its number: its failure, when it comes, settles the phase.
    if (m_pending)
        m_runs.requestStop();
    m_pending = false;
    emit changed();
}

void StorageBreakdownStore::applyProgress(quint64 run, StorageCategory category, qint64 bytes, bool done)
{
    if (!m_runs.isCurrent(run))
        return;
    m_sizes[category] = bytes;
    if (done)
        m_completed.insert(category);
    else
        m_phase = Measuring{category};
    emit changed();
}

void StorageBreakdownStore::finish(quint64 run, const std::optional<StorageBreakdownMeasurement>& result)
{
    // The run's worker has handed over its last value.
    m_runs.finish(run);
    if (!m_runs.isCurrent(run))
        return;
    if (result) {
        apply(*result);
        m_preferences.setData(cacheKey, result->toJson());
    } else if (m_measuredAt) {
        m_phase = Ready{};
    } else {
        m_phase = Idle{};
    }
    m_pending = false;
    emit changed();
}
