// Reading the preferences file key by key: what one bad byte, a cut or a
// damaged value costs is that key, never the rest of the file.
#include "platform/LenientJson.h"
#include "platform/PreferencesJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// These fragments are a key with its value, without outer braces or commas, so a case can splice
// them around its damage and still have a good neighbour to find.
const QByteArray exclusions = R"("exclusions": {"json": [{"kind": "file", "value": "/home/ann/keep.iso"}]})";
const QByteArray days = R"("days": {"integer": "30"})";

// Hash keys come back in no fixed order, so they are sorted before comparing. The parameter is a
// copy, and the caller's list stays as it was.
QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

} // namespace

TEST(PreferencesReading, WhatDoesNotReadCostsItsKeyOnly)
{
    // Some texts depend on exact lengths. Chopping 4 bytes off days removes 30"} and ends the text
    // just inside the opened string. The deep case has as many closing brackets as opening ones,
    // one level past maximumDepth, so depth alone makes it fail. In the bad key, \xc3 would start
    // a two-byte sequence, yet the quote after it must still end the key.
    const struct {
        const char* name;
        QByteArray text;
        // List these in ascending order, since the loop sorts only the keys it gets.
        QStringList read;
        // Keys whose name was read but whose value was lost. A cut inside the key itself leaves no
        // name to report.
        QStringList unread;
        // These keys are also in read: their value is kept, with U+FFFD where the name or a string
        // was damaged.
        QStringList repaired;
        bool cut;
        // False after any damage, even when no key is listed: trailing text, or a damaged first
        // value replaced by a later good one.
        bool whole;
    } cases[] = {
        {"whole", "{" + exclusions + ", " + days + "}", {"days", "exclusions"}, {}, {}, false, true},
        {"a byte that is not UTF-8 in a category name",
         "{" + exclusions + R"(, "categories": {"stringArray": ["Heavy Files", "Old )" + QByteArray("\xff") + R"("]}, )"
             + days + "}",
         {"categories", "days", "exclusions"},
         {},
         {"categories"},
         false,
         false},
        {"a byte that is not UTF-8 in a key",
         "{" + exclusions + ", \"d\xc3\": {\"boolean\": true}}",
         {"d\uFFFD", "exclusions"},
         {},
         {"d\uFFFD"},
         false,
         false},
        {"cut inside the last value",
         "{" + exclusions + ", " + days.chopped(4),
         {"exclusions"},
         {"days"},
         {},
         true,
         false},
        {"cut after a comma", "{" + exclusions + ",\n", {"exclusions"}, {}, {}, true, false},
        {"cut inside a key", "{" + exclusions + ", \"da", {"exclusions"}, {}, {}, true, false},
        {"a value that does not read",
         "{\"bad\": {\"integer\": 12x}, " + exclusions + "}",
         {"exclusions"},
         {"bad"},
         {},
         false,
         false},
        {"an escape that does not read",
         "{\"bad\": {\"json\": \"a\\qb\"}, " + days + "}",
         {"days"},
         {"bad"},
         {},
         false,
         false},
        {"an unbalanced value between two good ones, laid out as the program writes",
         "{\n    " + days + ",\n    \"bad\": {\n        \"json\": [1, 2}\n    },\n    " + exclusions + "\n}\n",
         {"days", "exclusions"},
         {"bad"},
         {},
         false,
         false},
        {"cut inside a value laid out as the program writes",
         "{\n    " + days + ",\n    \"bad\": {\n        \"json\": [\n            1,",
         {"days"},
         {"bad"},
         {},
         true,
         false},
        {"half a surrogate pair",
         "{\"name\": {\"json\": \"a\\ud800b\"}, " + days + "}",
         {"days", "name"},
         {},
         {"name"},
         false,
         false},
        {"a whole surrogate pair", "{\"name\": {\"json\": \"\\ud83d\\ude00\"}}", {"name"}, {}, {}, false, true},
        {"text after the object", "{" + days + "} trailing", {"days"}, {}, {}, false, false},
        {"a key written twice, the first damaged",
         "{\"days\": {\"integer\": 1x}, " + days + "}",
         {"days"},
         {},
         {},
         false,
         false},
        {"nesting too deep",
         "{\"deep\": {\"json\": " + QByteArray(LenientJson::maximumDepth + 1, '[')
             + QByteArray(LenientJson::maximumDepth + 1, ']') + "}, " + days + "}",
         {"days"},
         {"deep"},
         {},
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PreferencesJson::Reading reading = PreferencesJson::read(c.text);
        EXPECT_TRUE(reading.isObject);
        EXPECT_EQ(sorted(reading.values.keys()), c.read);
        // Compared in the order reported, which is enough while a case has at most one such key.
        EXPECT_EQ(reading.unreadKeys, c.unread);
        EXPECT_EQ(reading.repairedKeys, c.repaired);
        EXPECT_EQ(reading.cut, c.cut);
        EXPECT_EQ(reading.whole, c.whole);
        if (reading.values.contains("days")) {
            // The qint64 matters, because variants holding different types are unequal. For the
            // key written twice this also shows that the later, good value is the one kept.
            EXPECT_EQ(reading.values.value("days"), PreferenceValue(qint64(30)));
        }
    }
}

// What is read keeps its content: the rest of a string with a bad byte, the
// surrogate pair, numbers and literals as JSON has them.
TEST(PreferencesReading, ValuesReadAreTheValuesWritten)
{
    // The literal is split after \xff because a hex escape takes every hex digit that follows, and
    // the D of Downloads is one.
    const QByteArray text = "{\"categories\": {\"stringArray\": [\"Old \xff"
                            "Downloads\", \"Caches\"]},"
                            " \"record\": {\"json\": {\"big\": 9007199254740993, \"real\": -1.5e3, \"none\": null,"
                            " \"yes\": true, \"text\": \"a\\\"b\\\\c\\n\\u00e9\\ud83d\\ude00\"}}}";
    const PreferencesJson::Reading reading = PreferencesJson::read(text);
    EXPECT_EQ(reading.values.value("categories"),
              PreferenceValue(QStringList{QStringLiteral("Old \uFFFDDownloads"), QStringLiteral("Caches")}));
    const QJsonObject record = std::get<QJsonValue>(reading.values.value("record")).toObject();
    // This is 2^53 + 1, which a double would round to 9007199254740992, so the number must not
    // pass through one.
    EXPECT_EQ(record.value("big").toInteger(), 9007199254740993);
    EXPECT_EQ(record.value("real").toDouble(), -1500.0);
    // A missing key would give Undefined, for which isNull() is false.
    EXPECT_TRUE(record.value("none").isNull());
    EXPECT_EQ(record.value("yes"), QJsonValue(true));
    EXPECT_EQ(record.value("text").toString(), QStringLiteral("a\"b\\c\n\u00e9\U0001F600"));
}

TEST(PreferencesReading, TextThatIsNoObjectReadsNothing)
{
    // The explicit length 4 keeps the bytes after the leading zero; without it the array would be
    // empty, like the case before. Its late brace must not count as the start of an object.
    for (const QByteArray& text : {QByteArray("[1, 2]"), QByteArray(""), QByteArray("not json"),
                                   QByteArray("\x00\xff\xfe{", 4), QByteArray("  \"days\": 1")}) {
        const PreferencesJson::Reading reading = PreferencesJson::read(text);
        EXPECT_FALSE(reading.isObject) << text.toStdString();
        EXPECT_FALSE(reading.whole);
        EXPECT_TRUE(reading.values.isEmpty());
        EXPECT_FALSE(PreferencesJson::parse(text).has_value());
    }
}

// The plain JSON form of a record reads back as written, any JSON value.
TEST(PreferencesReading, PlainJsonValuesRoundTrip)
{
    // The string needs escapes for its newline and backslash, and the null must come back as a key
    // that is present.
    const QHash<QString, PreferenceValue> values{
        {"list", QJsonValue(QJsonArray{QJsonObject{{"value", "/home/ann/a\nb\\c"}}, 2})},
        {"object", QJsonValue(QJsonObject{{"events", QJsonArray()}})},
        {"null", QJsonValue(QJsonValue::Null)},
        {"data", QByteArray("\x01\x02")},
    };
    const QByteArray text = PreferencesJson::encode(values);
    EXPECT_TRUE(text.contains(R"("json": [)")) << "readable in the file";
    const PreferencesJson::Reading reading = PreferencesJson::read(text);
    EXPECT_TRUE(reading.whole);
    EXPECT_EQ(reading.values, values);
}
