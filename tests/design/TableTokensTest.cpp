// The symbols and colours that the tables of cases name, outside the design
// library, by name: every one must be a symbol of the icon font and a colour
// token of the theme, or it would draw nothing.
#include "design/KVColor.h"
#include "design/KVNavTab.h"
#include "design/KVSymbol.h"
#include "engine/models/CleanCategory.h"
#include "measurement/StorageCategory.h"
#include "measurement/StorageComposition.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// What a table names, and which case of which table names it.
struct Named {
    std::string caseName;
    QString symbol;
    std::optional<QString> colorToken;
};

// Every storage composition row that is no category: the used space before
// and after every category is measured, and the free space.
QList<StorageComposition::Row> rowsOutsideTheCategories()
{
    const DiskSpaceInfo disk{1, 3, std::nullopt};
    std::map<StorageCategory, qint64> sizes;
    std::set<StorageCategory> measured;
    for (StorageCategory category : StorageCategory::allCases()) {
        sizes.emplace(category, 0);
        measured.insert(category);
    }
    QList<StorageComposition::Row> rows;
    for (const StorageComposition& composition :
         {StorageComposition(disk, {}, {}, std::nullopt), StorageComposition(disk, sizes, {}, std::nullopt),
          StorageComposition(disk, sizes, measured, std::nullopt)}) {
        for (const StorageComposition::Row& row : composition.rows()) {
            if (!StorageCategory::fromRawValue(row.id))
                rows.append(row);
        }
    }
    return rows;
}

std::vector<Named> everythingTablesName()
{
    std::vector<Named> named;
    for (CleanCategory category : CleanCategory::allCases())
        named.push_back(
            {"CleanCategory " + category.rawValue().toStdString(), category.iconName(), category.colorToken()});
    for (StorageCategory category : StorageCategory::allCases())
        named.push_back(
            {"StorageCategory " + category.rawValue().toStdString(), category.systemImage(), category.colorToken()});
    for (const StorageComposition::Row& row : rowsOutsideTheCategories())
        named.push_back({"StorageComposition row " + row.title.toStdString(), row.systemImage, row.color});
    for (KVNavTab tab : KVNavTab::allCases())
        named.push_back({"KVNavTab " + tab.rawValue().toStdString(), tab.systemImage(), std::nullopt});
    return named;
}

} // namespace

TEST(TableTokensTest, EverySymbolATableNamesIsInTheIconFont)
{
    for (const Named& each : everythingTablesName()) {
        EXPECT_FALSE(KVSymbol::glyph(each.symbol).isEmpty())
            << each.caseName << " names the symbol " << each.symbol << ", which KVSymbol does not know";
    }
}

TEST(TableTokensTest, EveryColourATableNamesIsAThemeToken)
{
    for (const Named& each : everythingTablesName()) {
        if (each.colorToken) {
            EXPECT_TRUE(KVColor::named(*each.colorToken).isValid())
                << each.caseName << " names the colour " << *each.colorToken << ", which KVColor does not have";
        }
    }
}

TEST(TableTokensTest, EachCleanupCategoryHasItsTint)
{
    const struct {
        CleanCategory category;
        QColor tint;
    } cases[] = {
        {CleanCategory::oldInstallers, KVColor::warning},
        {CleanCategory::oldDownloads, KVColor::blue},
        {CleanCategory::heavyFiles, KVColor::purple},
        {CleanCategory::safeCache, KVColor::safe},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KVColor::named(c.category.colorToken()), c.tint) << c.category;
}

TEST(TableTokensTest, EachStorageCategoryIsDrawnInItsOwnColour)
{
    const struct {
        StorageCategory category;
        QColor color;
    } cases[] = {
        {StorageCategory::applications, KVColor::categoryApplications},
        {StorageCategory::downloads, KVColor::categoryDownloads},
        {StorageCategory::documents, KVColor::categoryDocuments},
        {StorageCategory::media, KVColor::categoryMedia},
        {StorageCategory::developer, KVColor::categoryDeveloper},
        {StorageCategory::caches, KVColor::categoryCaches},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KVColor::named(c.category.colorToken()), c.color) << c.category;

    // No two segments of the storage bar look alike, the used space outside
    // the categories included.
    std::map<QRgb, StorageCategory> seen;
    for (StorageCategory category : StorageCategory::allCases()) {
        const QColor color = KVColor::named(category.colorToken());
        EXPECT_NE(color, KVColor::categoryOther) << category << " looks like the used space outside the categories";
        const auto [earlier, added] = seen.emplace(color.rgba(), category);
        EXPECT_TRUE(added) << category << " has the colour of " << earlier->second;
    }
}
