/*
 * Carries out changes that touch several shared stores, either at once, as for an exclusion, or
 * when a move to the Trash on a worker has ended. Each move is filed in a map under its own
 * number, together with the caller's completion and a function that updates the stores. When the
 * outcome arrives the entry is taken out, the stores are updated, moveApplied() is emitted and the
 * completion runs last. Paths that left the disk go through removeWithin(), so the lists and the
 * windows drop them together.
 */
#include "shell/CrossScreenActions.h"

#include "engine/clean/FileActions.h"
#include "engine/models/ExclusionRule.h"
#include "engine/util/SaturatingMath.h"

#include <QEventLoop>
#include <QSet>

CrossScreenActions::CrossScreenActions(ExclusionStore& exclusions, LargeFilesStore& largeFiles,
                                       InstalledAppsStore& installedApps, StorageBreakdownStore& storageBreakdown,
                                       CleanupHistoryStore& history, SystemMonitor& monitor,
                                       const FileManager& fileManager, const Clock& clock, QObject* parent)
    : QObject(parent), exclusionStore(exclusions), filesStore(largeFiles), appsStore(installedApps),
      breakdownStore(storageBreakdown), historyStore(history), systemMonitor(monitor), fileSystem(fileManager),
      timeSource(clock)
{
}

// The tasks' destructors wait for the moves; what they post to this object
// afterwards is dropped with it.
CrossScreenActions::~CrossScreenActions() = default;

void CrossScreenActions::excludeLargeFile(const LargeFile& file)
{
    exclusionStore.add(ExclusionRule::file(file.id_, timeSource.now()));
    filesStore.remove({file.id_});
}

void CrossScreenActions::trashLargeFiles(const QList<LargeFile>& files, QObject* receiver, Completion done)
{
    QList<FilePath> urls;
    urls.reserve(files.size());
    for (const LargeFile& file : files)
        urls.append(file.id_);
    // The files are captured by value, since the caller's list may be gone when the move ends.
    startMove(urls, receiver, std::move(done), [this, files](const FileActions::TrashOutcome& outcome) {
        removeWithin(PathSet(outcome.moved));
        const qint64 bytes = bytesFreed(files, outcome.moved);
        if (bytes > 0 && !outcome.moved.isEmpty())
            historyStore.recordManualTrash(bytes, outcome.moved.size(), largeFilesSource, timeSource.now());
        systemMonitor.refreshDiskSpace();
    });
}

void CrossScreenActions::uninstallApp(const InstalledApp& app, QObject* receiver, Completion done)
{
    startMove({app.id_}, receiver, std::move(done), [this, app](const FileActions::TrashOutcome& outcome) {
        if (outcome.moved.isEmpty())
            return;
        removeWithin(PathSet(outcome.moved));
        const qint64 bytes = app.sizeBytes.value_or(0);
        if (bytes > 0)
            historyStore.recordManualTrash(bytes, 1, appsSource, timeSource.now());
        systemMonitor.refreshDiskSpace();
    });
}

void CrossScreenActions::removeWithin(const PathSet& gone)
{
    if (gone.isEmpty())
        return;
    // The stores change before the signal, so a slot that reads them no longer finds these paths.
    filesStore.removeWithin(gone);
    appsStore.removeWithin(gone);
    breakdownStore.removeWithin(gone);
    emit pathsLeftDisk(gone);
}

void CrossScreenActions::finishPendingMoves()
{
    QEventLoop loop;
    // Each pass sleeps until an event comes. finishMove() erases the entry before it applies the
    // outcome, but both happen in one call, so this test sees an empty map only once the stores
    // are updated.
    while (!moves.empty())
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
}

qint64 CrossScreenActions::bytesFreed(const QList<LargeFile>& files, const QList<FilePath>& moved)
{
    // A path leaves the set at its first match: for files a (10 bytes), a again and b (5) with
    // only a moved, the sum is 10.
    QSet<FilePath> pending(moved.cbegin(), moved.cend());
    qint64 bytes = 0;
    for (const LargeFile& file : files) {
        // A file given twice moved once.
        if (pending.remove(file.id_))
            bytes = SaturatingMath::add(bytes, file.sizeBytes);
    }
    return bytes;
}

void CrossScreenActions::startMove(const QList<FilePath>& urls, QObject* receiver, Completion done, Apply apply)
{
    const quint64 number = nextMove++;
    Move& move = moves[number];
    move.receiver = receiver;
    // A QPointer whose object has died looks like one never set. This flag tells them apart:
    // without a receiver `done` still runs, with a destroyed one it is dropped.
    move.hasReceiver = receiver != nullptr;
    move.done = std::move(done);
    move.apply = std::move(apply);
    move.task = FileActions::moveToTrash(
        urls, this, [this, number](FileActions::TrashOutcome outcome) { finishMove(number, outcome); }, fileSystem);
}

void CrossScreenActions::finishMove(quint64 number, const FileActions::TrashOutcome& outcome)
{
    auto found = moves.find(number);
    if (found == moves.end())
        return;
    // Taken out before anything is called, so `apply` and `done` may start another move, and
    // runningMoves() no longer counts this one.
    Move move = std::move(found->second);
    moves.erase(found);
    // The worker has handed its outcome over and is ending.
    move.task.join();
    move.apply(outcome);
    emit moveApplied();
    if (move.done && (!move.hasReceiver || move.receiver))
        move.done(outcome);
}
