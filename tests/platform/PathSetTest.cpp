/*
 * Checks that a set of paths covers the paths it was built from and whatever lies below them.
 * Paths match by whole names and byte for byte, so a longer name with the same start, a parent
 * folder or another letter case is not covered. Each test builds its own set.
 */
#include "platform/PathSet.h"

#include <gtest/gtest.h>

TEST(PathSet, CoversItsPathsAndWhatLiesInsideThem)
{
    const PathSet gone(QList<FilePath>{FilePath("/home/u/Downloads/old.dmg"), FilePath("/home/u/.cache/thumbnails"),
                                       FilePath("/home/u/Applications/Tool.app")});
    const struct {
        const char* path;
        bool covered;
    } cases[] = {
        {"/home/u/Downloads/old.dmg", true},
        {"/home/u/.cache/thumbnails", true},
        {"/home/u/.cache/thumbnails/large/a.png", true},
        {"/home/u/Applications/Tool.app/Contents/Info.plist", true},
        // A shared prefix is not a folder.
        {"/home/u/Downloads/old.dmg.part", false},
        {"/home/u/.cache/thumbnails-old/a.png", false},
        // Folders above are not inside.
        {"/home/u/Downloads", false},
        {"/home/u", false},
        {"/", false},
        {"/home/u/Downloads/new.dmg", false},
        // Byte for byte: no case folding.
        {"/home/u/Downloads/OLD.dmg", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gone.covers(FilePath(c.path)), c.covered) << c.path;
}

TEST(PathSet, RootCoversEverythingAndEmptyCoversNothing)
{
    // The root already ends in a slash: a check that added one to each entry would look for "//"
    // and miss "/a/b".
    EXPECT_TRUE(PathSet(QList<FilePath>{FilePath("/")}).covers(FilePath("/a/b")));
    EXPECT_FALSE(PathSet().covers(FilePath("/a/b")));
    // An empty path stands for nothing.
    EXPECT_TRUE(PathSet(QList<FilePath>{FilePath()}).isEmpty());
}

TEST(PathSet, ComparesNamesThatAreNotUtf8AsBytes)
{
    // The byte e9 alone is not valid UTF-8, while c3 a9 is the UTF-8 form of the same Latin-1
    // letter.
    const PathSet gone(QList<FilePath>{FilePath(QByteArray("/tmp/caf\xe9"))});
    EXPECT_TRUE(gone.covers(FilePath(QByteArray("/tmp/caf\xe9/\xff.bin"))));
    EXPECT_FALSE(gone.covers(FilePath(QByteArray("/tmp/caf\xc3\xa9/\xff.bin"))));
}
