#pragma once

#include "platform/FileFacts.h"
#include "platform/FilePath.h"
#include "platform/PlatformError.h"
#include "platform/WalkPool.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

// Sums folder trees fast: several workers read folders at once. Each folder
// is read as the walk rules say (WalkRules: opened relative to its parent's
// descriptor, never through a link, never on another file system than its
// root, and passed over quietly when gone since it was listed); entries are
// listed with getdents64 and typed by the directory entry, so only regular
// files are stat'ed. Symbolic links are neither followed nor reported. A
// root that is a symbolic link to a folder is followed. Hidden entries and
// package contents are walked like anything else unless the options say
// otherwise.
//
// Memory stays flat: the walk keeps only the folders waiting to be read,
// never the tree. What it learns goes to one Visitor per worker, called on
// that worker's thread only, so visitors need no locks; the caller merges
// them after run().
//
// With a WalkPool in the options, the number of workers follows the disk:
// while workers wait in the kernel for it (the entries are not in the
// cache), more of them run, so the disk always has reads to work on; when
// the waiting stops the extra workers rest again. Workers are threads
// started by the walk, so they keep the calling thread's priority.
//
// A run is made of parts that each do one job: a WalkScheduler hands the
// folders to the workers, a FolderReader per worker reads them, and a
// PoolWatcher, reading the workers' ThreadStates, sizes the pool.
class ParallelTreeWalk {
public:
    // The folder whose entries are being handed to a visitor.
    struct Folder {
        const QByteArray& path; // root path (as given) followed by the relative path
        int root;               // index into the roots given to run()
        int topLevel;           // index into topLevelFolders(); -1 for a root itself

        // The path of the entry `name` of this folder.
        FilePath entryPath(QByteArrayView name) const
        {
            QByteArray joined;
            joined.reserve(path.size() + name.size() + 1);
            joined.append(path);
            if (!joined.endsWith('/'))
                joined.append('/');
            joined.append(name);
            return FilePath(std::move(joined));
        }
    };

    class Visitor {
    public:
        virtual ~Visitor() = default;
        // A regular file of `folder` and its allocated size (blocks × 512).
        virtual void file(const Folder& folder, QByteArrayView name, qint64 allocatedBytes) = 0;
        // A regular file of `folder` whose size passes Options::factsMinimumBytes,
        // with what its stat gave: the type, sizes, modification and
        // status-change dates (the walk asks for no birth time, so createdAt
        // is never set). Called after file().
        virtual void fileFacts(const Folder& folder, QByteArrayView name, const FileFacts& facts)
        {
            (void)folder, (void)name, (void)facts;
        }
        // A root of run() is about to be opened by this worker.
        virtual void rootStarted(int root) { (void)root; }
        // A folder that could not be opened or listed.
        virtual void folderError(const FilePath& path, const PlatformError& error) = 0;
        // Called after every `checkInterval` entries this worker has listed
        // (`items` is the worker's count so far). The place to publish
        // progress; a stop requested here is seen before the next entry.
        virtual void checkpoint(qint64 items) { (void)items; }
    };

    struct Options {
        int checkInterval = 500;
        // Folder descriptors kept open for subfolders waiting to be opened
        // relative to them; past it they are opened by their whole path.
        // 0: half of what the process may still open, at most 4096.
        int maxHeldFolders = 0;
        // Entries whose name starts with "." are neither reported nor entered.
        bool skipsHiddenNames = false;
        // Folders with a package name (FileFacts::isPackageDirectoryName) are
        // not entered.
        bool skipsPackageFolders = false;
        // When set, a regular file whose size is at least this is also
        // handed to Visitor::fileFacts. The size is the allocated one, else
        // the logical one.
        std::optional<qint64> factsMinimumBytes;
        // For tests: the errno with which opening `path` fails, or 0.
        std::function<int(const FilePath& path)> openFault;
        // For tests: changes the facts read for the regular file at `path`
        // before the size test. Called on the workers' threads.
        std::function<void(const FilePath& path, FileFacts& facts)> factsEdit;
        // How many of the visitors' workers run. Unset: one per visitor, all
        // from the start. Set: pool->fewest() to begin with; then, every
        // `poolTick`, pool->threads(workers waiting on the disk), never
        // more than the visitors; a smaller size waits until it has held
        // for `poolCalm`, so a pause between reads does not shrink it.
        std::optional<WalkPool> pool;
        std::chrono::milliseconds poolTick{2};
        std::chrono::milliseconds poolCalm{50};
        // For tests: whether worker `worker` (an index into the visitors)
        // waits in the kernel for the disk. Unset: its thread is in
        // uninterruptible sleep ("D" in /proc). Called on a thread of the
        // walk's own, for running workers only.
        std::function<bool(int worker)> waitsOnDisk;
    };

    ParallelTreeWalk() = default;
    explicit ParallelTreeWalk(Options options) : walkOptions(std::move(options)) {}

    // Up to one worker per visitor (see Options::pool), the calling thread
    // being the first. Returns false when `stop` was requested before the
    // walk ended; the stop is looked at before every entry, and resting
    // workers see it at once. Roots are started in the order given, and one
    // worker walks them one after the other.
    bool run(const QList<FilePath>& roots, const std::vector<Visitor*>& visitors, std::stop_token stop = {});

    // The folders directly below the roots that the last run() entered,
    // indexed by Folder::topLevel.
    const std::vector<FilePath>& topLevelFolders() const { return topLevelFolders_; }

    // One worker per hardware thread.
    static int defaultThreadCount();

private:
    friend class ParallelTreeWalkRun;
    int registerTopLevel(const QByteArray& path);

    Options walkOptions;
    std::mutex topLevelMutex;
    std::vector<FilePath> topLevelFolders_;
};
