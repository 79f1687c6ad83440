/*
 * Measures the categories one after another, while several workers share the walk of one category.
 * A worker counts into a WorkerTally of its own without locking and passes its progress to the
 * category's RunningTotal, which serves the running reports alone. After the walk, walk() merges
 * the tallies into the exact totals and ranked lists, and measure() gathers these into one
 * measurement. A walk that is stopped makes the whole measurement absent, without a partial
 * result.
 */
#include "StorageBreakdownService.h"

#include "platform/HomeFolder.h"
#include "platform/ParallelTreeWalk.h"
#include "platform/ProgressThrottle.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace {

// Larger first, and among equal sizes the smaller path. Because the path breaks ties, the ranking
// does not depend on the order in which workers meet the files.
bool ranksBefore(const MeasuredItem& a, const MeasuredItem& b)
{
    if (a.bytes != b.bytes)
        return a.bytes > b.bytes;
    return a.id_ < b.id_;
}

// The running total of one category, shared by its workers, and the
// throttled reports made from it.
class RunningTotal {
public:
    RunningTotal(const Clock& clock, const StorageBreakdownServiceProtocol::Progress* progress,
                 StorageCategory category)
        : reportProgress(progress), measuredCategory(category),
          throttle(clock, StorageBreakdownService::progressIntervalNanoseconds)
    {
    }

    // Relaxed order is enough: the counter guards no other data, and the final result is summed
    // from the tallies instead.
    void add(qint64 bytes) { byteCount.fetch_add(bytes, std::memory_order_relaxed); }

    // Reports the total when the last report is long enough ago. Reports are
    // made under the lock, so they never overlap and never decrease.
    void maybeReport()
    {
        // The pointer is null for allocatedSize(), and the function behind it may be empty when
        // measure() was given none.
        if (!reportProgress || !*reportProgress)
            return;
        std::lock_guard lock(mutex);
        if (throttle.isDue())
            (*reportProgress)(measuredCategory, byteCount.load(std::memory_order_relaxed), false);
    }

private:
    const StorageBreakdownServiceProtocol::Progress* reportProgress;
    const StorageCategory measuredCategory;
    std::atomic<qint64> byteCount{0};
    std::mutex mutex;
    ProgressThrottle throttle; // asked under the mutex
};

// What one worker learns; merged with the others' after the walk.
class WorkerTally final : public ParallelTreeWalk::Visitor {
public:
    WorkerTally(RunningTotal& total, const std::optional<FilePath>& home) : runningTotal(total), homeFolder(home) {}

    void file(const ParallelTreeWalk::Folder& folder, QByteArrayView name, qint64 bytes) override
    {
        byteCount += bytes;
        if (folder.topLevel >= 0) {
            // Grows on demand, as folder numbers are not known beforehand: number 3 on an empty
            // vector makes four sums, the first three 0.
            if (size_t(folder.topLevel) >= childSums.size())
                childSums.resize(size_t(folder.topLevel) + 1, 0);
            childSums[size_t(folder.topLevel)] += bytes;
        }
        if (bytes < 1)
            return;
        // Strictly smaller only: a file as large as the last one may still enter by its path,
        // which keepLargest() decides.
        if (largestFiles.size() == StorageBreakdownService::largestCapacity && bytes < largestFiles.last().bytes)
            return; // the common case: decided without building the path
        StorageBreakdownService::keepLargest(largestFiles, MeasuredItem{folder.entryPath(name), bytes, false});
    }

    void folderError(const FilePath& path, const PlatformError& error) override
    {
        if (StorageBreakdownService::isProtected(path, error, homeFolder))
            ++protectedFolders;
        else
            ++unreadableFolders;
    }

    void checkpoint(qint64) override
    {
        // Adds just what is new since the last checkpoint: with 700 bytes counted and 500
        // published, 200 go to the shared total. Adding byteCount itself would count earlier bytes
        // again.
        runningTotal.add(byteCount - published);
        published = byteCount;
        runningTotal.maybeReport();
    }

    qint64 bytes() const { return byteCount; }

    std::vector<qint64> childSums; // by ParallelTreeWalk::Folder::topLevel
    QList<MeasuredItem> largestFiles;
    qint64 unreadableFolders = 0;
    qint64 protectedFolders = 0;

private:
    RunningTotal& runningTotal;
    const std::optional<FilePath>& homeFolder;
    qint64 byteCount = 0;
    qint64 published = 0;
};

} // namespace

struct StorageBreakdownService::CategoryWalk {
    WalkResult result;
    StorageCategoryDetail detail;
};

StorageBreakdownService::StorageBreakdownService() : StorageBreakdownService(Options{.home = HomeFolder::path()}) {}

StorageBreakdownService::StorageBreakdownService(Options options) : measureOptions(std::move(options)) {}

const Clock& StorageBreakdownService::clock() const
{
    return measureOptions.clock ? *measureOptions.clock : Clock::system();
}

