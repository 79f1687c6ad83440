#include "platform/CanonicalFolders.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

// One resolver answers exactly as FilePath::canonical() for every kind of
// entry, asked in an order that makes it reuse the folders it resolved.
TEST(CanonicalFolders, AnswersAsCanonicalForEveryKindOfEntry)
{
    TempDir tmp;
    const FilePath root = FilePath(tmp.path()).canonical();
    tmp.makeFile("real/file");
    tmp.makeFile("real/other");
    tmp.makeFile("plain");
    tmp.makeDir("real/sub");
    ASSERT_EQ(::symlink("real", root.appending("link").c_str()), 0);
    ASSERT_EQ(::symlink("real/file", root.appending("real/tofile").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", root.appending("dangling").c_str()), 0);
    ASSERT_EQ(::symlink("loop", root.appending("loop").c_str()), 0);

    const char* const cases[] = {
        "real/file",         // a plain file
        "real/other",        // another in a folder already resolved
        "link/file",         // through a linked folder
        "link/other",        // again, from the kept folder
        "real/tofile",       // a link to a file: resolved to its target
        "link/tofile",       // the same through a linked folder
        "real/sub",          // a folder
        "real/missing",      // missing: kept after its resolved folder
        "link/missing/deep", // missing below a missing folder
        "dangling",          // a dangling link
        "dangling/x",        // below a dangling link
        "plain/x",           // below a file
        "loop",              // a link to itself
        "link/x/../file",    // dot-dot, taken by name first
        "./link//other/",    // dots, doubled and trailing separators
    };
    CanonicalFolders folders;
    for (const char* relative : cases) {
        const FilePath path = root.appending(relative);
        EXPECT_EQ(folders.canonical(path), path.canonical()) << relative;
    }
    for (const char* path : {"/", "", "relative/x"})
        EXPECT_EQ(folders.canonical(FilePath(path)), FilePath(path).canonical()) << path;
}
