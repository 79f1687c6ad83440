/*
 * Checks existence, trashing and removal through the shared FileManager on real files in a
 * temporary folder.
 */
#include "platform/FileManager.h"

#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(FileManager, ExistenceFollowsSymbolicLinks)
{
    TempDir temp;
    const FileManager& files = FileManager::defaultManager();
    const QByteArray file = temp.makeFile("file");
    ASSERT_EQ(::symlink(file.constData(), temp.file("good-link").constData()), 0);
    // The link itself exists, but existence is asked of its target, so this one counts as missing.
    ASSERT_EQ(::symlink("/nowhere", temp.file("dangling").constData()), 0);

    EXPECT_TRUE(files.fileExists(FilePath(file)));
    EXPECT_TRUE(files.fileExists(FilePath(temp.path())));
    EXPECT_TRUE(files.fileExists(FilePath(temp.file("good-link"))));
    EXPECT_FALSE(files.fileExists(FilePath(temp.file("dangling"))));
    EXPECT_FALSE(files.fileExists(FilePath(temp.file("missing"))));
    EXPECT_FALSE(files.fileExists(FilePath()));
}

TEST(FileManager, TrashesIntoTheUsersTrashAndRemovesForGood)
{
    TempDir temp;
    // Moves the trash below the temporary folder while the test runs; it has to be set before
    // trashItem looks for the trash.
    const ScopedEnvironment dataHome("XDG_DATA_HOME", temp.file("data"));
    const FileManager& files = FileManager::defaultManager();
    const QByteArray trashed = temp.makeFile("old.dmg");
    const QByteArray removed = temp.makeFile("cache/blob");

    const auto moved = files.trashItem(FilePath(trashed));
    const auto removal = files.removeItem(FilePath(temp.file("cache")));

    ASSERT_TRUE(std::holds_alternative<FilePath>(moved));
    // The result is the item's new place, under files/ in the trash of the data folder set above.
    EXPECT_EQ(std::get<FilePath>(moved).native(), temp.file("data/Trash/files/old.dmg"));
    // No value means no error, although the folder still held a file.
    EXPECT_EQ(removal, std::nullopt);
    EXPECT_FALSE(files.fileExists(FilePath(trashed)));
    EXPECT_FALSE(files.fileExists(FilePath(temp.file("cache"))));
}
