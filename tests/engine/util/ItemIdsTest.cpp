#include "engine/util/ItemIds.h"

#include <QSet>
#include <gtest/gtest.h>
#include <thread>

namespace {
QSet<QUuid> idsMade(int count)
{
    QSet<QUuid> ids;
    for (int i = 0; i < count; ++i)
        ids.insert(ItemIds::next());
    return ids;
}
}

TEST(ItemIdsTest, IdsAreRandomVersionFourIdsOfTheDceVariant)
{
    const QSet<QUuid> ids = idsMade(20'000);
    EXPECT_EQ(ids.size(), 20'000);
    int highBitsSet = 0;
    for (const QUuid& id : ids) {
        ASSERT_EQ(id.version(), QUuid::Random) << id.toString().toStdString();
        ASSERT_EQ(id.variant(), QUuid::DCE) << id.toString().toStdString();
        if (id.data1 & 0x80000000u)
            ++highBitsSet;
    }
    // The random bits are spread: about half the ids have any one of them set.
    EXPECT_GT(highBitsSet, 9'000);
    EXPECT_LT(highBitsSet, 11'000);
}

// Each thread seeds its own generator: two threads never repeat each other's ids.
TEST(ItemIdsTest, ThreadsMakeDifferentIds)
{
    QSet<QUuid> first;
    QSet<QUuid> second;
    std::thread one([&] { first = idsMade(5'000); });
    std::thread two([&] { second = idsMade(5'000); });
    one.join();
    two.join();
    EXPECT_EQ(first.size(), 5'000);
    EXPECT_EQ(second.size(), 5'000);
    EXPECT_FALSE(first.intersects(second));
    EXPECT_FALSE(first.intersects(idsMade(5'000)));
}
