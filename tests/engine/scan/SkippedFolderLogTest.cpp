#include "engine/scan/SkippedFolderLog.h"

#include <cerrno>
#include <gtest/gtest.h>

TEST(SkippedFolderLog, ReasonsFromTheErrorAndNoMerging)
{
    SkippedFolderLog log;
    const auto handler = log.handler();
    EXPECT_TRUE(handler(FilePath("/a"), PlatformError::cocoa(PlatformError::fileReadNoPermission, "denied")));
    EXPECT_TRUE(handler(FilePath("/b"), PlatformError::posix(EACCES)));
    EXPECT_TRUE(handler(FilePath("/c"), PlatformError::posix(ENOENT)));
    EXPECT_TRUE(handler(FilePath("/d"), PlatformError::cocoa(PlatformError::fileReadUnknown, "unknown")));
    log.record(FilePath("/b"), PlatformError::posix(EACCES));
    EXPECT_EQ(log.folders(), (QList<SkippedFolder>{{FilePath("/a"), "no permission"},
                                                   {FilePath("/b"), "no permission"},
                                                   {FilePath("/c"), "couldn't read"},
                                                   {FilePath("/d"), "couldn't read"},
                                                   {FilePath("/b"), "no permission"}}));
}
