#pragma once

#include "engine/clean/TrashOutcome.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "engine/stores/ExclusionStore.h"
#include "measurement/InstalledApp.h"
#include "measurement/InstalledAppsStore.h"
#include "measurement/LargeFile.h"
#include "measurement/LargeFilesStore.h"
#include "measurement/StorageBreakdownStore.h"
#include "measurement/SystemMonitor.h"
#include "platform/BackgroundTask.h"
#include "platform/Clock.h"
#include "platform/FileManager.h"
#include "platform/PathSet.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

// The actions of the Large Files and Apps screens that change several shared
// stores at once: excluding a large file, moving large files to the Trash and
// moving an application to the Trash. It is also where every move of files
// off the disk by this program is told to everything that lists or counts
// them (removeWithin): the moves here and every window's clean-ups. One instance lives as long as the
// stores, not as long as a window: a move started from a window that closes
// before it ends still updates the lists, the history and the disk space; only
// the screen's own completion is dropped when the screen is gone.
//
// Main thread only. The moves run on worker threads and always run to their
// end (each is one rename); their outcomes are applied here, to the stores as
// they are then, in the order the moves finish.
class CrossScreenActions : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(const FileActions::TrashOutcome&)>;

    // The history's label of a move from each screen.
    static inline const QString largeFilesSource = QStringLiteral("Large Files");
    static inline const QString appsSource = QStringLiteral("Apps");

    CrossScreenActions(ExclusionStore& exclusions, LargeFilesStore& largeFiles, InstalledAppsStore& installedApps,
                       StorageBreakdownStore& storageBreakdown, CleanupHistoryStore& history, SystemMonitor& monitor,
                       const FileManager& fileManager, const Clock& clock, QObject* parent = nullptr);
    // Waits for moves still running; their outcomes are no longer applied
    // (call finishPendingMoves() first to have them recorded).
    ~CrossScreenActions() override;

    // Adds a file rule for the file's standardized path (once) and drops the
    // file from the large-files list and selection. Records nothing.
    void excludeLargeFile(const LargeFile& file);

    // Moves the files to the Trash; then drops the moved ones from the list and
    // selection, records one "Large Files" event with the bytes of the moved
    // files (when any byte moved), refreshes the disk space whatever happened,
    // and hands the outcome to `done` while `receiver` exists.
    void trashLargeFiles(const QList<LargeFile>& files, QObject* receiver, Completion done);

    // Moves the application to the Trash. When it moved: drops it from the
    // list, records one "Apps" event with its measured size (when it has one
    // above 0) and refreshes the disk space. When it did not, changes nothing.
    // Hands the outcome to `done` while `receiver` exists.
    void uninstallApp(const InstalledApp& app, QObject* receiver, Completion done);

    // What lies at or inside `gone` has left the disk: the large files, the
    // applications and the storage breakdown's largest items drop it at once,
    // the storage figures are marked as measured before the change, and
    // pathsLeftDisk() tells every window's cleanup state. Nothing is scanned
    // or measured again.
    void removeWithin(const PathSet& gone);

    // Moves started whose outcome has not been applied yet.
    int runningMoves() const { return int(moves.size()); }
    // Runs the event loop until every running move's outcome is applied. For
    // the end of the program only, when no window is left to keep responsive.
    void finishPendingMoves();

    // The bytes freed by a move of large files: the sizes of the files among
    // `moved`, counted once each, summed without overflow.
    static qint64 bytesFreed(const QList<LargeFile>& files, const QList<FilePath>& moved);

signals:
    // The outcome of a move has been applied to the stores.
    void moveApplied();
    // removeWithin() was called: every window's cleanup state drops these.
    void pathsLeftDisk(const PathSet& gone);

private:
    using Apply = std::function<void(const FileActions::TrashOutcome&)>;
    void startMove(const QList<FilePath>& urls, QObject* receiver, Completion done, Apply apply);
    void finishMove(quint64 move, const FileActions::TrashOutcome& outcome);

    ExclusionStore& exclusionStore;
    LargeFilesStore& filesStore;
    InstalledAppsStore& appsStore;
    StorageBreakdownStore& breakdownStore;
    CleanupHistoryStore& historyStore;
    SystemMonitor& systemMonitor;
    const FileManager& fileSystem;
    const Clock& timeSource;

    struct Move {
        BackgroundTask task;
        QPointer<QObject> receiver;
        bool hasReceiver = false;
        Completion done;
        Apply apply;
    };
    quint64 nextMove = 0;
    std::map<quint64, Move> moves;
};
