#pragma once

#include "HeldFolders.h"
#include "ParallelTreeWalk.h"
#include "PendingFolder.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <stop_token>
#include <sys/stat.h>
#include <vector>

// Reads the folders of a parallel walk for one worker: opens each as the
// walk rules say (WalkRules), lists it with getdents64, hands its regular
// files to the worker's visitor and its subfolders on as pending folders.
// Only regular files (and entries the listing gives no type) are stat'ed,
// for their sizes and dates but not their birth time.
// The folder's descriptor is held open for its subfolders while the budget
// of held folders allows. One reader per worker, used on that worker's
// thread only.
class FolderReader {
public:
    // Where the subfolders of a folder go once it is listed (emptied after).
    using HandOver = std::function<void(std::vector<PendingFolder>& subfolders)>;
    // Gives a folder directly below a root its index (ParallelTreeWalk::Folder::topLevel).
    using TopLevelIndex = std::function<int(const QByteArray& path)>;

    FolderReader(const ParallelTreeWalk::Options& options, HeldFolders& held, std::stop_token stop,
                 ParallelTreeWalk::Visitor& visitor, TopLevelIndex topLevelIndex, HandOver handOver);

    // Reads `folder`, releasing its parent. A folder that cannot be opened
    // or listed goes to the visitor's folderError(), unless it is a subfolder
    // gone since it was listed or on another file system. When a stop is
    // requested partway, nothing is handed over.
    void read(PendingFolder& folder);

private:
    int open(PendingFolder& folder);
    void offerFacts(const ParallelTreeWalk::Folder& folder, const char* name, const struct statx& status,
                    qint64 allocated);
    PendingFolder subfolder(const PendingFolder& folder, const char* name, HeldFolder* shared);

    const ParallelTreeWalk::Options& walkOptions;
    HeldFolders& heldFolders;
    std::stop_token stopToken;
    ParallelTreeWalk::Visitor& walkVisitor;
    TopLevelIndex indexTopLevel;
    HandOver handOverSubfolders;
    std::unique_ptr<char[]> buffer;
    std::vector<PendingFolder> found;
    qint64 listedItems = 0; // entries listed so far, those passed over by name left out
};
