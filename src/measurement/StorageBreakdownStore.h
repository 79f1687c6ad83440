#pragma once

#include "measurement/StorageBreakdownMeasurement.h"
#include "measurement/StorageBreakdownServiceProtocol.h"
#include "platform/Clock.h"
#include "platform/PathSet.h"
#include "platform/Preferences.h"
#include "platform/RunSequence.h"

#include <QObject>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <variant>
#include <vector>

// The one holder of the storage breakdown, on the main thread: runs
// measurements on a worker, applies their reports and result here, keeps the
// last finished measurement in the preferences and restores it at start.
// Every run has a number; reports, results and failures of any run but the
// current one are ignored, and starting a run asks the one it replaces to stop.
class StorageBreakdownStore : public QObject {
    Q_OBJECT

public:
    // Nothing measured or restored (or a run failed while nothing was).
    struct Idle {
        friend bool operator==(const Idle&, const Idle&) = default;
    };
    // A report of the current run said this category is being walked.
    struct Measuring {
        StorageCategory category;
        friend bool operator==(const Measuring&, const Measuring&) = default;
    };
    // A measurement has been applied or restored.
    struct Ready {
        friend bool operator==(const Ready&, const Ready&) = default;
    };
    using Phase = std::variant<Idle, Measuring, Ready>;

    static inline const QString cacheKey = QStringLiteral("com.solvantrek.kuvro.storage-breakdown");

    // Restores the stored measurement, if one decodes; starts no work.
    StorageBreakdownStore(std::shared_ptr<const StorageBreakdownServiceProtocol> service, Preferences& preferences,
                          const Clock& clock = Clock::system(), QObject* parent = nullptr);
    // Asks every run still going to stop and waits for it (RunSequence).
    ~StorageBreakdownStore() override;

    const Phase& phase() const { return phase_; }
    // Bytes per category: running totals while a run reports, final totals after a result.
    const std::map<StorageCategory, qint64>& sizes() const { return sizes_; }
    const std::optional<QDateTime>& measuredAt() const { return measuredAt_; }
    qint64 unreadableFolders() const { return unreadableFolders_; }
    qint64 protectedFolders() const { return protectedFolders_; }
    const std::map<StorageCategory, StorageCategoryDetail>& details() const { return details_; }
    // Categories finished in the current run; after a result or a restore,
    // the categories that have a size.
    const std::set<StorageCategory>& completed() const { return completed_; }

    bool isMeasuring() const { return std::holds_alternative<Measuring>(phase_); }
    // The category of the measuring phase.
    std::optional<StorageCategory> measuringCategory() const;
    // The sum of sizes().
    qint64 measuredBytes() const;
    // The current run's number: 0 before the first run.
    quint64 generation() const { return runs.current(); }
    // True from refresh() until the current run's result or failure, or cancel().
    bool hasPendingRun() const { return hasPendingRun_; }
    // Runs whose worker has not handed back its outcome yet, replaced ones included.
    int unfinishedRuns() const { return runs.unfinishedRuns(); }

    // Starts a new run; the previous one is asked to stop and is ignored from now on.
    void refresh();
    // Starts a run unless one is pending, or the figures are younger than
    // `maxAgeSeconds` and ready. A date in the future counts as stale.
    void measureIfNeeded(double maxAgeSeconds);
    // Asks the current run to stop; its failure then returns the phase to
    // ready or idle. The run number stays.
    void cancel();
    // What lies at or inside `gone` left the disk (this program moved it):
    // the measurement loses it (StorageBreakdownMeasurement::removeWithin)
    // and is stored again, so that the next start restores it without what
    // left. A size a run has reported since it was applied stays as
    // reported; the result of a run under way loses what left during the run
    // before it is applied. Nothing is measured again.
    void removeWithin(const PathSet& gone);

signals:
    // Any of the published values changed.
    void changed();

private:
    void restore();
    void apply(const StorageBreakdownMeasurement& measurement);
    // A report and the outcome (none: a failure) of the current run.
    void applyProgress(StorageCategory category, qint64 bytes, bool done);
    void finish(const std::optional<StorageBreakdownMeasurement>& result);

    std::shared_ptr<const StorageBreakdownServiceProtocol> breakdownService;
    Preferences& preferenceStore;
    const Clock& timeSource;

    Phase phase_ = Idle{};
    std::map<StorageCategory, qint64> sizes_;
    std::optional<QDateTime> measuredAt_;
    qint64 unreadableFolders_ = 0;
    qint64 protectedFolders_ = 0;
    std::map<StorageCategory, StorageCategoryDetail> details_;
    std::set<StorageCategory> completed_;

    // The last measurement applied or restored, as stored.
    std::optional<StorageBreakdownMeasurement> appliedMeasurement;
    // Categories whose size in sizes_ a run has reported since then.
    std::set<StorageCategory> reportedByRun;
    // What left the disk while the current run went on: its result may
    // count it.
    PathSet goneDuringRun;
    bool hasPendingRun_ = false;
    RunSequence runs; // last, so that its workers end before the rest goes
};
