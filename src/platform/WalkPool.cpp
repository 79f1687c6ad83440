/*
 * Works out how many threads a walk should run from the cores, the kind of disk and the workers
 * waiting on it. The static threads() holds the rule; Sizer applies it over time, storing each
 * look's wish in a ring and running the largest one, so the size grows at once and shrinks only
 * when the high wishes have been overwritten.
 */
#include "WalkPool.h"

#include "BlockDevice.h"

#include <algorithm>
#include <thread>

int WalkPool::threads(int coreCount, bool rotationalDisk, int blockedWorkers)
{
    const int fewestThreads = std::max(1, coreCount);
    if (rotationalDisk)
        return fewestThreads;
    // With more cores than `mostThreads` the bound rises to the core count, which also keeps the
    // clamp's limits in order.
    const int bound = std::max(fewestThreads, mostThreads);
    return std::clamp(fewestThreads + std::max(0, blockedWorkers), fewestThreads, bound);
}

int WalkPool::largest() const
{
    return threads(mostThreads); // enough waiting to reach the bound, whatever the cores
}

WalkPool WalkPool::forRoots(const QList<FilePath>& roots)
{
    WalkPool pool;
    pool.cores = int(std::max(1u, std::thread::hardware_concurrency()));
    // A disk whose kind cannot be determined counts as not rotational.
    pool.rotational = std::any_of(roots.begin(), roots.end(),
                                  [](const FilePath& root) { return BlockDevice::isRotational(root).value_or(false); });
    return pool;
}

WalkPool::Sizer::Sizer(const WalkPool& pool, int cap, int calmLooks)
    : poolCores(pool.cores), poolRotational(pool.rotational), ceiling(std::max(1, cap)),
      recent(size_t(std::max(1, calmLooks))), size_(std::min(ceiling, pool.fewest()))
{
    std::fill(recent.begin(), recent.end(), size_);
}

int WalkPool::Sizer::look(int waitingWorkers)
{
    // The workers added for earlier waits are still standing in while the
    // disk keeps workers waiting: those seen waiting now come on top.
    const int added = waitingWorkers > 0 ? size_ - threads(poolCores, poolRotational, 0) + waitingWorkers : 0;
    // On 8 cores at size 8, 3 waiting give 8 - 8 + 3 = 3 added, so 11; 2 waiting at the next look
    // give 11 - 8 + 2 = 5, so 13.
    recent[next] = std::min(ceiling, threads(poolCores, poolRotational, added));
    next = (next + 1) % recent.size();
    size_ = *std::max_element(recent.begin(), recent.end());
    return size_;
}

void WalkPool::Sizer::limit(int most)
{
    ceiling = std::max(1, most);
    // Stored wishes are cut as well, or the next look's maximum would bring back a size above the
    // new ceiling.
    for (int& wish : recent)
        wish = std::min(wish, ceiling);
    size_ = std::min(size_, ceiling);
}
