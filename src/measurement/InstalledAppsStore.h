#pragma once

#include "measurement/InstalledApp.h"
#include "measurement/InstalledAppsServiceProtocol.h"
#include "platform/PathSet.h"
#include "platform/RemovedDuringRun.h"
#include "platform/RunSequence.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <memory>
#include <variant>

// The installed applications behind the Apps screen. A reload lists the
// applications at once and then sizes them one after another on a worker
// thread, publishing each size as it arrives. Lives on the main thread.
//
// Every run has a number (RunSequence); a reload asks the run it replaces to
// stop, without waiting for it, and everything that run still sends (its
// listing, sizes already on their way) carries the old number and is
// dropped, so it never changes the newer run.
class InstalledAppsStore : public QObject {
    Q_OBJECT
public:
    // The list is published and `done` of the run's `total` applications are sized.
    struct Measuring {
        qsizetype done = 0;
        qsizetype total = 0;
        friend bool operator==(const Measuring&, const Measuring&) = default;
    };
    // Nothing listed yet, or a listing under way.
    struct Idle {
        friend bool operator==(const Idle&, const Idle&) = default;
    };
    // Listed and every application of the run sized (or nothing listed).
    struct Ready {
        friend bool operator==(const Ready&, const Ready&) = default;
    };
    using Phase = std::variant<Measuring, Idle, Ready>;

    explicit InstalledAppsStore(std::shared_ptr<const InstalledAppsServiceProtocol> service, QObject* parent = nullptr);
    ~InstalledAppsStore() override;

    const Phase& phase() const { return phase_; }
    const QList<InstalledApp>& apps() const { return apps_; }
    // True while a run is under way (from reload() until its last size is applied).
    bool hasTask() const { return runs.isRunning(); }

    // Sum of the known sizes.
    qint64 measuredBytes() const;
    bool isMeasuring() const { return std::holds_alternative<Measuring>(phase_); }

    // Starts a new run, replacing any run under way.
    void reload();
    // reload() when nothing is listed and no run is under way.
    void loadIfNeeded();
    // Forgets every application at `url`; the phase stays. A listing that is
    // under way may have met the bundle before it went (moved to the Trash):
    // its list leaves it out too.
    void remove(const FilePath& url);
    // Forgets every application whose bundle lies at or inside `gone` (it
    // left the disk), the listing under way included.
    void removeWithin(const PathSet& gone);

signals:
    void phaseChanged();
    void appsChanged();

private:
    // The run's worker: lists, then sizes one application after another.
    void work(const RunReporter& reporter, const InstalledAppsServiceProtocol& service, std::stop_token stop);
    // The listing and each size of the current run `run`.
    void applyListing(quint64 run, QList<InstalledApp> apps);
    void applySize(quint64 run, const FilePath& url, qint64 size, qsizetype index, qsizetype total);
    void setPhase(Phase phase);

    std::shared_ptr<const InstalledAppsServiceProtocol> appsService;
    Phase phase_ = Idle{};
    QList<InstalledApp> apps_;
    // What remove() took away while the current run was under way.
    RemovedDuringRun removedDuringRun{runs};
    RunSequence runs; // last, so that its workers end before the rest goes
};