std::optional<StorageBreakdownMeasurement> StorageBreakdownService::measure(const Progress& progress,
                                                                            std::stop_token stop) const
{
    StorageBreakdownMeasurement measurement;
    // Both optionals are filled up front because the loop dereferences them; a measurement made
    // here thus has them set even when nothing was found.
    measurement.protectedFolders = 0;
    measurement.details.emplace();
    const auto report = [&](StorageCategory category, qint64 bytes, bool done) {
        if (progress)
            progress(category, bytes, done);
    };
    for (StorageCategory category : StorageCategory::allCases()) {
        if (stop.stop_requested())
            return std::nullopt;
        // Announces the category before its walk, so a listener hears of it even if it has no
        // existing folder.
        report(category, 0, false);
        auto walked = walk(existingLocations(category), &progress, category, stop);
        if (!walked)
            return std::nullopt;
        measurement.sizes[category] = walked->result.bytes;
        measurement.details->insert_or_assign(category, std::move(walked->detail));
        measurement.unreadableFolders += walked->result.unreadableFolders;
        *measurement.protectedFolders += walked->result.protectedFolders;
        report(category, walked->result.bytes, true);
    }
    // Taken after the last category, so the date is the end of the measurement.
    measurement.measuredAt = clock().now();
    return measurement;
}

std::optional<StorageBreakdownService::WalkResult> StorageBreakdownService::allocatedSize(const FilePath& root,
                                                                                          std::stop_token stop) const
{
    // Without a progress function nothing is reported, so the category passed here has no effect
    // on the result.
    auto walked = walk({root}, nullptr, StorageCategory::applications, std::move(stop));
    if (!walked)
        return std::nullopt;
    return walked->result;
}

QList<FilePath> StorageBreakdownService::existingLocations(StorageCategory category) const
{
    QList<FilePath> folders =
        measureOptions.locations ? measureOptions.locations(category) : category.locations(measureOptions.home);
    // Drops a folder on any stat failure, not just a missing one, so such a folder is not counted
    // as unreadable. stat follows symbolic links, so a dangling link is dropped too.
    folders.removeIf([](const FilePath& folder) {
        struct stat facts {};
        return ::stat(folder.c_str(), &facts) != 0;
    });
    return folders;
}

std::optional<StorageBreakdownService::CategoryWalk> StorageBreakdownService::walk(const QList<FilePath>& roots,
                                                                                   const Progress* progress,
                                                                                   StorageCategory category,
                                                                                   std::stop_token stop) const
{
    RunningTotal total(clock(), progress, category);
    const std::optional<WalkPool> pool =
        measureOptions.threadCount > 0 ? std::nullopt : std::optional(WalkPool::forRoots(roots));
    // With a pool, there must be a visitor for the largest number of workers it may grow to, not
    // just for those that start.
    const int workers = pool ? pool->largest() : measureOptions.threadCount;
    std::vector<std::unique_ptr<WorkerTally>> tallies;
    std::vector<ParallelTreeWalk::Visitor*> visitors;
    for (int i = 0; i < workers; ++i) {
        // Allocated one by one so that the raw pointers in visitors stay valid while the vector
        // grows. The tallies refer to total, which is declared earlier and so outlives them.
        tallies.push_back(std::make_unique<WorkerTally>(total, measureOptions.home));
        visitors.push_back(tallies.back().get());
    }
    ParallelTreeWalk walker(
        ParallelTreeWalk::Options{.checkInterval = checkInterval, .openFault = measureOptions.openFault, .pool = pool});
    if (!walker.run(roots, visitors, std::move(stop)))
        return std::nullopt;

    CategoryWalk walked;
    std::vector<qint64> childSums(walker.topLevelFolders().size(), 0);
    for (const auto& tally : tallies) {
        walked.result.bytes += tally->bytes();
        walked.result.unreadableFolders += tally->unreadableFolders;
        walked.result.protectedFolders += tally->protectedFolders;
        // Merging the short lists loses nothing: a file among the largest overall is also among
        // the largest of the worker that met it.
        for (const MeasuredItem& file : tally->largestFiles)
            keepLargest(walked.detail.largestFiles, file);
        for (size_t child = 0; child < tally->childSums.size(); ++child)
            childSums[child] += tally->childSums[child];
    }
    // Ranked only after the sums are complete, since files of one folder may be spread over
    // workers: shares of 6 and 5 bytes make 11, which can outrank a folder of 10 that either share
    // alone would not.
    for (size_t child = 0; child < childSums.size(); ++child)
        keepLargest(walked.detail.largestChildren,
                    MeasuredItem{walker.topLevelFolders()[child], childSums[child], true});
    return walked;
}

bool StorageBreakdownService::isProtected(const FilePath& path, const PlatformError& error,
                                          const std::optional<FilePath>& home)
{
    if (home) {
        // The trailing slash keeps out the Library folder itself and siblings whose names merely
        // begin with Library; for those the error code decides.
        const QByteArray libraryPrefix = home->appending("Library").standardized().native() + '/';
        if (path.standardized().native().startsWith(libraryPrefix))
            return true;
    }
    if (error.isPosix())
        return error.isPosix(EPERM);
    if (error.isCocoa())
        return error.underlying && error.underlying->isPosix(EPERM);
    return false;
}

void StorageBreakdownService::keepLargest(QList<MeasuredItem>& list, MeasuredItem item)
{
    if (item.bytes < 1)
        return;
    // Expects the list to be ranked by ranksBefore() already. In a full list whose last item has 5
    // bytes, a new item of 5 bytes enters only if its path sorts earlier.
    if (list.size() >= largestCapacity && !ranksBefore(item, list.last()))
        return;
    const auto place = std::upper_bound(list.begin(), list.end(), item, ranksBefore);
    list.insert(place, std::move(item));
    while (list.size() > largestCapacity)
        list.removeLast();
}
