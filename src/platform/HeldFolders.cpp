/*
 * Counts the descriptors kept open across threads; the user count in each HeldFolder decides when
 * its descriptor is closed and its place in the budget given back.
 */
#include "HeldFolders.h"

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

HeldFolders::HeldFolders(int budget) : budgetCount(budget > 0 ? budget : defaultBudget()) {}

HeldFolder* HeldFolders::hold(int descriptor)
{
    if (heldCount.load() >= budgetCount)
        return nullptr;
    heldCount.fetch_add(1);
    return new HeldFolder(descriptor);
}

void HeldFolders::release(HeldFolder* folder)
{
    if (folder && folder->users.fetch_sub(1) == 1) {
        ::close(folder->fd);
        delete folder;
        heldCount.fetch_sub(1);
    }
}

int HeldFolders::defaultBudget()
{
    struct rlimit limit {};
    rlim_t soft = 1024;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        soft = limit.rlim_cur;
    // A soft limit of 1024, also assumed when the limit is infinite, gives (1024 - 128) / 2 = 448.
    const long budget = (long(soft) - 128) / 2;
    return int(std::clamp(budget, 16L, 4096L));
}
