#include "platform/LatestValueMailbox.h"

#include <gtest/gtest.h>
#include <thread>

TEST(LatestValueMailbox, TheOwnerTakesOnlyTheNewestValueAndIsAskedOnceUntilNothingWaits)
{
    const LatestValueMailbox<int> mailbox;
    EXPECT_EQ(mailbox.take(), std::nullopt);

    EXPECT_TRUE(mailbox.put(1));  // nothing due: the owner is asked
    EXPECT_FALSE(mailbox.put(2)); // a take is due already
    EXPECT_FALSE(mailbox.put(3));
    EXPECT_EQ(mailbox.take(), 3);

    // The take stays due after a value (the owner looks again a frame on).
    EXPECT_FALSE(mailbox.put(4));
    EXPECT_EQ(mailbox.take(), 4);
    // Nothing came since: the next value asks again.
    EXPECT_EQ(mailbox.take(), std::nullopt);
    EXPECT_TRUE(mailbox.put(5));

    // A copy is the same box.
    const LatestValueMailbox<int> copy = mailbox;
    EXPECT_FALSE(copy.put(6));
    EXPECT_EQ(mailbox.take(), 6);
}

// A worker puts 0, 1, 2… while the owner takes: the owner sees rising values
// and, once the worker is done, the last one.
TEST(LatestValueMailbox, ValuesPutFromAnotherThreadArriveNewestLastAndNeverGoBack)
{
    constexpr int count = 20'000;
    const LatestValueMailbox<int> mailbox;
    std::thread worker([&] {
        for (int i = 0; i < count; ++i)
            mailbox.put(i);
    });
    int last = -1;
    bool rising = true;
    while (rising && last != count - 1) {
        if (const std::optional<int> value = mailbox.take()) {
            rising = *value > last;
            EXPECT_GT(*value, last);
            last = *value;
        }
    }
    worker.join();
    EXPECT_EQ(mailbox.take(), std::nullopt);
    EXPECT_TRUE(mailbox.put(count));
}
