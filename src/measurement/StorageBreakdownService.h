#pragma once

#include "measurement/StorageBreakdownServiceProtocol.h"
#include "platform/Clock.h"
#include "platform/FilePath.h"
#include "platform/PlatformError.h"

#include <QList>
#include <functional>
#include <optional>

// Sums the allocated size of every regular file below each category's
// folders, keeps each category's ten largest files and ten largest folders
// directly below its folders, and counts the folders it could not read
// (protected by the system, or otherwise unreadable). Read-only. The folders
// of a category are walked together, in parallel (ParallelTreeWalk); the
// results do not depend on the number of workers.
class StorageBreakdownService : public StorageBreakdownServiceProtocol {
public:
    // What one walk found.
    struct WalkResult {
        qint64 bytes = 0;
        qint64 unreadableFolders = 0;
        qint64 protectedFolders = 0;
    };

    struct Options {
        // The user's home folder: the base of the categories' folders and of
        // the rule that every error below ~/Library/ counts as protected.
        std::optional<FilePath> home;
        // The folders of a category; when unset, category.locations(home).
        std::function<QList<FilePath>(StorageCategory)> locations;
        // Workers per walk, all running from the start; 0: one per core,
        // and more while they wait for the disk (WalkPool::forRoots).
        int threadCount = 0;
        // Progress throttling and the measurement's date; the system clocks when unset.
        const Clock* clock = nullptr;
        // For tests: the errno with which opening a folder fails, or 0.
        std::function<int(const FilePath& folder)> openFault;
    };

    static constexpr int largestCapacity = StorageCategoryDetail::maximumItems;
    // The shortest time between two running reports of one category.
    static constexpr qint64 progressIntervalNanoseconds = 250'000'000;
    // Entries a worker lists between two looks at the clock.
    static constexpr int checkInterval = 500;

    // The current user's home folder, the pool that follows the disk.
    StorageBreakdownService();
    explicit StorageBreakdownService(Options options);

    std::optional<StorageBreakdownMeasurement> measure(const Progress& progress, std::stop_token stop) const override;

    // The allocated bytes of every regular file below `root`, with the
    // folder errors met; absent when stopped. Sizes application bundles too.
    std::optional<WalkResult> allocatedSize(const FilePath& root, std::stop_token stop = {}) const;

    // Whether a folder error means the system protects the folder: anything
    // below ~/Library/, else "operation not permitted" (EPERM), directly or
    // as the underlying error of a Cocoa-style error.
    static bool isProtected(const FilePath& path, const PlatformError& error, const std::optional<FilePath>& home);

    // Offers `item` to a list of at most ten, ranked by bytes descending and
    // then path ascending. It enters only when it has at least 1 byte and
    // the list has room or it ranks strictly before the list's last item.
    static void keepLargest(QList<MeasuredItem>& list, MeasuredItem item);

private:
    struct CategoryWalk;
    std::optional<CategoryWalk> walk(const QList<FilePath>& roots, const Progress* progress, StorageCategory category,
                                     std::stop_token stop) const;
    QList<FilePath> existingLocations(StorageCategory category) const;
    const Clock& clock() const;

    Options measureOptions;
};
