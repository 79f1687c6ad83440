#pragma once

#include "measurement/LargeFilesServiceProtocol.h"
#include "platform/Clock.h"
#include "platform/FileFacts.h"
#include "platform/FilePath.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

// Finds every regular file of at least a minimum size below a fixed list of
// folders, with its size, modification date and kind, and counts the folders
// it could not read. Read-only: it lists folders and reads file facts,
// nothing else. Hidden entries and package contents are not visited,
// symbolic links are not followed, and a walk stays on the file system of
// its folder. The folders of the list are walked by several workers at once
// (ParallelTreeWalk), so reports about them may interleave; with one worker
// they come folder after folder. The result does not depend on the number
// of workers: largest first, equal sizes by path.
class LargeFilesService : public LargeFilesServiceProtocol {
public:
    // 100 MB, decimal.
    static constexpr qint64 defaultMinimumBytes = 100'000'000;
    // The shortest time between two reports of one folder's finds; the
    // first find of each folder is reported at once.
    static constexpr qint64 reportIntervalNanoseconds = 200'000'000;

    struct Options {
        // Workers, all running from the start; 0: one per core, and more
        // while they wait for the disk (WalkPool::forRoots).
        int threadCount = 0;
        // Report throttling and the scan's date; the system clocks when unset.
        const Clock* clock = nullptr;
        // For tests: the errno with which opening a folder fails, or 0.
        std::function<int(const FilePath& folder)> openFault;
        // For tests: changes the facts read for a regular file before its
        // size is judged. Called on the workers' threads.
        std::function<void(const FilePath& file, FileFacts& facts)> factsEdit;
    };

    // Without `locations`, the six default folders of the current user's home.
    LargeFilesService(std::optional<QList<FilePath>> locations, qint64 minimumBytes);
    LargeFilesService(std::optional<QList<FilePath>> locations, qint64 minimumBytes, Options options);

    const QList<FilePath>& locations() const { return locations_; }
    qint64 minimumBytes() const { return minimumBytes_; }

    std::optional<LargeFilesResult> scan(const Progress& progress, std::stop_token stop) const override;

    // The user's downloads, desktop, documents, videos, pictures and music
    // folders of `home` (StandardFolders), in that order, leaving out one
    // that is home itself or lies outside it; none without a home folder.
    static QList<FilePath> defaultLocations(const std::optional<FilePath>& home);

private:
    const Clock& clock() const;

    QList<FilePath> locations_;
    qint64 minimumBytes_;
    Options scanOptions;
};
