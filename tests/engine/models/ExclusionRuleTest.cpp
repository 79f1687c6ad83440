/*
 * Follows an exclusion rule from its creation through matching and display to its stored JSON and
 * back. The factories clean what they are given, matches() judges a path against the cleaned
 * value, and toJson() and fromJson() carry the rule through storage. The later tests turn on file
 * names being bytes: StoredJson has to bring back names that aren't valid UTF-8 unchanged, and
 * matching has to tell them apart even where their text is equal.
 */
#include "engine/models/ExclusionRule.h"
#include "engine/util/StoredJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using Kind = ExclusionRule::Kind;

// A fixed time in UTC, so that comparisons depend neither on the clock nor on the machine's time
// zone.
const QDateTime added(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);

// Goes past the factories, so a value such as "/Users/ann/Movies/" reaches the constructor with
// its slash. The id is new on every call, so two rules made alike still differ in it.
ExclusionRule rule(Kind kind, const QString& value)
{
    return ExclusionRule(QUuid::createUuid(), kind, value, added);
}

} // namespace

TEST(ExclusionRule, MatchesByKind)
{
    // A folder covers itself and what lies below it by whole path components: Movies2 shares the
    // beginning of Movies but isn't inside. Paths are compared with their case, extensions
    // without. Just the last suffix is the extension, so "clip.mov.zip" isn't a mov and "tar.gz"
    // doesn't match "backup.tar.gz".
    const struct {
        Kind kind;
        const char* value;
        QByteArray path;
        bool matches;
    } cases[] = {
        {Kind::folder, "/Users/ann/Movies", "/Users/ann/Movies/x.mov", true},
        {Kind::folder, "/Users/ann/Movies", "/Users/ann/Movies", true},
        {Kind::folder, "/Users/ann/Movies", "/Users/ann/Movies/deep/er/x", true},
        {Kind::folder, "/Users/ann/Movies", "/Users/ann/Movies2/x.mov", false},
        {Kind::folder, "/Users/ann/Movies", "/Users/ann/movies/x.mov", false},
        {Kind::folder, "/Users/ann/Movies", "/Users/ann/Downloads/../Movies/x.mov", true},
        {Kind::folder, "/Users/ann/Movies/", "/Users/ann/Movies/x.mov", true},
        {Kind::file, "/Users/ann/a.dmg", "/Users/ann/a.dmg", true},
        {Kind::file, "/Users/ann/a.dmg", "/Users/ann/./b/../a.dmg", true},
        {Kind::file, "/Users/ann/a.dmg", "/Users/ann/A.dmg", false},
        {Kind::file, "/Users/ann/a.dmg", "/Users/ann/a.dmg/inside", false},
        {Kind::fileExtension, "mov", "/a/clip.MOV", true},
        {Kind::fileExtension, "mov", "/a/clip.mov", true},
        {Kind::fileExtension, "mov", "/a/x.mov/", true},
        {Kind::fileExtension, "mov", "/a/mov", false},
        {Kind::fileExtension, "mov", "/a/clip.mov.zip", false},
        {Kind::fileExtension, "tar.gz", "/a/backup.tar.gz", false},
        // An empty value matches nothing, not everything.
        {Kind::folder, "", "/a/b", false},
        {Kind::file, "", "", false},
        {Kind::fileExtension, "", "/a/no-extension", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rule(c.kind, QString::fromUtf8(c.value)).matches(FilePath(c.path)), c.matches)
            << ExclusionRule::rawValue(c.kind).toStdString() << " " << c.value << " ~ " << c.path.constData();
    }
}

