/*
 * Checks how AppConfiguration turns a property list into optional links, and how it reports the
 * program's version and build. Most documents are assembled here as XML bytes and parsed straight
 * from memory; a few come from fixture files or from the resource built into the program. The
 * common thread is that bad input makes a link absent and nothing else: a refused entry leaves its
 * neighbours alone, and an unusable document equals a default-constructed configuration.
 */
#include "settings/AppConfiguration.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString dash = QStringLiteral("\u2014");

// A property list whose dictionary holds `entries` (XML key/value pairs).
QByteArray plist(const QByteArray& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries
           + "\n</dict>\n</plist>\n";
}

// The value is inserted as raw XML, so a case can pass any element and not just a string. The
// valid ReleasesURL beside it lets the test see that a refused website doesn't spoil the other
// link.
QByteArray website(const QByteArray& value)
{
    return plist("<key>WebsiteURL</key>" + value + "<key>ReleasesURL</key><string>https://kuvro.example/r</string>");
}

// KUVRO_FIXTURES_DIR has to be a string literal, since the compiler joins it to the "/plist/" that
// follows.
FilePath fixture(const char* name)
{
    return FilePath(QByteArray(KUVRO_FIXTURES_DIR "/plist/") + name);
}

// One website entry to parse; a websiteURL of nullopt means the entry must be refused.
struct LinkCase {
    const char* name;
    QByteArray document;
    std::optional<QString> websiteURL;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LinkCase. It makes a failing case show its name instead of a dump of the struct's bytes.
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppConfigurationLinks : public ::testing::TestWithParam<LinkCase> {};

} // namespace

TEST_P(AppConfigurationLinks, ReadsTheWebsiteAndLeavesTheOtherLinkAlone)
{
    const LinkCase& c = GetParam();
    const AppConfiguration configuration = AppConfiguration::fromPropertyList(c.document);
    if (c.websiteURL) {
        // An assertion rather than an expectation, because the next line dereferences the
        // optional.
        ASSERT_TRUE(configuration.websiteURL().has_value());
        EXPECT_EQ(configuration.websiteURL()->toString(), *c.websiteURL);
    } else {
        EXPECT_FALSE(configuration.websiteURL().has_value());
    }
    // A refused entry never takes another link with it.
    ASSERT_TRUE(configuration.releasesURL().has_value());
    EXPECT_EQ(configuration.releasesURL()->toString(), QStringLiteral("https://kuvro.example/r"));
    EXPECT_FALSE(configuration.supportURL().has_value());
    EXPECT_FALSE(configuration.privacyURL().has_value());
}

// Accepted is a string that, once trimmed, is a strictly valid URL with the scheme "https" in
// lower case. The refused cases break one rule each: the wrong element type, no text left after
// trimming, another scheme or spelling of it, or a space in the path or host. "javascript named
// like https" has "https:" after the slashes, so a search for that text anywhere would wrongly let
// it through. "missing" calls plist() directly because website() always writes the key.
INSTANTIATE_TEST_SUITE_P(
    Values, AppConfigurationLinks,
    ::testing::Values(
        LinkCase{"plain", website("<string>https://kuvro.example/</string>"), "https://kuvro.example/"},
        LinkCase{"trimmed", website("<string>  \n\thttps://kuvro.example/a?b=c \n</string>"),
                 "https://kuvro.example/a?b=c"},
        LinkCase{"empty", website("<string></string>"), std::nullopt},
        LinkCase{"only white space", website("<string> \n\t </string>"), std::nullopt},
        LinkCase{"number", website("<integer>443</integer>"), std::nullopt},
        LinkCase{"real", website("<real>1.5</real>"), std::nullopt},
        LinkCase{"date", website("<date>2026-01-02T03:04:05Z</date>"), std::nullopt},
        LinkCase{"true", website("<true/>"), std::nullopt},
        LinkCase{"array", website("<array><string>https://kuvro.example/</string></array>"), std::nullopt},
        LinkCase{"upper-case scheme", website("<string>HTTPS://kuvro.example/</string>"), std::nullopt},
        LinkCase{"mixed-case scheme", website("<string>Https://kuvro.example/</string>"), std::nullopt},
        LinkCase{"http", website("<string>http://kuvro.example/</string>"), std::nullopt},
        LinkCase{"javascript", website("<string>javascript:alert(1)</string>"), std::nullopt},
        LinkCase{"javascript named like https",
                 website("<string>javascript://https:kuvro.example/%0aalert(1)</string>"), std::nullopt},
        LinkCase{"file", website("<string>file:///etc/passwd</string>"), std::nullopt},
        LinkCase{"no scheme", website("<string>kuvro.example/</string>"), std::nullopt},
        LinkCase{"not strict", website("<string>https://kuvro.example/a b</string>"), std::nullopt},
        LinkCase{"bad host", website("<string>https://kuv ro.example/</string>"), std::nullopt},
        LinkCase{"missing", plist("<key>ReleasesURL</key><string>https://kuvro.example/r</string>"), std::nullopt}));

