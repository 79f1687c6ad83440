#include "engine/util/StoredJson.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

// What the stores' merges read of the three copies of a record: nothing
// stored is an empty list or record, either stored form reads the same, and a
// value of another shape is none (the merge then keeps its own copy).
TEST(StoredJson, MergesReadAStoredListOrRecordInEitherFormAndNothingAsEmpty)
{
    const QJsonArray list{QJsonObject{{"id", "A"}}, 2};
    const QJsonObject record{{"events", QJsonArray{1}}, {"totalReclaimedBytes", 5}};
    const struct Case {
        const char* what;
        std::optional<PreferenceValue> stored;
        std::optional<QJsonArray> array;
        std::optional<QJsonObject> object;
    } cases[] = {
        {"nothing stored", std::nullopt, QJsonArray(), QJsonObject()},
        {"a list", PreferenceValue(QJsonValue(list)), list, std::nullopt},
        {"a list as text", PreferenceValue(QByteArray(R"([{"id":"A"},2])")), list, std::nullopt},
        {"a record", PreferenceValue(QJsonValue(record)), std::nullopt, record},
        {"a record as text", PreferenceValue(QByteArray(R"({"events":[1],"totalReclaimedBytes":5})")), std::nullopt,
         record},
        {"text that is no JSON", PreferenceValue(QByteArray("[1,")), std::nullopt, std::nullopt},
        {"a number", PreferenceValue(QJsonValue(4)), std::nullopt, std::nullopt},
        {"a stored number", PreferenceValue(qint64(4)), std::nullopt, std::nullopt},
        {"null", PreferenceValue(QJsonValue()), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredJson::arrayFromPreference(c.stored), c.array) << c.what;
        EXPECT_EQ(StoredJson::objectFromPreference(c.stored), c.object) << c.what;
    }
}
