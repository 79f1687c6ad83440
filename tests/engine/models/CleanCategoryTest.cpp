#include "engine/models/CleanCategory.h"
#include "engine/models/CleanupStrategy.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(CleanCategoryTest, RawValuesAreTheStoredTitlesInDeclarationOrder)
{
    const QStringList expected{"Old Installers", "Old Downloads", "Heavy Files", "Safe Cache"};
    QStringList rawValues;
    for (const CleanCategory category : CleanCategory::allCases()) {
        EXPECT_EQ(category.sortOrder(), rawValues.size());
        rawValues.append(category.rawValue());
        EXPECT_EQ(CleanCategory::fromRawValue(category.rawValue()), category);
    }
    EXPECT_EQ(rawValues, expected);
}

TEST(CleanCategoryTest, FromRawValueIsExactAndCaseSensitive)
{
    for (const char* text : {"old installers", "OLD INSTALLERS", "Old Installers ", "", "Large Files", "Apps"})
        EXPECT_FALSE(CleanCategory::fromRawValue(QString::fromUtf8(text)).has_value()) << text;
    EXPECT_EQ(CleanCategory::fromRawValue(u"Old Installers"), CleanCategory::oldInstallers);
}

TEST(CleanCategoryTest, ItemNounIsSingularOnlyForExactlyOne)
{
    const CleanCategory cache = CleanCategory::safeCache;
    EXPECT_EQ(cache.itemNoun(1), "cache folder");
    for (const qint64 count : {0LL, 2LL, 11LL, -1LL})
        EXPECT_EQ(cache.itemNoun(count), "cache folders") << count;
    EXPECT_EQ(CleanCategory(CleanCategory::oldInstallers).itemNoun(1), "installer");
    EXPECT_EQ(CleanCategory(CleanCategory::oldDownloads).itemNoun(3), "downloads");
    EXPECT_EQ(CleanCategory(CleanCategory::heavyFiles).itemNoun(0), "files");
}

TEST(CleanCategoryTest, SortsInCategoryOrder)
{
    QList<CleanCategory> categories{CleanCategory::safeCache, CleanCategory::oldInstallers,
                                    CleanCategory::heavyFiles, CleanCategory::oldDownloads};
    std::sort(categories.begin(), categories.end());
    EXPECT_EQ(categories, CleanCategory::allCases());
}

TEST(CleanupStrategyTest, RawValuesRoundTrip)
{
    EXPECT_EQ(CleanupStrategy(CleanupStrategy::moveToTrash).rawValue(), "moveToTrash");
    EXPECT_EQ(CleanupStrategy(CleanupStrategy::safeDelete).rawValue(), "safeDelete");
    EXPECT_EQ(CleanupStrategy::fromRawValue(u"safeDelete"), CleanupStrategy::safeDelete);
    EXPECT_FALSE(CleanupStrategy::fromRawValue(u"SafeDelete").has_value());
}

TEST(CleanCategoryTest, RuleAndRestoreTextsPerCategory)
{
    struct Case {
        CleanCategory category;
        const char* explanation;
        const char* restoreLine;
    };
    const Case cases[] = {
        {CleanCategory::oldInstallers, "Installers and packages older than 7 days. You already ran them.",
         "Download them again from the source if you need them."},
        {CleanCategory::oldDownloads, "Downloads untouched for 30+ days.",
         "Restore from the Trash any time before you empty it."},
        {CleanCategory::heavyFiles, "Single files over 500 MB in Downloads, Desktop and Videos.",
         "Restore from the Trash any time before you empty it."},
        {CleanCategory::safeCache, "Caches on Kuvro's allow list. Rebuilt on demand.",
         "Apps rebuild them automatically."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.category.explanation(), QString::fromUtf8(c.explanation)) << c.category.rawValue().toStdString();
        EXPECT_EQ(c.category.restoreLine(), QString::fromUtf8(c.restoreLine)) << c.category.rawValue().toStdString();
    }
}
