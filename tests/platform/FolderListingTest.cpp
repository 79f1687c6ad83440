/*
 * Checks which entries of one folder are found by their suffix, and how a stopped search differs
 * from one that finds nothing.
 */
#include "platform/FolderListing.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST(FolderListing, ListsTopLevelFoldersWithTheSuffixAndNoLinks)
{
    TempDir dir;
    dir.makeDir("top/Zed.app");
    dir.makeDir("top/Upper.APP");
    dir.makeDir("top/.Hidden.app");
    dir.makeDir("top/Nested/Inner.app");
    dir.makeFile("top/File.app", 10);
    ASSERT_EQ(::symlink(dir.file("top/Zed.app").constData(), dir.file("top/Link.app").constData()), 0);

    const auto found = FolderListing::foldersNamed(FilePath(dir.file("top")), ".app", {});
    ASSERT_TRUE(found.has_value());
    // Upper.APP is left out because case matters, .Hidden.app as a hidden name and Inner.app for
    // lying one level deeper.
    EXPECT_EQ(*found, QList<FilePath>({FilePath(dir.file("top/Zed.app"))}));
    // A folder that cannot be read has nothing in it.
    EXPECT_EQ(FolderListing::foldersNamed(FilePath(dir.file("missing")), ".app", {}), QList<FilePath>());
}

TEST(FolderListing, LooksAtTheStopTokenBeforeEveryEntry)
{
    TempDir dir;
    for (int i = 0; i < 5; ++i)
        dir.makeDir("top/" + QByteArray::number(i) + ".app");
    std::stop_source stopped;
    stopped.request_stop();
    // A stop gives no value at all, so it cannot be mistaken for the empty list of an unreadable
    // folder.
    EXPECT_FALSE(FolderListing::foldersNamed(FilePath(dir.file("top")), ".app", stopped.get_token()).has_value());
}
