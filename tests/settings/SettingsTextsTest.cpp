/*
 * Checks the strings and yes/no answers that SettingsTexts derives from plain values, without
 * building a widget. The present time is passed in as a fixed value, so the ages don't depend on
 * the day the tests run. Expected strings are compared whole, so a change of wording, separator or
 * unit shows up here.
 */
#include "settings/SettingsTexts.h"

#include "settings/AppConfiguration.h"

#include <gtest/gtest.h>

using Kind = ExclusionRule::Kind;

TEST(SettingsTextsTest, DayChoicesReadAsDaysAndOneDayIsSingular)
{
    EXPECT_EQ(SettingsTexts::dayChoice(14), QStringLiteral("14 days"));
    EXPECT_EQ(SettingsTexts::dayChoice(180), QStringLiteral("180 days"));
    EXPECT_EQ(SettingsTexts::dayChoice(1), QStringLiteral("1 day"));
    EXPECT_EQ(SettingsTexts::dayChoice(3), QStringLiteral("3 days"));
    EXPECT_EQ(SettingsTexts::dayChoice(30), QStringLiteral("30 days"));
}

TEST(SettingsTextsTest, ExclusionRowsNameTheKindAndTheAge)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    const ExclusionRule file = ExclusionRule::file(FilePath("/tmp/a.dmg"), now);
    const ExclusionRule folder = ExclusionRule::folder(FilePath("/tmp/b"), now.addDays(-1));
    // Forty days before 10 March is 29 January, and that reads as 1 month: the days beyond the
    // whole month are dropped.
    const ExclusionRule extension = ExclusionRule::fileExtension(QStringLiteral("iso"), now.addDays(-40));
    EXPECT_EQ(SettingsTexts::exclusionSubtitle(file, now), QStringLiteral("File \u00b7 added today"));
    EXPECT_EQ(SettingsTexts::exclusionSubtitle(folder, now),
              QStringLiteral("Folder and contents \u00b7 added yesterday"));
    EXPECT_EQ(SettingsTexts::exclusionSubtitle(extension, now), QStringLiteral("Extension \u00b7 added 1 month ago"));
    EXPECT_EQ(SettingsTexts::exclusionSymbol(Kind::file), QStringLiteral("doc"));
    EXPECT_EQ(SettingsTexts::exclusionSymbol(Kind::folder), QStringLiteral("folder"));
    EXPECT_EQ(SettingsTexts::exclusionSymbol(Kind::fileExtension), QStringLiteral("textformat"));
}

TEST(SettingsTextsTest, AnExtensionCanBeAddedOnceSomethingBesidesDotsAndSpacesIsTyped)
{
    // Dots and spaces alone don't count as typed text, but other white space does: a lone tab and
    // a dot followed by a newline are both accepted.
    const std::pair<const char*, bool> cases[] = {
        {"", false},      {".", false},     {" . .. ", false}, {"png", true},
        {" .PNG ", true}, {"tar.gz", true}, {"\t", true},      {".\n", true},
    };
    for (const auto& [text, addable] : cases)
        EXPECT_EQ(SettingsTexts::canAddExtension(QString::fromUtf8(text)), addable) << text;
}

TEST(SettingsTextsTest, HistoryTexts)
{
    EXPECT_EQ(SettingsTexts::historyCategoryLine({"Old Installers", "Safe Cache"}),
              QStringLiteral("Old Installers, Safe Cache"));
    EXPECT_EQ(SettingsTexts::historyCategoryLine({"Large Files"}), QStringLiteral("Large Files"));
    // An empty list gives an empty string, with no stray comma. QString equality treats null and
    // empty alike, so either would pass.
    EXPECT_EQ(SettingsTexts::historyCategoryLine({}), QString());
    EXPECT_EQ(SettingsTexts::historyItemCount(1), QStringLiteral("1 item"));
    // Zero takes the plural, as 12 does; the singular is for exactly 1.
    EXPECT_EQ(SettingsTexts::historyItemCount(0), QStringLiteral("0 items"));
    EXPECT_EQ(SettingsTexts::historyItemCount(12), QStringLiteral("12 items"));
    // Units are decimal: 1,500,000 bytes is 1.5 MB, where binary units would give about 1.43.
    EXPECT_EQ(SettingsTexts::historyFreed(1'500'000), QStringLiteral("1.5 MB freed"));
    EXPECT_EQ(SettingsTexts::historyFooter(0),
              QStringLiteral("Reclaimed in total: 0 B. Stored only on this computer."));
    EXPECT_EQ(SettingsTexts::historyFooter(2'340'000'000),
              QStringLiteral("Reclaimed in total: 2.34 GB. Stored only on this computer."));
}

TEST(SettingsTextsTest, AboutTextsFollowTheConfiguredLinks)
{
    const QUrl a("https://a.example/");
    EXPECT_EQ(SettingsTexts::versionLine("0.1.0", "\u2014"), QStringLiteral("Version 0.1.0 (\u2014)"));

    struct Case {
        AppConfiguration configuration;
        bool hint;
        const char* updates;
    };
    // The third link alone decides the updates caption. The hint goes away once the second and
    // third are both set, even with the first and fourth absent, as the last row shows.
    const Case cases[] = {
        {AppConfiguration(), true, "Release page not configured."},
        {AppConfiguration(a, std::nullopt, std::nullopt, std::nullopt), true, "Release page not configured."},
        {AppConfiguration(std::nullopt, a, std::nullopt, std::nullopt), true, "Release page not configured."},
        {AppConfiguration(std::nullopt, std::nullopt, a, a), true, "Opens the download page in your browser."},
        {AppConfiguration(std::nullopt, a, a, std::nullopt), false, "Release page not configured."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsTexts::showsLinkHint(c.configuration), c.hint);
        EXPECT_EQ(SettingsTexts::updatesCaption(c.configuration), QString::fromUtf8(c.updates));
    }
}
