// A folder's life in a parallel walk, in order:
//  1. Pushed. A root is seeded by ParallelTreeWalkRun::seed() into the queue
//     of one of the first workers; a subfolder is pushed by the worker that
//     listed it into its own queue (WalkScheduler::push), as a PendingFolder
//     that holds its parent's descriptor open (HeldFolders) while there are
//     descriptors to spare, else only its whole path.
//  2. Taken. A worker's WalkScheduler::next() gives the newest folder of its
//     own queue, else the oldest of another started worker's queue; workers
//     the PoolWatcher has not made active rest meanwhile.
//  3. Opened. FolderReader::open() opens it relative to the held parent (or
//     by its path), refusing a link, another file system or an automount
//     point (WalkRules), and lets go of the parent; a failure goes to
//     Visitor::folderError().
//  4. Read. FolderReader::read() lists it through ListingRecords: each entry
//     not passed over (hidden names, when asked) is typed by the listing; a
//     regular file, or an entry the listing gives no type, is stat'ed once
//     for what the visitors are handed. A regular file goes to
//     Visitor::file() and, when large enough, Visitor::fileFacts(); a folder
//     to be entered (not a package, when asked) becomes a PendingFolder, the
//     listed folder's descriptor held for it.
//  5. Handed over. The subfolders found are pushed in one go (back to 1);
//     then WalkScheduler::finished() counts the folder read. The walk ends
//     when no folder is queued or being read, or at a stop request, after
//     which the folders still queued are drained and their parents released.

#include "ParallelTreeWalk.h"

#include "FolderReader.h"
#include "HeldFolders.h"
#include "PoolWatcher.h"
#include "ThreadStates.h"
#include "WalkScheduler.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <thread>

// One run(): the scheduler, a folder reader per worker, the threads, and,
// when the pool follows the disk, the watcher and the thread states it reads.
class ParallelTreeWalkRun final : public PoolWatcher::Workers {
public:
    ParallelTreeWalkRun(ParallelTreeWalk& walk, const std::vector<ParallelTreeWalk::Visitor*>& visitors,
                        std::stop_token stop)
        : owner(walk), visitorList(visitors), stopToken(stop), firstWorkers(firstWorkerCount(walk, visitors)),
          mostWorkers(mostWorkerCount(walk, visitors)), scheduler(int(visitors.size()), firstWorkers, stop),
          heldFolders(walk.walkOptions.maxHeldFolders), threadStates(int(visitors.size()))
    {
    }

    // Each worker takes the newest folder of its queue first, so the roots
    // go in last to first, to the workers that run from the start.
    void seed(const QList<FilePath>& roots)
    {
        for (int i = int(roots.size()) - 1; i >= 0; --i) {
            PendingFolder folder;
            folder.path = roots[i].standardized().native();
            folder.root = i;
            folder.isRoot = true;
            std::vector<PendingFolder> one;
            one.push_back(std::move(folder));
            scheduler.push(i % firstWorkers, one);
        }
    }

    bool run()
    {
        helpers.reserve(visitorList.size());
        for (int worker = 1; worker < firstWorkers; ++worker)
            startWorker(worker);
        {
            // Ends when the first worker is done, whichever way it leaves,
            // so no worker is started after that.
            std::optional<PoolWatcher> watcher;
            if (mostWorkers > firstWorkers) {
                const ParallelTreeWalk::Options& options = owner.walkOptions;
                watcher.emplace(*options.pool, mostWorkers, PoolWatcher::Timing{options.poolTick, options.poolCalm},
                                *this, stopToken);
                watcher->start();
            }
            work(0);
        }
        for (auto& helper : helpers)
            helper.join();
        for (PendingFolder& left : scheduler.drain())
            heldFolders.release(left.parent);
        return !stopToken.stop_requested();
    }

    int active() const override { return scheduler.active(); }
    int running() const override { return std::min(scheduler.active(), scheduler.started()); }

    bool waitsOnDisk(int worker) override
    {
        const ParallelTreeWalk::Options& options = owner.walkOptions;
        return options.waitsOnDisk ? options.waitsOnDisk(worker) : threadStates.waitsInKernel(worker);
    }

    int start(int wanted) override
    {
        try {
            for (int worker = scheduler.started(); worker < wanted; ++worker)
                startWorker(worker);
        } catch (const std::system_error&) {
            // No more threads to be had: the walk goes on with those it has.
        }
        return scheduler.started();
    }

    void setActive(int count) override { scheduler.setActive(count); }

private:
    static int firstWorkerCount(const ParallelTreeWalk& walk, const std::vector<ParallelTreeWalk::Visitor*>& visitors)
    {
        const int visitorCount = int(visitors.size());
        const std::optional<WalkPool>& pool = walk.walkOptions.pool;
        return pool ? std::min(visitorCount, pool->fewest()) : visitorCount;
    }

    static int mostWorkerCount(const ParallelTreeWalk& walk, const std::vector<ParallelTreeWalk::Visitor*>& visitors)
    {
        const int visitorCount = int(visitors.size());
        const std::optional<WalkPool>& pool = walk.walkOptions.pool;
        return pool ? std::min(visitorCount, pool->largest()) : visitorCount;
    }

    // Only the thread that runs run(), before the watcher starts, and the
    // watcher start workers.
    void startWorker(int worker)
    {
        helpers.emplace_back([this, worker] { work(worker); });
        scheduler.workerStarted(worker);
    }

    void work(int worker)
    {
        threadStates.enrol(worker);
        FolderReader reader(
            owner.walkOptions, heldFolders, stopToken, *visitorList[size_t(worker)],
            [this](const QByteArray& path) { return owner.registerTopLevel(path); },
            [this, worker](std::vector<PendingFolder>& subfolders) { scheduler.push(worker, subfolders); });
        while (std::optional<PendingFolder> folder = scheduler.next(worker)) {
            reader.read(*folder);
            scheduler.finished();
        }
        scheduler.leave();
    }

    ParallelTreeWalk& owner;
    const std::vector<ParallelTreeWalk::Visitor*>& visitorList;
    std::stop_token stopToken;
    const int firstWorkers; // the workers that run from the start
    const int mostWorkers;  // the most that may run: one per visitor at most
    WalkScheduler scheduler;
    HeldFolders heldFolders;
    ThreadStates threadStates;
    // Last, so an exception leaving run() joins the workers before anything they use goes.
    std::vector<std::jthread> helpers;
};

bool ParallelTreeWalk::run(const QList<FilePath>& roots, const std::vector<Visitor*>& visitors, std::stop_token stop)
{
    {
        std::lock_guard lock(topLevelMutex);
        topLevelFolders_.clear();
    }
    if (visitors.empty())
        return !stop.stop_requested();
    ParallelTreeWalkRun walk(*this, visitors, std::move(stop));
    walk.seed(roots);
    return walk.run();
}

int ParallelTreeWalk::registerTopLevel(const QByteArray& path)
{
    std::lock_guard lock(topLevelMutex);
    topLevelFolders_.emplace_back(path);
    return int(topLevelFolders_.size() - 1);
}

int ParallelTreeWalk::defaultThreadCount()
{
    return int(std::max(1u, std::thread::hardware_concurrency()));
}
