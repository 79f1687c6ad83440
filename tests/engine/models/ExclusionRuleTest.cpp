#include "engine/models/ExclusionRule.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using Kind = ExclusionRule::Kind;

const QDateTime added(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);

ExclusionRule rule(Kind kind, const QString& value)
{
    return ExclusionRule(QUuid::createUuid(), kind, value, added);
}

} // namespace

TEST(ExclusionRule, MatchesByKind)
{
    const struct { Kind kind; const char* value; QByteArray path; bool matches; } cases[] = {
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
    const ExclusionRule file = ExclusionRule::file(FilePath("/Users/ann//Downloads/./old/../setup.dmg"), added);
    const ExclusionRule folder = ExclusionRule::folder(FilePath("/Users/ann/Movies/"), added);
    EXPECT_EQ(file.kind(), Kind::file);
    EXPECT_EQ(file.value(), QStringLiteral("/Users/ann/Downloads/setup.dmg"));
    EXPECT_EQ(file.addedAt(), added);
    EXPECT_EQ(folder.kind(), Kind::folder);
    EXPECT_EQ(folder.value(), QStringLiteral("/Users/ann/Movies"));
    EXPECT_NE(file.id(), folder.id());

    const struct { const char* typed; const char* value; } extensions[] = {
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
    EXPECT_EQ(rule(Kind::folder, "/home/ann2/x").displayName(home), QStringLiteral("/home/ann2/x"));
    EXPECT_EQ(rule(Kind::fileExtension, "dmg").displayName(home), QStringLiteral(".dmg"));
}

TEST(ExclusionRule, StoredFormRoundTrips)
{
    const QUuid id = QUuid::fromString(QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
    const ExclusionRule original(id, Kind::fileExtension, QStringLiteral("iso"),
                                 QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 500), Qt::UTC));

    const QJsonObject json = original.toJson();

    EXPECT_EQ(QJsonDocument(json).toJson(QJsonDocument::Compact),
              R"({"addedAt":86400.5,"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"fileExtension","value":"iso"})");
    EXPECT_EQ(ExclusionRule::fromJson(json), original);
}

TEST(ExclusionRule, StoredFormsThatDoNotDecode)
{
    const struct { const char* json; bool decodes; } cases[] = {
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
        const QJsonDocument document = QJsonDocument::fromJson(c.json);
        EXPECT_EQ(ExclusionRule::fromJson(document.object()).has_value(), c.decodes) << c.json;
    }
    EXPECT_FALSE(ExclusionRule::fromJson(QJsonValue(QStringLiteral("file"))).has_value());
}
