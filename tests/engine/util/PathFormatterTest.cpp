/*
 * Checks that the home folder at the start of a path is shortened to a tilde and that other paths
 * come back unchanged. Most tests pass the home folder in, so they do not depend on the account
 * running them; the last leaves it out and sets HOME instead.
 */
#include "engine/util/PathFormatter.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(PathFormatterTest, AbbreviatesOnlyHomeAndWhatIsInsideIt)
{
    struct Case {
        const char* path;
        const char* text;
    };
    // The match is by whole path component and by case: "/home/ann2" begins with the same
    // characters as the home folder but lies outside it.
    const Case cases[] = {
        {"/home/ann", "~"},
        {"/home/ann/Downloads/a.dmg", "~/Downloads/a.dmg"},
        {"/home/ann2", "/home/ann2"},
        {"/home/ann2/x", "/home/ann2/x"},
        {"/home/Ann/x", "/home/Ann/x"},
        {"/home", "/home"},
        {"/Applications/X.app", "/Applications/X.app"},
    };
    // A trailing slash on the home folder makes no difference.
    for (const char* home : {"/home/ann", "/home/ann/"}) {
        for (const Case& c : cases) {
            EXPECT_EQ(PathFormatter::abbreviated(FilePath(c.path), FilePath(home)), c.text)
                << c.path << " home " << home;
        }
    }
}

TEST(PathFormatterTest, LeavesPathsAloneWithoutAUsableHome)
{
    const FilePath path("/home/ann/a");
    // No home, the root, a relative path and an empty path. Taking the root as home would put a
    // tilde on every absolute path.
    for (const std::optional<FilePath>& home : {std::optional<FilePath>(), std::optional(FilePath("/")),
                                                std::optional(FilePath("home/ann")), std::optional(FilePath())}) {
        EXPECT_EQ(PathFormatter::abbreviated(path, home), "/home/ann/a");
    }
}

TEST(PathFormatterTest, ParentOfAPath)
{
    const FilePath home("/home/ann");
    EXPECT_EQ(PathFormatter::abbreviatedParent(FilePath("/home/ann/Downloads/a.dmg"), home), "~/Downloads");
    EXPECT_EQ(PathFormatter::abbreviatedParent(FilePath("/home/ann/a.dmg"), home), "~");
    // The parent of the home folder lies outside it, so it is written in full.
    EXPECT_EQ(PathFormatter::abbreviatedParent(FilePath("/home/ann"), home), "/home");
}

TEST(PathFormatterTest, ReadsTheHomeFolderOnEveryCall)
{
    const QByteArray saved = qgetenv("HOME");
    qputenv("HOME", "/srv/kuvro-first");
    const QString first = PathFormatter::abbreviated(FilePath("/srv/kuvro-first/Music"));
    qputenv("HOME", "/srv/kuvro-second");
    // The same path as before, now outside the home folder; a remembered first value would still
    // give "~/Music".
    const QString second = PathFormatter::abbreviated(FilePath("/srv/kuvro-first/Music"));
    const QString parent = PathFormatter::abbreviatedParent(FilePath("/srv/kuvro-second/Music/a.mp3"));
    qputenv("HOME", saved);

    EXPECT_EQ(first, "~/Music");
    EXPECT_EQ(second, "/srv/kuvro-first/Music");
    EXPECT_EQ(parent, "~/Music");
}
