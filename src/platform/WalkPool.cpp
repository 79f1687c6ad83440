#include "WalkPool.h"

#include "BlockDevice.h"

#include <algorithm>
#include <thread>

int WalkPool::threads(int coreCount, bool rotationalDisk, int blockedWorkers)
{
    const int fewestThreads = std::max(1, coreCount);
    if (rotationalDisk)
        return fewestThreads;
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
    pool.rotational = std::any_of(roots.begin(), roots.end(), [](const FilePath& root) {
        return BlockDevice::isRotational(root).value_or(false);
    });
    return pool;
}

WalkPool::Sizer::Sizer(const WalkPool& pool, int cap, int calmLooks)
    : m_cores(pool.cores), m_rotational(pool.rotational), m_cap(std::max(1, cap)), m_recent(size_t(std::max(1, calmLooks))),
      m_size(std::min(m_cap, pool.fewest()))
{
    std::fill(m_recent.begin(), m_recent.end(), m_size);
}

int WalkPool::Sizer::look(int waitingWorkers)
{
    // The workers added for earlier waits are still standing in while the
    // disk keeps workers waiting: those seen waiting now come on top.
    const int added = waitingWorkers > 0 ? m_size - threads(m_cores, m_rotational, 0) + waitingWorkers : 0;
    m_recent[m_next] = std::min(m_cap, threads(m_cores, m_rotational, added));
    m_next = (m_next + 1) % m_recent.size();
    m_size = *std::max_element(m_recent.begin(), m_recent.end());
    return m_size;
}

void WalkPool::Sizer::limit(int most)
{
    m_cap = std::max(1, most);
    for (int& wish : m_recent)
        wish = std::min(wish, m_cap);
    m_size = std::min(m_size, m_cap);
}
