/*
 * Checks that a file in a writable folder counts as deletable, while a missing entry and the root
 * folder do not.
 */
#include "platform/FileChecks.h"

#include "TempDir.h"

#include <gtest/gtest.h>

TEST(FileChecks, DeletabilityNeedsAnEntryInAWritableFolder)
{
    TempDir tmp;
    const QByteArray file = tmp.makeFile("file");
    EXPECT_TRUE(FileChecks::isDeletable(FilePath(file)));
    EXPECT_FALSE(FileChecks::isDeletable(FilePath(tmp.file("missing"))));
    EXPECT_FALSE(FileChecks::isDeletable(FilePath("/")));
}
