#include "engine/stores/ExclusionStore.h"

#include "platform/MemoryPreferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using Kind = ExclusionRule::Kind;

const QDateTime added(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);

QJsonArray storedArray(const MemoryPreferences& preferences)
{
    return QJsonDocument::fromJson(preferences.data(ExclusionStore::key).value_or(QByteArray())).array();
}

class ExclusionStoreTest : public ::testing::Test {
protected:
    ExclusionStoreTest() { QObject::connect(&store, &ExclusionStore::rulesChanged, [this] { ++notifications; }); }

    MemoryPreferences preferences;
    ExclusionStore store{preferences};
    int notifications = 0;
};

} // namespace

TEST_F(ExclusionStoreTest, AddsNewestFirstAndStoresThatOrder)
{
    const ExclusionRule a = ExclusionRule::file(FilePath("/home/ann/a.dmg"), added);
    const ExclusionRule b = ExclusionRule::fileExtension(QStringLiteral("iso"), added);

    EXPECT_TRUE(store.add(a));
    EXPECT_TRUE(store.add(b));

    EXPECT_EQ(store.rules(), (QList<ExclusionRule>{b, a}));
    EXPECT_EQ(notifications, 2);
    const QJsonArray stored = storedArray(preferences);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(ExclusionRule::fromJson(stored[0]), b);
    EXPECT_EQ(ExclusionRule::fromJson(stored[1]), a);
    EXPECT_EQ(ExclusionStore(preferences).rules(), store.rules());
}

TEST_F(ExclusionStoreTest, IgnoresDuplicatesAndEmptyValues)
{
    store.add(ExclusionRule::file(FilePath("/home/ann/a.dmg"), added));
    const QByteArray storedBefore = *preferences.data(ExclusionStore::key);

    EXPECT_FALSE(store.add(ExclusionRule::file(FilePath("/home/ann/./a.dmg"), added.addDays(1))));
    EXPECT_FALSE(store.add(ExclusionRule::fileExtension(QStringLiteral(" . "), added)));
    EXPECT_FALSE(store.add(ExclusionRule(QUuid::createUuid(), Kind::folder, QString(), added)));

    EXPECT_EQ(store.rules().size(), 1);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(*preferences.data(ExclusionStore::key), storedBefore);

    EXPECT_TRUE(store.add(ExclusionRule::folder(FilePath("/home/ann/a.dmg"), added)));
    EXPECT_EQ(store.rules().size(), 2);
}

TEST_F(ExclusionStoreTest, RemovesByIdentifierAndAlwaysRewrites)
{
    const ExclusionRule a = ExclusionRule::file(FilePath("/a"), added);
    const ExclusionRule b = ExclusionRule::file(FilePath("/b"), added);
    const ExclusionRule c = ExclusionRule::file(FilePath("/c"), added);
    store.add(a);
    store.add(b);
    store.add(c);

    store.remove(b.id());
    EXPECT_EQ(store.rules(), (QList<ExclusionRule>{c, a}));

    preferences.setData(ExclusionStore::key, "planted");
    store.remove(QUuid::createUuid());
    EXPECT_EQ(store.rules(), (QList<ExclusionRule>{c, a}));
    EXPECT_EQ(storedArray(preferences).size(), 2);
    EXPECT_EQ(notifications, 5);
}

TEST(ExclusionStoreLoading, AnythingThatDoesNotDecodeGivesNoRules)
{
    const QByteArray good = R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"file","value":"/a","addedAt":0})";
    const QByteArray unknownKind = R"({"id":"6BA7B811-9DAD-11D1-80B4-00C04FD430C8","kind":"glob","value":"*","addedAt":0})";
    const QByteArray cases[] = {
        "[" + good + "," + unknownKind + "]",
        "[" + good + ",",
        "{}",
        "",
        "[" + good + ",null]",
    };
    for (const QByteArray& stored : cases) {
        MemoryPreferences preferences;
        preferences.setData(ExclusionStore::key, stored);
        EXPECT_TRUE(ExclusionStore(preferences).rules().isEmpty()) << stored.constData();
        EXPECT_EQ(preferences.data(ExclusionStore::key), stored);
    }
    MemoryPreferences wrongType;
    wrongType.setInteger(ExclusionStore::key, 3);
    EXPECT_TRUE(ExclusionStore(wrongType).rules().isEmpty());
}

TEST(ExclusionStoreLoading, KeepsStoredRulesAsTheyAre)
{
    MemoryPreferences preferences;
    preferences.setData(ExclusionStore::key, R"([
        {"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"file","value":"/a","addedAt":10},
        {"id":"6BA7B811-9DAD-11D1-80B4-00C04FD430C8","kind":"file","value":"/a","addedAt":5,"note":"old"}])");

    const ExclusionStore store(preferences);

    ASSERT_EQ(store.rules().size(), 2);
    EXPECT_EQ(store.rules()[0].addedAt(), QDateTime(QDate(2001, 1, 1), QTime(0, 0, 10), Qt::UTC));
    EXPECT_EQ(store.rules()[1].id(), QUuid::fromString(QStringLiteral("6BA7B811-9DAD-11D1-80B4-00C04FD430C8")));
}

TEST_F(ExclusionStoreTest, FiltersItemsKeepingTheirOrder)
{
    const QList<QByteArray> paths{"/h/Movies/a.mov", "/h/Downloads/b.iso", "/h/Downloads/c.zip", "/h/Movies2/d.mov"};
    auto urlOf = [](const QByteArray& path) { return FilePath(path); };
    EXPECT_EQ(store.filter(paths, urlOf), paths);

    store.add(ExclusionRule::folder(FilePath("/h/Movies"), added));
    store.add(ExclusionRule::fileExtension(QStringLiteral("ISO"), added));

    EXPECT_EQ(store.filter(paths, urlOf), (QList<QByteArray>{"/h/Downloads/c.zip", "/h/Movies2/d.mov"}));
    EXPECT_TRUE(store.isExcluded(FilePath("/h/Movies")));
    EXPECT_FALSE(store.isExcluded(FilePath("/h/Downloads")));
}