TEST(ExclusionRule, FactoriesStandardizePathsAndCleanExtensions)
{
    // The doubled slash, the "." and the "old/.." pair all drop out, which leaves
    // /Users/ann/Downloads/setup.dmg.
    const ExclusionRule file = ExclusionRule::file(FilePath("/Users/ann//Downloads/./old/../setup.dmg"), added);
    const ExclusionRule folder = ExclusionRule::folder(FilePath("/Users/ann/Movies/"), added);
    EXPECT_EQ(file.kind(), Kind::file);
    EXPECT_EQ(file.value(), QStringLiteral("/Users/ann/Downloads/setup.dmg"));
    EXPECT_EQ(file.addedAt(), added);
    EXPECT_EQ(folder.kind(), Kind::folder);
    EXPECT_EQ(folder.value(), QStringLiteral("/Users/ann/Movies"));
    // The factories give every new rule its own id.
    EXPECT_NE(file.id(), folder.id());

    // Spaces and dots go from both ends and the rest is lowered, so " .MOV " becomes "mov" and
    // "Zip." becomes "zip". The dot inside "tar.gz" stays, dots alone leave an empty value, and a
    // tab is kept.
    const struct {
        const char* typed;
        const char* value;
    } extensions[] = {
        {" .MOV ", "mov"}, {".TAR.GZ", "tar.gz"}, {"...", ""}, {"\tDMG", "\tdmg"}, {"Zip.", "zip"},
    };
    for (const auto& e : extensions) {
        const ExclusionRule extension = ExclusionRule::fileExtension(QString::fromUtf8(e.typed), added);
        EXPECT_EQ(extension.kind(), Kind::fileExtension);
        EXPECT_EQ(extension.value(), QString::fromUtf8(e.value)) << e.typed;
    }
    EXPECT_TRUE(ExclusionRule::fileExtension(QStringLiteral(" .MOV ")).matches(FilePath("/a/clip.MOV")));
    // A name that is not UTF-8 is stored as text; its rule still matches it.
    EXPECT_TRUE(ExclusionRule::file(FilePath("/a/caf\xe9.dmg"), added).matches(FilePath("/a/caf\xe9.dmg")));
}

TEST(ExclusionRule, DisplayNames)
{
    const std::optional<FilePath> home = FilePath("/home/ann");
    EXPECT_EQ(rule(Kind::file, "/home/ann/Downloads/a.dmg").displayName(home), QStringLiteral("~/Downloads/a.dmg"));
    EXPECT_EQ(rule(Kind::folder, "/home/ann").displayName(home), QStringLiteral("~"));
    // Shares its first characters with the home folder but isn't below it, so the path is shown in
    // full.
    EXPECT_EQ(rule(Kind::folder, "/home/ann2/x").displayName(home), QStringLiteral("/home/ann2/x"));
    EXPECT_EQ(rule(Kind::fileExtension, "dmg").displayName(home), QStringLiteral(".dmg"));
}

TEST(ExclusionRule, StoredFormRoundTrips)
{
    const QUuid id = QUuid::fromString(QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
    // The stored time counts seconds from the start of 2001 in UTC: one day is 86400, and the 500
    // milliseconds add 0.5.
    const ExclusionRule original(id, Kind::fileExtension, QStringLiteral("iso"),
                                 QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 500), Qt::UTC));

    const QJsonObject json = original.toJson();

    // QJsonObject keeps its keys sorted, so the text can be compared exactly whatever order they
    // were set in. The id was parsed from lower case and is written in upper case without braces.
    EXPECT_EQ(
        QJsonDocument(json).toJson(QJsonDocument::Compact),
        R"({"addedAt":86400.5,"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"fileExtension","value":"iso"})");
    EXPECT_EQ(ExclusionRule::fromJson(json), original);
}

TEST(ExclusionRule, StoredFormsThatDoNotDecode)
{
    // An unknown key and a negative time are accepted, and the id may be in either case. A missing
    // id or time, an id in braces and a kind in another case are refused. A value of the wrong
    // type isn't converted, so the time "0" fails as text, and 1e300 fails as a time although it
    // is a number.
    const struct {
        const char* json;
        bool decodes;
    } cases[] = {
        {R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"file","value":"/a","addedAt":0})", true},
        {R"({"id":"6ba7b810-9dad-11d1-80b4-00c04fd430c8","kind":"file","value":"/a","addedAt":-5.25,"x":1})", true},
        {R"({"kind":"file","value":"/a","addedAt":0})", false},
        {R"({"id":"{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}","kind":"file","value":"/a","addedAt":0})", false},
        {R"({"id":"not-a-uuid-not-a-uuid-not-a-uuid-xx","kind":"file","value":"/a","addedAt":0})", false},
        {R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"File","value":"/a","addedAt":0})", false},
        {R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"file","value":7,"addedAt":0})", false},
        {R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"file","value":"/a","addedAt":"0"})", false},
        {R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"file","value":"/a"})", false},
        {R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"file","value":"/a","addedAt":1e300})", false},
    };
    for (const auto& c : cases) {
        // Text that isn't valid JSON would give an empty object here and fail to decode, so the
        // rows marked false have to be well formed to test what they mean to.
        const QJsonDocument document = QJsonDocument::fromJson(c.json);
        EXPECT_EQ(ExclusionRule::fromJson(document.object()).has_value(), c.decodes) << c.json;
    }
    EXPECT_FALSE(ExclusionRule::fromJson(QJsonValue(QStringLiteral("file"))).has_value());
}