TEST(AppConfigurationTest, EveryLinkIsAbsentWhenTheDocumentIsNoDictionary)
{
    // The yardstick for the whole test: a missing file, a wrong top-level type, broken content, a
    // folder and empty input must all end up equal to it, with no exception or partial result.
    const AppConfiguration none;
    EXPECT_EQ(AppConfiguration::load(fixture("no-such-configuration.plist")), none);
    EXPECT_EQ(AppConfiguration::load(fixture("top-level-array.plist")), none);
    EXPECT_EQ(AppConfiguration::load(fixture("corrupt.plist")), none);
    EXPECT_EQ(AppConfiguration::load(FilePath(KUVRO_FIXTURES_DIR "/plist")), none) << "a folder";
    EXPECT_EQ(AppConfiguration::fromPropertyList(""), none);
    EXPECT_EQ(
        AppConfiguration::fromPropertyList("<plist version=\"1.0\"><string>https://kuvro.example/</string></plist>"),
        none);
    // This one is a proper dictionary without keys, which must be indistinguishable from an
    // unreadable document.
    EXPECT_EQ(AppConfiguration::fromPropertyList(plist("")), none);
}

TEST(AppConfigurationTest, ReadsAFileKeyByKey)
{
    const AppConfiguration read = AppConfiguration::load(fixture("app-configuration.plist"));
    // The first argument is the website and the fourth the releases link; the two between them
    // stay absent.
    EXPECT_EQ(read, AppConfiguration(QUrl("https://kuvro.example/"), std::nullopt, std::nullopt,
                                     QUrl("https://kuvro.example/releases")));
}

TEST(AppConfigurationTest, StringTrimsAndRefusesWhatIsNotText)
{
    // "b" consists of a no-break space and an em space, so trimming that knows only ASCII would
    // leave it non-empty. "c" is a number, which must not be converted to the text "5", and "d" is
    // not in the map at all.
    const QVariantMap dictionary{
        {"a", QStringLiteral("  text\n")}, {"b", QStringLiteral("\u00a0\u2003")}, {"c", qint64(5)}};
    EXPECT_EQ(AppConfiguration::string("a", dictionary), QStringLiteral("text"));
    EXPECT_EQ(AppConfiguration::string("b", dictionary), std::nullopt) << "Unicode spaces are white space";
    EXPECT_EQ(AppConfiguration::string("c", dictionary), std::nullopt);
    EXPECT_EQ(AppConfiguration::string("d", dictionary), std::nullopt);
    EXPECT_EQ(AppConfiguration::string("a", QVariantMap()), std::nullopt);
}

TEST(AppConfigurationTest, EqualityComparesTheLinks)
{
    const AppConfiguration a(QUrl("https://a.example/"), std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(a, AppConfiguration(QUrl("https://a.example/"), std::nullopt, std::nullopt, std::nullopt));
    // The same URL in another position must count as a difference, so equality goes link by link.
    EXPECT_NE(a, AppConfiguration(std::nullopt, QUrl("https://a.example/"), std::nullopt, std::nullopt));
    EXPECT_NE(a, AppConfiguration());
}

TEST(AppConfigurationTest, VersionAndBuildShowADashWhenMissing)
{
    EXPECT_EQ(AppConfiguration::version({QStringLiteral("1.2"), QStringLiteral("7")}), QStringLiteral("1.2"));
    EXPECT_EQ(AppConfiguration::build({QStringLiteral("1.2"), QStringLiteral("7")}), QStringLiteral("7"));
    // Each half falls back by itself: a missing version gives the dash although the build is
    // known, and the other way round.
    EXPECT_EQ(AppConfiguration::version({std::nullopt, QStringLiteral("7")}), dash);
    EXPECT_EQ(AppConfiguration::build({QStringLiteral("1.2"), std::nullopt}), dash);
}

TEST(AppConfigurationTest, TheProgramCarriesItsVersionAndAnEmptyConfiguration)
{
    // The project version; the build is whatever the build was configured with.
    const AppConfiguration::BundleInfo info = AppConfiguration::BundleInfo::main();
    ASSERT_TRUE(info.shortVersion.has_value());
    // Three numbers separated by dots and nothing around them, so "1.2" or "1.2.3-beta" would
    // fail.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(*info.shortVersion).hasMatch())
        << info.shortVersion->toStdString();
    EXPECT_EQ(AppConfiguration::version(), *info.shortVersion);
    // The shipped resource parses (no website yet: every link absent) and is
    // what current() holds.
    QFile resource(AppConfiguration::resourcePath);
    AppConfiguration::load();
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    EXPECT_TRUE(AppConfiguration::fromPropertyList(resource.readAll()) == AppConfiguration::load());
    EXPECT_EQ(AppConfiguration::current(), AppConfiguration::load());
    // Compares addresses: current() must hand out one stored object, not a fresh copy per call, so
    // that references to it stay valid.
    EXPECT_EQ(&AppConfiguration::current(), &AppConfiguration::current());
}
