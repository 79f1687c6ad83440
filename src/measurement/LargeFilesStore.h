#pragma once

#include "engine/stores/ExclusionStore.h"
#include "measurement/LargeFile.h"
#include "measurement/LargeFilesProgress.h"
#include "measurement/LargeFilesServiceProtocol.h"
#include "platform/Clock.h"
#include "platform/PathSet.h"
#include "platform/RemovedDuringRun.h"
#include "platform/RunSequence.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <memory>
#include <variant>

// The large files behind the Large Files screen: runs the scan on a worker
// thread, publishes its progress and result, keeps the user's selection and
// forgets files once they are moved to the Trash or excluded. Lives on the
// main thread; nothing of it is stored.
//
// Every scan has a number (RunSequence). A new scan asks the walk it replaces
// to stop, without waiting for it, and the reports and outcome that walk
// still sends are dropped, so a superseded scan never overwrites the newer
// scan's phase, files or task.
class LargeFilesStore : public QObject {
    Q_OBJECT
public:
    // A scan is running; its latest report.
    struct Scanning {
        LargeFilesProgress progress;
        friend bool operator==(const Scanning&, const Scanning&) = default;
    };
    // A result is shown: its date, or the time of a failure that left earlier files in place.
    struct Ready {
        QDateTime date;
        friend bool operator==(const Ready&, const Ready&) = default;
    };
    // Nothing found yet.
    struct Idle {
        friend bool operator==(const Idle&, const Idle&) = default;
    };
    using Phase = std::variant<Scanning, Ready, Idle>;

    // `exclusions` (optional, not owned) is consulted when a result arrives:
    // files it excludes are not listed.
    LargeFilesStore(std::shared_ptr<const LargeFilesServiceProtocol> service, const ExclusionStore* exclusions,
                    const Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~LargeFilesStore() override;

    const Phase& phase() const { return phase_; }
    // The last result's files, minus those removed since; largest first.
    const QList<LargeFile>& files() const { return files_; }
    qsizetype unreadableFolders() const { return unreadableFolders_; }
    // The ticked files' paths; may name files no longer listed.
    const QSet<FilePath>& selection() const { return selection_; }
    void setSelection(QSet<FilePath> selection);
    // A scan has been started and its outcome not yet applied.
    bool hasTask() const { return runs.isRunning(); }

    bool isScanning() const { return std::holds_alternative<Scanning>(phase_); }
    qint64 totalBytes() const;
    // Sizes of the listed files whose path is selected.
    qint64 selectedBytes() const;

    // Starts a new scan, stopping any running one. The selection empties at
    // once; the files and phase stay until the new scan reports.
    void rescan();
    // rescan() when nothing has been found and no scan is running.
    void scanIfNeeded();
    // Forgets the files at `urls` and unticks those paths. A scan that is
    // running may have met them before they went (moved to the Trash,
    // excluded): its result leaves them out too.
    void remove(const QSet<FilePath>& urls);
    // Forgets the files at or inside `gone` (they left the disk) and unticks
    // their paths, the running scan's result included.
    void removeWithin(const PathSet& gone);
    // Ticks the file when it is not selected, else unticks it.
    void toggle(const LargeFile& file);

signals:
    void phaseChanged();
    void filesChanged();
    void selectionChanged();

private:
    // The current scan's result, or its failure (none).
    void applyOutcome(const std::optional<LargeFilesResult>& result);
    void setPhase(Phase phase);

    std::shared_ptr<const LargeFilesServiceProtocol> filesService;
    const ExclusionStore* exclusionStore;
    const Clock& timeSource;
    Phase phase_ = Idle{};
    QList<LargeFile> files_;
    qsizetype unreadableFolders_ = 0;
    QSet<FilePath> selection_;
    // What remove() took away while the current scan was running.
    RemovedDuringRun removedDuringRun{runs};
    RunSequence runs; // last, so that its walks end before the rest goes
};
