#include "measurement/StorageCategory.h"

#include <gtest/gtest.h>

TEST(StorageCategory, AllCasesInTheirFixedOrderWithTheirTexts)
{
    const auto all = StorageCategory::allCases();
    const QStringList raw{"applications", "downloads", "documents", "media", "developer", "caches"};
    const QStringList titles{"Applications", "Downloads", "Documents", "Media", "Developer", "Caches & logs"};
    ASSERT_EQ(all.size(), 6u);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(int(all[i]), int(i));
        EXPECT_EQ(all[i].rawValue(), raw[qsizetype(i)]);
        EXPECT_EQ(all[i].id(), raw[qsizetype(i)]);
        EXPECT_EQ(all[i].title(), titles[qsizetype(i)]);
    }
    EXPECT_EQ(StorageCategory(StorageCategory::media).detail(), QStringLiteral("~/Pictures, ~/Movies and ~/Music"));
    EXPECT_EQ(StorageCategory(StorageCategory::downloads).systemImage(), QStringLiteral("arrow.down.circle"));
}

TEST(StorageCategory, FromRawValueIsExact)
{
    EXPECT_EQ(StorageCategory::fromRawValue(u"caches"), StorageCategory::caches);
    EXPECT_EQ(StorageCategory::fromRawValue(u"media"), StorageCategory::media);
    for (const char16_t* other : {u"Applications", u"Media", u"caches ", u"", u"Caches & logs"})
        EXPECT_FALSE(StorageCategory::fromRawValue(other)) << QString::fromUtf16(other).toStdString();
}

TEST(StorageCategory, LocationsBelowTheHomeFolderInOrder)
{
    const FilePath home("/home/ann");
    const auto paths = [&](StorageCategory category, const std::optional<FilePath>& base) {
        QStringList out;
        for (const FilePath& folder : category.locations(base))
            out.append(folder.toString());
        return out;
    };
    EXPECT_EQ(paths(StorageCategory::caches, home), QStringList({"/home/ann/Library/Caches", "/home/ann/Library/Logs"}));
    EXPECT_EQ(paths(StorageCategory::applications, home), QStringList({"/Applications", "/home/ann/Applications"}));
    EXPECT_EQ(paths(StorageCategory::media, home),
              QStringList({"/home/ann/Pictures", "/home/ann/Movies", "/home/ann/Music"}));
    EXPECT_EQ(paths(StorageCategory::documents, home), QStringList({"/home/ann/Documents", "/home/ann/Desktop"}));
    EXPECT_EQ(paths(StorageCategory::developer, home), QStringList({"/home/ann/Library/Developer"}));
    // Without a home folder only what does not depend on it.
    EXPECT_EQ(paths(StorageCategory::applications, std::nullopt), QStringList({"/Applications"}));
    EXPECT_TRUE(paths(StorageCategory::downloads, std::nullopt).isEmpty());
}