// A path is stored as its text where it is valid UTF-8, and otherwise so
// that it still names the same file: odd names come back byte for byte, and
// a name that only looks like the escape is taken as the text it is.
TEST(ExclusionRule, PathsRoundTripByteForByte)
{
    // The row with "100%" shows why percent signs are escaped too once a name needs escaping: left
    // alone, its "%41" would come back as "A". The row with "caf%E9" is valid UTF-8, so it is
    // stored as a string and its percent sign is not decoded.
    const struct {
        const char* name;
        QByteArray path;
        bool asText;
    } cases[] = {
        {"plain", "/home/ann/Downloads/setup.dmg", true},
        {"not UTF-8", "/home/ann/caf\xe9.txt", false},
        {"a cut sequence and a stray continuation byte", "/home/ann/\xe2\x82 and \x80.bin", false},
        {"an overlong slash", "/home/ann/\xc0\xaf", false},
        {"a newline", "/home/ann/two\nlines", true},
        {"a backslash and quotes", "/home/ann/a\\b \"c\"", true},
        {"looks like the escape", "/home/ann/caf%E9.txt", true},
        {"the escape's percent beside bytes that are not UTF-8", "/home/ann/100%\xff%41", false},
        {"UTF-8 beside a byte that is not", "/home/ann/Café \xff 日本", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FilePath path(c.path);
        const QJsonValue stored = StoredJson::fromPath(path);
        // The stored type tells the two forms apart: a string is the path's own text, an object
        // holds the escaped one.
        EXPECT_EQ(stored.isString(), c.asText);
        // Through the file's text and back.
        const QJsonValue reread = QJsonDocument::fromJson(QJsonDocument(QJsonArray{stored}).toJson()).array().at(0);
        // Compares after writing and parsing the JSON text, since bytes could be lost there and
        // not just in the conversion.
        EXPECT_EQ(StoredJson::toPath(reread), path);

        const ExclusionRule rule = ExclusionRule::file(path, added);
        // The same trip for a whole rule, whose path has to survive in its value as well.
        const auto decoded =
            ExclusionRule::fromJson(QJsonDocument::fromJson(QJsonDocument(rule.toJson()).toJson()).object());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, rule);
        EXPECT_TRUE(decoded->matches(path));
    }
    // Only valid UTF-8 stays readable as text, the rest of the name too.
    EXPECT_EQ(StoredJson::fromPath(FilePath("/home/ann/Café \xff")),
              QJsonValue(QJsonObject{{"percentEncoded", QStringLiteral("/home/ann/Café %FF")}}));
    // A percent sign needs two hex digits after it. Cut or malformed escapes make the whole path
    // fail instead of being kept as text.
    for (const char* broken : {"%", "%4", "%G0", "a%zz"})
        EXPECT_FALSE(StoredJson::toPath(QJsonObject{{"percentEncoded", broken}}).has_value()) << broken;
    // An extra key is refused here, while the stored rule above tolerates one.
    EXPECT_FALSE(StoredJson::toPath(QJsonObject{{"percentEncoded", "/a"}, {"other", 1}}).has_value());
    EXPECT_FALSE(StoredJson::toPath(QJsonValue(3)).has_value());
}

// Two names that differ only in bytes that are not UTF-8 are two files: a
// rule for one does not exclude the other (their text is the same).
TEST(ExclusionRule, MatchesNamesThatAreNotUtf8ByTheirBytes)
{
    const FilePath one("/home/ann/\xff.bin");
    const FilePath other("/home/ann/\xfe.bin");
    // Checks the premise: both bytes turn into the same text, so a match made on text alone
    // couldn't tell the files apart and the expectations below have something to prove.
    ASSERT_EQ(one.toString(), other.toString());
    EXPECT_TRUE(ExclusionRule::file(one, added).matches(one));
    EXPECT_FALSE(ExclusionRule::file(one, added).matches(other));
    // The same for a folder's name, where the bytes have to decide whether a path lies below it.
    const FilePath folder("/home/ann/\xff");
    EXPECT_TRUE(ExclusionRule::folder(folder, added).matches(FilePath("/home/ann/\xff/x")));
    EXPECT_FALSE(ExclusionRule::folder(folder, added).matches(FilePath("/home/ann/\xfe/x")));
}
