#include "platform/FileChecks.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST(FileChecks, ExistenceFollowsLinksAndDeletabilityNeedsAnEntry)
{
    TempDir tmp;
    const QByteArray file = tmp.makeFile("file");
    ASSERT_EQ(::symlink(file.constData(), tmp.file("link").constData()), 0);
    ASSERT_EQ(::symlink("missing", tmp.file("dangling").constData()), 0);

    EXPECT_TRUE(FileChecks::exists(FilePath(file)));
    EXPECT_TRUE(FileChecks::exists(FilePath(tmp.file("link"))));
    EXPECT_FALSE(FileChecks::exists(FilePath(tmp.file("dangling"))));
    EXPECT_FALSE(FileChecks::exists(FilePath()));

    EXPECT_TRUE(FileChecks::isDeletable(FilePath(file)));
    EXPECT_FALSE(FileChecks::isDeletable(FilePath(tmp.file("missing"))));
    EXPECT_FALSE(FileChecks::isDeletable(FilePath("/")));
}
