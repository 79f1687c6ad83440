#include "platform/ReportBatch.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

TEST(ReportBatch, ReportsThatArriveBeforeTheTakeJoinOneBatchAndTheNextAsksAgain)
{
    const ReportBatch<int> batch;
    EXPECT_TRUE(batch.take().isEmpty());

    EXPECT_TRUE(batch.add(1)); // nothing due: the owner is asked
    EXPECT_FALSE(batch.add(2));
    EXPECT_FALSE(batch.add(3));
    EXPECT_EQ(batch.take(), (QList<int>{1, 2, 3}));

    // Every take ends the due one: the next report asks again.
    EXPECT_TRUE(batch.add(4));
    EXPECT_EQ(batch.take(), (QList<int>{4}));
    EXPECT_TRUE(batch.take().isEmpty());
}

// Everything a worker adds reaches the owner once, in order, in as many
// batches as the worker asked for takes.
TEST(ReportBatch, NothingAddedFromAnotherThreadIsLostOrReordered)
{
    constexpr int count = 20'000;
    const ReportBatch<int> batch;
    std::atomic<int> asked = 0;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        for (int i = 0; i < count; ++i) {
            if (batch.add(i))
                ++asked;
        }
        done = true;
    });
    QList<int> received;
    int takes = 0;
    while (!done || received.size() < count) {
        const QList<int> taken = batch.take();
        if (!taken.isEmpty())
            ++takes;
        received.append(taken);
    }
    worker.join();
    ASSERT_EQ(received.size(), count);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(received[i], i);
    EXPECT_LE(takes, asked.load());
}
