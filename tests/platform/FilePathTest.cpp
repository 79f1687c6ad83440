/*
 * Checks FilePath with tables of input and expected output for its text operations, and with real
 * links on disk for canonical(). Paths are compared as bytes, since a file name need not be valid
 * text.
 */
#include "platform/FilePath.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(FilePath, StandardizedDropsDotsAndDuplicateSeparators)
{
    // A ".." at the root is dropped, so "/a/../../b" gives "/b"; in a relative path one with
    // nothing left to cancel is kept, so "a/../../b" gives "../b".
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/a/./b", "/a/b"}, {"/a//b///c/", "/a/b/c"}, {"/a/b/../c", "/a/c"}, {"/..", "/"}, {"/a/../../b", "/b"},
        {"/", "/"},         {"a/../../b", "../b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilePath(c.in).standardized().native(), QByteArray(c.out)) << c.in;
}

TEST(FilePath, KeepsBytesThatAreNotUtf8)
{
    const QByteArray raw("/tmp/caf\xe9/\xff\xfe.bin");
    const FilePath path(raw);
    EXPECT_EQ(path.standardized().native(), raw);
    EXPECT_EQ(path.lastComponent(), QByteArray("\xff\xfe.bin"));
    EXPECT_EQ(path.parent().native(), QByteArray("/tmp/caf\xe9"));
}

TEST(FilePath, ComponentsAndExtensions)
{
    // The extension follows the last dot and is empty when that dot starts the name or ends it. A
    // trailing slash does not count as a component.
    const struct {
        const char* in;
        const char* last;
        const char* ext;
        const char* parent;
    } cases[] = {
        {"/a/b/Setup.DMG", "Setup.DMG", "DMG", "/a/b"},
        {"/a/archive.tar.gz", "archive.tar.gz", "gz", "/a"},
        {"/a/.bashrc", ".bashrc", "", "/a"},
        {"/a/name.", "name.", "", "/a"},
        {"/a/folder/", "folder", "", "/a"},
        {"/top", "top", "", "/"},
        {"/", "", "", "/"},
    };
    for (const auto& c : cases) {
        const FilePath p(c.in);
        EXPECT_EQ(p.lastComponent(), QByteArray(c.last)) << c.in;
        EXPECT_EQ(p.pathExtension(), QByteArray(c.ext)) << c.in;
        EXPECT_EQ(p.parent().native(), QByteArray(c.parent)) << c.in;
    }
    // The extension is given without its dot and matched whatever its case.
    EXPECT_TRUE(FilePath("/x/Setup.DMG").hasExtension(u"dmg"));
    EXPECT_EQ(FilePath("/x").appending("y").native(), QByteArray("/x/y"));
    EXPECT_EQ(FilePath("/").appending("y").native(), QByteArray("/y"));
    EXPECT_EQ(FilePath("/x/").appending("y/z").native(), QByteArray("/x/y/z"));
}

TEST(FilePath, InsideIsPrefixFollowedBySlash)
{
    const FilePath folder("/home/u/Downloads");
    EXPECT_TRUE(FilePath("/home/u/Downloads").isInside(folder));
    EXPECT_TRUE(FilePath("/home/u/Downloads/a").isInside(folder));
    EXPECT_FALSE(FilePath("/home/u/Downloads2").isInside(folder));
    EXPECT_FALSE(FilePath("/home/u/downloads/a").isInside(folder));
    EXPECT_FALSE(FilePath("/home/u").isInside(folder));
    // The root already ends in a slash, so adding another before comparing would match nothing.
    EXPECT_TRUE(FilePath("/anything").isInside(FilePath("/")));
}

TEST(FilePath, CanonicalResolvesLinksAndKeepsMissingComponents)
{
    TempDir tmp;
    // The temporary folder may itself lie behind a link, so the expected paths are built from its
    // resolved form.
    const FilePath root = FilePath(tmp.path()).canonical();
    ::mkdir(root.appending("real").c_str(), 0755);
    ASSERT_EQ(::symlink("real", root.appending("link").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", root.appending("dangling").c_str()), 0);

    // x does not exist, so "x/.." has to cancel by name; the link then becomes "real" and the
    // missing rest is kept.
    EXPECT_EQ(root.appending("link/x/../missing/file").canonical(), root.appending("real/missing/file"));
    EXPECT_EQ(root.appending("./link").canonical(), root.appending("real"));
    // A dangling link keeps its own name instead of turning into "nowhere".
    EXPECT_EQ(root.appending("dangling/x").canonical(), root.appending("dangling/x"));
    EXPECT_EQ(FilePath("/").canonical(), FilePath("/"));
}
