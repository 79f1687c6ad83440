#include "engine/models/SkippedFolder.h"

#include <gtest/gtest.h>

TEST(SkippedFolderTest, IdJoinsPathBytesAndReason)
{
    // A name that is not valid UTF-8 keeps its bytes, so two such folders
    // never share an id.
    const SkippedFolder a{FilePath(QByteArray("/home/ann/\xff")), QStringLiteral("no permission")};
    const SkippedFolder b{FilePath(QByteArray("/home/ann/\xfe")), QStringLiteral("no permission")};
    EXPECT_EQ(a.id(), QByteArray("/home/ann/\xff|no permission"));
    EXPECT_NE(a.id(), b.id());
    EXPECT_NE(a, b);
    EXPECT_EQ(a, (SkippedFolder{FilePath(QByteArray("/home/ann/\xff")), QStringLiteral("no permission")}));
}
