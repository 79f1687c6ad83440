#pragma once

#include "FilePath.h"

#include <QList>
#include <vector>

// How many workers a parallel walk runs. While the entries come from the
// cache the walk is bound by the processor: one worker per core, more would
// only take turns. While workers wait in the kernel for the disk, each one
// waiting is replaced by another, up to `mostThreads` (or one per core when
// there are more cores), so the disk always has reads to work on. A
// rotational disk keeps one per core: concurrent reads there make the head
// seek back and forth.
struct WalkPool {
    static constexpr int mostThreads = 64;

    int cores = 1;
    bool rotational = false;

    // The rule: the workers wanted on `coreCount` cores (at least 1) when
    // `blockedWorkers` wait in the kernel for the disk (or stand in for ones that did).
    static int threads(int coreCount, bool rotationalDisk, int blockedWorkers);

    int threads(int blockedWorkers) const { return threads(cores, rotational, blockedWorkers); }
    // With nothing waiting: where a walk starts.
    int fewest() const { return threads(0); }
    // The most threads() gives: how many visitors a walk needs.
    int largest() const;

    // The pool for a walk of `roots` on this machine: one core per hardware
    // thread; rotational when any root lies on a rotational disk.
    static WalkPool forRoots(const QList<FilePath>& roots);

    // Turns regular looks at the running workers into how many should run.
    // A look that finds workers waiting for the disk adds as many to those
    // running now (the ones added before still stand in for earlier waits),
    // so a cold walk reaches the reads the disk can serve within a few looks;
    // the pool goes back to one per core only when no look of the last
    // `calmLooks` found a wait, so a lull between two reads sends no worker
    // to rest. Never more than `cap`, at least one.
    class Sizer {
    public:
        Sizer(const WalkPool& pool, int cap, int calmLooks);

        int size() const { return size_; }
        // One look, at which `waitingWorkers` of those running wait for the
        // disk; returns the new size().
        int look(int waitingWorkers);
        // No more than `most` can run from now on (threads ran out).
        void limit(int most);

    private:
        int poolCores;
        bool poolRotational;
        int ceiling;
        std::vector<int> recent; // the last looks' wishes, oldest overwritten first
        size_t next = 0;
        int size_;
    };
};
