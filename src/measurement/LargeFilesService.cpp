#include "LargeFilesService.h"

#include "platform/HomeFolder.h"
#include "platform/ParallelTreeWalk.h"
#include "platform/StandardFolders.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

qint64 totalBytes(const QList<LargeFile>& files)
{
    qint64 total = 0;
    for (const LargeFile& file : files)
        total += file.sizeBytes;
    return total;
}

// Largest first; equal sizes by path, so the order does not depend on which
// worker found a file first.
bool ranksBefore(const LargeFile& a, const LargeFile& b)
{
    if (a.sizeBytes != b.sizeBytes)
        return a.sizeBytes > b.sizeBytes;
    return a.url < b.url;
}

// The files one folder's workers found, and the throttled reports made from
// them. Finds are rare (every file is large), so they share one list; a
// report is made under its lock, so reports never overlap and never go back.
class FolderFinds {
public:
    FolderFinds(const Clock& clock, const LargeFilesService::FindCallback& onFind) : m_clock(clock), m_onFind(onFind) {}

    void add(LargeFile file)
    {
        std::lock_guard lock(m_mutex);
        m_files.append(std::move(file));
        const qint64 now = m_clock.uptimeNanoseconds();
        if (m_lastReport && now - *m_lastReport < LargeFilesService::reportIntervalNanoseconds)
            return;
        if (m_onFind)
            m_onFind(m_files);
        m_lastReport = now;
    }

    QList<LargeFile> take()
    {
        std::lock_guard lock(m_mutex);
        return std::move(m_files);
    }

private:
    const Clock& m_clock;
    const LargeFilesService::FindCallback& m_onFind;
    std::mutex m_mutex;
    QList<LargeFile> m_files;
    std::optional<qint64> m_lastReport; // none: the next find is reported at once
};

// One worker of a folder's walk.
class FolderWorker final : public ParallelTreeWalk::Visitor {
public:
    explicit FolderWorker(FolderFinds& finds) : m_finds(finds) {}

    void file(const ParallelTreeWalk::Folder&, QByteArrayView, qint64) override {}

    void fileFacts(const ParallelTreeWalk::Folder& folder, QByteArrayView name, const FileFacts& facts) override
    {
        FilePath path = folder.entryPath(name);
        const LargeFileKind kind = LargeFileKind::classify(path);
        m_finds.add(LargeFile(std::move(path), std::nullopt, facts.allocatedSize.value_or(facts.logicalSize),
                              facts.modifiedAt, kind));
    }

    void folderError(const FilePath&, const PlatformError&) override { ++unreadableFolders; }

    qsizetype unreadableFolders = 0;

private:
    FolderFinds& m_finds;
};

} // namespace

LargeFilesService::LargeFilesService(std::optional<QList<FilePath>> locations, qint64 minimumBytes)
    : LargeFilesService(std::move(locations), minimumBytes, Options())
{
}

LargeFilesService::LargeFilesService(std::optional<QList<FilePath>> locations, qint64 minimumBytes, Options options)
    : m_locations(locations ? std::move(*locations) : defaultLocations(HomeFolder::path())),
      m_minimumBytes(minimumBytes),
      m_options(std::move(options))
{
}

QList<FilePath> LargeFilesService::defaultLocations(const std::optional<FilePath>& home)
{
    if (!home)
        return {};
    QList<FilePath> locations;
    using Kind = StandardFolders::Kind;
    for (const Kind kind : {Kind::downloads, Kind::desktop, Kind::documents, Kind::movies, Kind::pictures, Kind::music}) {
        if (const std::optional<FilePath> folder = StandardFolders::folder(kind, *home))
            locations.append(*folder);
    }
    return locations;
}

const Clock& LargeFilesService::clock() const
{
    return m_options.clock ? *m_options.clock : Clock::system();
}

std::optional<LargeFilesResult> LargeFilesService::scan(const Progress& progress, std::stop_token stop) const
{
    const qint64 started = clock().uptimeNanoseconds();
    QList<LargeFile> files;
    qsizetype unreadable = 0;
    for (const FilePath& folder : m_locations) {
        if (stop.stop_requested())
            return std::nullopt;
        // A folder that does not exist (or a link to nothing) is passed over
        // without a report.
        if (::access(folder.c_str(), F_OK) != 0)
            continue;
        const qsizetype earlierCount = files.size();
        const qint64 earlierBytes = totalBytes(files);
        progress(LargeFilesProgress{folder, earlierCount, earlierBytes});
        const auto onFind = [&](const QList<LargeFile>& found) {
            progress(LargeFilesProgress{folder, earlierCount + found.size(), earlierBytes + totalBytes(found)});
        };
        std::optional<LocationScan> location = scanLocation(folder, onFind, stop);
        if (!location)
            return std::nullopt;
        files.append(std::move(location->files));
        unreadable += location->unreadableFolders;
    }
    std::sort(files.begin(), files.end(), ranksBefore);
    const QDateTime scannedAt = clock().now();
    const double duration = double(clock().uptimeNanoseconds() - started) / 1e9;
    return LargeFilesResult{std::move(files), unreadable, scannedAt, duration};
}

std::optional<LargeFilesService::LocationScan> LargeFilesService::scanLocation(const FilePath& folder,
                                                                               const FindCallback& onFind,
                                                                               std::stop_token stop) const
{
    // Something other than a folder holds no files and is not unreadable.
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0 && !S_ISDIR(status.st_mode))
        return stop.stop_requested() ? std::nullopt : std::optional<LocationScan>(LocationScan());
    FolderFinds finds(clock(), onFind);
    const int workers = m_options.threadCount > 0 ? m_options.threadCount : ParallelTreeWalk::defaultThreadCount();
    std::vector<std::unique_ptr<FolderWorker>> tallies;
    std::vector<ParallelTreeWalk::Visitor*> visitors;
    for (int i = 0; i < workers; ++i) {
        tallies.push_back(std::make_unique<FolderWorker>(finds));
        visitors.push_back(tallies.back().get());
    }
    ParallelTreeWalk walker(ParallelTreeWalk::Options{
        .skipsHiddenNames = true,
        .skipsPackageFolders = true,
        .factsMinimumBytes = m_minimumBytes,
        .openFault = m_options.openFault,
        .factsEdit = m_options.factsEdit,
    });
    if (!walker.run({folder}, visitors, std::move(stop)))
        return std::nullopt;
    LocationScan scan;
    scan.files = finds.take();
    for (const auto& tally : tallies)
        scan.unreadableFolders += tally->unreadableFolders;
    return scan;
}
