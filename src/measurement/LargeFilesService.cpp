#include "LargeFilesService.h"

#include "platform/HomeFolder.h"

#include <algorithm>
#include <unistd.h>

namespace {

qint64 totalBytes(const QList<LargeFile>& files)
{
    qint64 total = 0;
    for (const LargeFile& file : files)
        total += file.sizeBytes;
    return total;
}

} // namespace

LargeFilesService::LargeFilesService(std::optional<QList<FilePath>> locations, qint64 minimumBytes)
    : LargeFilesService(std::move(locations), minimumBytes, Sources())
{
}

LargeFilesService::LargeFilesService(std::optional<QList<FilePath>> locations, qint64 minimumBytes, Sources sources)
    : m_locations(locations ? std::move(*locations) : defaultLocations(HomeFolder::path())),
      m_minimumBytes(minimumBytes),
      m_sources(std::move(sources))
{
    if (!m_sources.walker)
        m_sources.walker = DirectoryWalker::system();
    if (!m_sources.facts)
        m_sources.facts = FileFactsSource::system();
}

QList<FilePath> LargeFilesService::defaultLocations(const std::optional<FilePath>& home)
{
    if (!home)
        return {};
    QList<FilePath> locations;
    for (const char* name : {"Downloads", "Desktop", "Documents", "Movies", "Pictures", "Music"})
        locations.append(home->appending(name));
    return locations;
}

const Clock& LargeFilesService::clock() const
{
    return m_sources.clock ? *m_sources.clock : Clock::system();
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
    // Equal sizes keep the order found: folder order, then walk order.
    std::stable_sort(files.begin(), files.end(),
                     [](const LargeFile& a, const LargeFile& b) { return a.sizeBytes > b.sizeBytes; });
    const QDateTime scannedAt = clock().now();
    const double duration = double(clock().uptimeNanoseconds() - started) / 1e9;
    return LargeFilesResult{std::move(files), unreadable, scannedAt, duration};
}

std::optional<LargeFilesService::LocationScan> LargeFilesService::scanLocation(const FilePath& folder,
                                                                               const FindCallback& onFind,
                                                                               std::stop_token stop) const
{
    LocationScan scan;
    qint64 entries = 0;
    bool stopped = false;
    std::optional<qint64> lastReport;
    const DirectoryWalker::Options options{.skipsHiddenFiles = true, .skipsPackageDescendants = true};
    const auto visit = [&](const DirectoryEntry& entry) {
        if (++entries % stopCheckInterval == 0 && stop.stop_requested()) {
            stopped = true;
            return DirectoryWalker::Step::stop;
        }
        // Only regular files are read; folders, links and the rest cost no call.
        if (entry.kind != DirectoryEntry::Kind::regularFile)
            return DirectoryWalker::Step::proceed;
        const std::optional<FileFacts> facts = m_sources.facts->facts(entry);
        if (!facts || !facts->isRegularFile || facts->isSymbolicLink)
            return DirectoryWalker::Step::proceed;
        const qint64 size = facts->allocatedSize.value_or(facts->logicalSize);
        if (size < m_minimumBytes)
            return DirectoryWalker::Step::proceed;
        scan.files.append(LargeFile(entry.path, std::nullopt, size, facts->modifiedAt, LargeFileKind::classify(entry.path)));
        const qint64 now = clock().uptimeNanoseconds();
        if (!lastReport || now - *lastReport >= reportIntervalNanoseconds) {
            onFind(scan.files);
            lastReport = now;
        }
        return DirectoryWalker::Step::proceed;
    };
    const auto onError = [&](const FilePath&, const PlatformError&) {
        ++scan.unreadableFolders;
        return true;
    };
    m_sources.walker->walk(folder, options, visit, onError);
    if (stopped)
        return std::nullopt;
    return scan;
}
