#include "platform/WalkPool.h"

#include <gtest/gtest.h>
#include <vector>

TEST(WalkPool, RunsOnePerCoreAndOneMoreForEveryWorkerWaitingOnTheDiskUpToTheBound)
{
    struct Case {
        int cores;
        bool rotational;
        int blocked;
        int threads;
    };
    const Case cases[] = {
        // Warm: one per core, whatever the disk.
        {8, false, 0, 8},
        {8, true, 0, 8},
        {1, false, 0, 1},
        // Cold: every waiting worker is replaced, until the bound of 64.
        {8, false, 1, 9},
        {8, false, 8, 16},
        {8, false, 56, 64},
        {8, false, 57, 64},
        {8, false, 1000, 64},
        {1, false, 1, 2},
        {1, false, 63, 64},
        {2, false, 500, 64},
        // A rotational disk stays at one per core, however long the waits.
        {8, true, 8, 8},
        {4, true, 1000, 4},
        // More cores than the bound: one per core, never fewer.
        {96, false, 0, 96},
        {96, false, 40, 96},
        {96, true, 40, 96},
        // Nonsense in: at least one worker, no negative waiting.
        {0, false, 0, 1},
        {-4, true, 3, 1},
        {8, false, -3, 8},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(WalkPool::threads(test.cores, test.rotational, test.blocked), test.threads)
            << test.cores << " cores, rotational " << test.rotational << ", " << test.blocked << " blocked";
    }
}

TEST(WalkPool, FewestAndLargestAreTheRuleAtNoWaitingAndAtTheBound)
{
    struct Case {
        WalkPool pool;
        int fewest;
        int largest;
    };
    const Case cases[] = {
        {{8, false}, 8, 64},
        {{8, true}, 8, 8},
        {{1, false}, 1, 64},
        {{128, false}, 128, 128},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.pool.fewest(), test.fewest) << test.pool.cores << " cores";
        EXPECT_EQ(test.pool.largest(), test.largest) << test.pool.cores << " cores";
        EXPECT_EQ(test.pool.threads(test.pool.largest()), test.largest);
    }
}

TEST(WalkPool, SizerGrowsAtOnceAndShrinksOnlyAfterACalmPeriod)
{
    // Each case: the waiting workers seen at successive looks, and the size after each.
    struct Case {
        const char* name;
        WalkPool pool;
        int cap;
        int calmLooks;
        std::vector<int> waiting;
        std::vector<int> sizes;
    };
    const Case cases[] = {
        {"warm stays at one per core", {4, false}, 64, 3, {0, 0, 0, 0}, {4, 4, 4, 4}},
        {"grows by those waiting at each look", {4, false}, 64, 3, {2, 5, 10}, {6, 11, 21}},
        {"keeps growing while the disk keeps workers waiting",
         {8, false},
         64,
         3,
         {8, 8, 8, 8, 8, 8, 8},
         {16, 24, 32, 40, 48, 56, 64}},
        {"a short lull keeps the size", {4, false}, 64, 3, {10, 0, 0}, {14, 14, 14}},
        {"shrinks when calm for the whole period", {4, false}, 64, 3, {10, 0, 0, 0}, {14, 14, 14, 4}},
        {"waits now and then keep it growing until a whole calm period",
         {4, false},
         64,
         3,
         {10, 2, 0, 1, 0, 0, 0},
         {14, 16, 16, 17, 17, 17, 4}},
        {"never past the cap", {4, false}, 6, 3, {1, 10, 100}, {5, 6, 6}},
        {"a rotational disk never grows", {4, true}, 64, 3, {4, 40}, {4, 4}},
        {"a calm period of one look follows every look", {2, false}, 64, 1, {5, 0, 3}, {7, 2, 5}},
    };
    for (const Case& test : cases) {
        WalkPool::Sizer sizer(test.pool, test.cap, test.calmLooks);
        EXPECT_EQ(sizer.size(), std::min(test.cap, test.pool.fewest())) << test.name;
        std::vector<int> sizes;
        for (int waiting : test.waiting)
            sizes.push_back(sizer.look(waiting));
        EXPECT_EQ(sizes, test.sizes) << test.name;
    }

    // A cap below one per core starts below it; a limit (threads ran out) caps at once and later.
    WalkPool::Sizer capped({8, false}, 3, 4);
    EXPECT_EQ(capped.size(), 3);
    WalkPool::Sizer limited({2, false}, 64, 4);
    EXPECT_EQ(limited.look(20), 22);
    limited.limit(10);
    EXPECT_EQ(limited.size(), 10);
    EXPECT_EQ(limited.look(30), 10);
    EXPECT_EQ(limited.look(0), 10);
}
