#include "LargeFilesService.h"

#include "platform/HomeFolder.h"
#include "platform/ParallelTreeWalk.h"
#include "platform/ProgressThrottle.h"
#include "platform/StandardFolders.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Largest first; equal sizes by path, so the order does not depend on which
// worker found a file first.
bool ranksBefore(const LargeFile& a, const LargeFile& b)
{
    if (a.sizeBytes != b.sizeBytes)
        return a.sizeBytes > b.sizeBytes;
    return a.id_ < b.id_;
}

// What the workers found, and the throttled reports made from it. Finds are
// rare (every file is large), so the workers share one list; a report is
// made under its lock, so reports never overlap and never go back.
class ScanTally {
public:
    ScanTally(const Clock& clock, const LargeFilesServiceProtocol::Progress& progress, const QList<FilePath>& folders)
        : reportProgress(progress), roots(folders)
    {
        throttles.reserve(size_t(folders.size()));
        for (qsizetype i = 0; i < folders.size(); ++i)
            throttles.emplace_back(clock, LargeFilesService::reportIntervalNanoseconds);
    }

    // The walk of folder `root` of the list begins. Starts are reported in
    // the order of the list: workers that begin several folders at once
    // report the earlier ones first, whoever comes first.
    void started(int root)
    {
        std::lock_guard lock(mutex);
        while (startsReported <= root)
            report(startsReported++);
    }

    // A file found below folder `root` of the list; reported when it is the
    // folder's first find or the folder's last report is old enough.
    void add(int root, LargeFile file)
    {
        std::lock_guard lock(mutex);
        bytes += file.sizeBytes;
        found.append(std::move(file));
        if (throttles[size_t(root)].isDue())
            report(root);
    }

    QList<LargeFile> take()
    {
        std::lock_guard lock(mutex);
        return std::move(found);
    }

private:
    void report(int root)
    {
        if (reportProgress)
            reportProgress(LargeFilesProgress{roots[root], found.size(), bytes});
    }

    const LargeFilesServiceProtocol::Progress& reportProgress;
    const QList<FilePath>& roots;
    std::mutex mutex;
    QList<LargeFile> found;
    qint64 bytes = 0;
    int startsReported = 0;
    std::vector<ProgressThrottle> throttles; // by folder: a folder's first find is reported at once
};

// One worker of the walk.
class ScanWorker final : public ParallelTreeWalk::Visitor {
public:
    explicit ScanWorker(ScanTally& tally) : sharedTally(tally) {}

    void rootStarted(int root) override { sharedTally.started(root); }

    void file(const ParallelTreeWalk::Folder&, QByteArrayView, qint64) override {}

    void fileFacts(const ParallelTreeWalk::Folder& folder, QByteArrayView name, const FileFacts& facts) override
    {
        FilePath path = folder.entryPath(name);
        const LargeFileKind kind = LargeFileKind::classify(path);
        sharedTally.add(folder.root,
                        LargeFile(std::move(path), std::nullopt, facts.allocatedSize.value_or(facts.logicalSize),
                                  facts.modifiedAt, kind));
    }

    void folderError(const FilePath&, const PlatformError&) override { ++unreadableFolders; }

    qsizetype unreadableFolders = 0;

private:
    ScanTally& sharedTally;
};

// The folders of `locations` that are there: a missing one, or something
// other than a folder, holds nothing to find and is not unreadable.
QList<FilePath> existingFolders(const QList<FilePath>& locations)
{
    QList<FilePath> folders;
    for (const FilePath& location : locations) {
        struct stat status {};
        if (::access(location.c_str(), F_OK) != 0)
            continue;
        if (::stat(location.c_str(), &status) == 0 && !S_ISDIR(status.st_mode))
            continue;
        folders.append(location);
    }
    return folders;
}

} // namespace

LargeFilesService::LargeFilesService(std::optional<QList<FilePath>> locations, qint64 minimumBytes)
    : LargeFilesService(std::move(locations), minimumBytes, Options())
{
}

LargeFilesService::LargeFilesService(std::optional<QList<FilePath>> locations, qint64 minimumBytes, Options options)
    : locations_(locations ? std::move(*locations) : defaultLocations(HomeFolder::path())), minimumBytes_(minimumBytes),
      scanOptions(std::move(options))
{
}

QList<FilePath> LargeFilesService::defaultLocations(const std::optional<FilePath>& home)
{
    if (!home)
        return {};
    using Kind = StandardFolders::Kind;
    return StandardFolders::folders(
        {Kind::downloads, Kind::desktop, Kind::documents, Kind::movies, Kind::pictures, Kind::music}, *home);
}

const Clock& LargeFilesService::clock() const
{
    return scanOptions.clock ? *scanOptions.clock : Clock::system();
}

std::optional<LargeFilesResult> LargeFilesService::scan(const Progress& progress, std::stop_token stop) const
{
    const qint64 started = clock().uptimeNanoseconds();
    const QList<FilePath> folders = existingFolders(locations_);
    ScanTally tally(clock(), progress, folders);
    const std::optional<WalkPool> pool =
        scanOptions.threadCount > 0 ? std::nullopt : std::optional(WalkPool::forRoots(folders));
    const int workers = pool ? pool->largest() : scanOptions.threadCount;
    std::vector<std::unique_ptr<ScanWorker>> scanners;
    std::vector<ParallelTreeWalk::Visitor*> visitors;
    for (int i = 0; i < workers; ++i) {
        scanners.push_back(std::make_unique<ScanWorker>(tally));
        visitors.push_back(scanners.back().get());
    }
    ParallelTreeWalk walker(ParallelTreeWalk::Options{
        .skipsHiddenNames = true,
        .skipsPackageFolders = true,
        .factsMinimumBytes = minimumBytes_,
        .openFault = scanOptions.openFault,
        .factsEdit = scanOptions.factsEdit,
        .pool = pool,
    });
    if (stop.stop_requested() || !walker.run(folders, visitors, std::move(stop)))
        return std::nullopt;
    QList<LargeFile> files = tally.take();
    qsizetype unreadable = 0;
    for (const auto& scanner : scanners)
        unreadable += scanner->unreadableFolders;
    std::sort(files.begin(), files.end(), ranksBefore);
    const QDateTime scannedAt = clock().now();
    const double duration = double(clock().uptimeNanoseconds() - started) / 1e9;
    return LargeFilesResult{std::move(files), unreadable, scannedAt, duration};
}
