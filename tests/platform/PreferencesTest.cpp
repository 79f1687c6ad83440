#include "platform/JsonFilePreferences.h"
#include "platform/MemoryPreferences.h"

#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

void writeEveryType(Preferences& preferences)
{
    preferences.setData("data", QByteArray("\x00\xff{json}", 8));
    preferences.setInteger("integer", 9'007'199'254'740'993LL); // not exact as a double
    preferences.setBoolean("boolean", false);
    preferences.setStringArray("strings", {"Old Installers", "Safe Cache"});
    preferences.setStringArray("empty", {});
}

void expectEveryType(const Preferences& preferences)
{
    EXPECT_EQ(preferences.data("data"), QByteArray("\x00\xff{json}", 8));
    EXPECT_EQ(preferences.integer("integer"), 9'007'199'254'740'993LL);
    EXPECT_EQ(preferences.boolean("boolean"), false);
    EXPECT_EQ(preferences.stringArray("strings"), QStringList({"Old Installers", "Safe Cache"}));
    EXPECT_EQ(preferences.stringArray("empty"), QStringList());
    EXPECT_TRUE(preferences.contains("empty"));
    EXPECT_FALSE(preferences.contains("missing"));
    // A typed read of another type answers absent.
    EXPECT_EQ(preferences.boolean("integer"), std::nullopt);
    EXPECT_EQ(preferences.integer("boolean"), std::nullopt);
    EXPECT_EQ(preferences.data("strings"), std::nullopt);
    EXPECT_EQ(preferences.stringArray("data"), std::nullopt);
}

} // namespace

TEST(Preferences, MemoryStoreKeepsTypes)
{
    MemoryPreferences preferences;
    writeEveryType(preferences);
    expectEveryType(preferences);
    preferences.remove("boolean");
    EXPECT_FALSE(preferences.contains("boolean"));
}

TEST(Preferences, JsonFileKeepsTypesAcrossInstances)
{
    TempDir tmp;
    const QString file = QFile::decodeName(tmp.file("prefs/kuvro.json"));
    {
        JsonFilePreferences preferences(file);
        writeEveryType(preferences);
        preferences.setBoolean("removed", true);
        preferences.remove("removed");
        // Written at every change, not when the store goes away.
        QFile onDisk(file);
        ASSERT_TRUE(onDisk.open(QIODevice::ReadOnly));
        const auto stored = JsonFilePreferences::decode(onDisk.readAll());
        EXPECT_EQ(stored.value("integer"), PreferenceValue(qint64(9'007'199'254'740'993LL)));
        EXPECT_FALSE(stored.contains("removed"));
    }
    // Written at every change: a second instance reads what the first wrote.
    JsonFilePreferences reopened(file);
    expectEveryType(reopened);
    EXPECT_FALSE(reopened.contains("removed"));
}

TEST(Preferences, JsonFileThatDoesNotParseCountsAsEmpty)
{
    TempDir tmp;
    const QByteArray path = tmp.file("kuvro.json");
    const struct { const char* content; const char* key; } cases[] = {
        {"not json at all", "a"},
        {R"({"a": {"integer": "twelve"}})", "a"},
        {R"({"a": {"boolean": "yes"}})", "a"},
        {R"({"a": {"data": "!!notbase64"}})", "a"},
        {R"({"a": {"stringArray": ["x", 1]}})", "a"},
        {R"({"a": 5})", "a"},
    };
    for (const auto& c : cases) {
        QFile out(QFile::decodeName(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.content);
        out.close();
        JsonFilePreferences preferences(QFile::decodeName(path));
        EXPECT_FALSE(preferences.contains(c.key)) << c.content;
    }
    // Good entries survive beside bad ones.
    const auto values = JsonFilePreferences::decode(R"({"bad": {"integer": "x"}, "good": {"boolean": true}})");
    EXPECT_EQ(values.size(), 1);
    EXPECT_TRUE(values.contains("good"));
}
