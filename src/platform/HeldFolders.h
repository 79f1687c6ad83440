#pragma once

#include <atomic>

// A folder's descriptor kept open while subfolders found in it wait to be
// opened relative to it. Whoever holds it counts as one user; the last user
// to let go closes it (HeldFolders::release).
struct HeldFolder {
    explicit HeldFolder(int descriptor) : fd(descriptor) {}
    int fd;
    std::atomic<int> users{1};
};

// The folder descriptors a parallel walk keeps open for the subfolders
// waiting on them, within a budget well below the process's limit on open
// files, whatever else the program has open. Past the budget, subfolders are
// opened by their whole path. Any thread may hold and release.
class HeldFolders {
public:
    // At most `budget` descriptors; 0 or less: defaultBudget().
    explicit HeldFolders(int budget);

    // Keeps `descriptor` open, with the caller as its one user; none when the
    // budget is spent (the descriptor is then the caller's to close).
    HeldFolder* hold(int descriptor);
    // One more user of `folder` (a subfolder waiting on it).
    static void use(HeldFolder& folder) { folder.users.fetch_add(1); }
    // One user fewer; the last one closes the descriptor. Null is ignored.
    void release(HeldFolder* folder);

    // Descriptors held now.
    int count() const { return heldCount.load(); }

    // Half of what the process may still open, between 16 and 4096.
    static int defaultBudget();

private:
    const int budgetCount;
    std::atomic<int> heldCount{0};
};
