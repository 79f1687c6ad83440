/*
 * Runs a DirectoryWalker over small trees built in a temporary folder and checks which entries
 * reach the visitor, which failures reach the error handler and what ends a walk early. walkAll
 * gathers both kinds of call into a Visit that the tests compare with plain lists and sets. Tests
 * that change the tree during the walk, or steer it by what they return, pass callbacks of their
 * own. FaultyWalker takes over where a folder has to fail to open, with the errno value to fail
 * with set under the folder's full path.
 */
#include "platform/DirectoryWalker.h"

#include "FaultyWalker.h"
#include "TempDir.h"

#include <QSet>
#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
struct Visit {
    QList<QByteArray> relative; // visited paths below the start, in order
    // Full paths, not cut like the visited ones, each with its errno value.
    QList<QPair<QByteArray, int>> errors;
};

// Walks the whole tree: the visitor never prunes or stops, and the handler returns true so that a
// failure does not end the walk.
Visit walkAll(const DirectoryWalker& walker, const QByteArray& start, DirectoryWalker::Options options = {})
{
    Visit visit;
    walker.walk(
        FilePath(start), options,
        [&](const DirectoryEntry& entry) {
            // Cuts off the start and the separator after it, so start must not end in a slash:
            // with the start "/tmp/t", "/tmp/t/a/b" loses 7 characters and becomes "a/b".
            visit.relative.append(entry.path.native().mid(start.size() + 1));
            return DirectoryWalker::Step::proceed;
        },
        [&](const FilePath& path, const PlatformError& error) {
            visit.errors.append({path.native(), error.code});
            return true;
        });
    return visit;
}

// Siblings come in whatever order the file system lists them, so visits are compared as sets. A
// set also swallows duplicates; a test that cares about them has to check the list as well.
QSet<QByteArray> asSet(const QList<QByteArray>& list)
{
    return QSet<QByteArray>(list.begin(), list.end());
}
}

TEST(DirectoryWalker, VisitsEachEntryOnceParentsFirst)
{
    TempDir tmp;
    tmp.makeFile("a/b/c.txt");
    tmp.makeFile("a/d.txt");
    tmp.makeFile("e.txt");
    tmp.makeDir("empty");
    const Visit visit = walkAll(DirectoryWalker(), tmp.path());
    EXPECT_EQ(asSet(visit.relative), (QSet<QByteArray>{"a", "a/b", "a/b/c.txt", "a/d.txt", "e.txt", "empty"}));
    // An entry visited twice would not show in the set above, only in the length of the list.
    EXPECT_EQ(visit.relative.size(), 6);
    EXPECT_LT(visit.relative.indexOf("a"), visit.relative.indexOf("a/b"));
    EXPECT_LT(visit.relative.indexOf("a/b"), visit.relative.indexOf("a/b/c.txt"));
    EXPECT_TRUE(visit.errors.isEmpty());
}

TEST(DirectoryWalker, HiddenAndPackageOptions)
{
    TempDir tmp;
    tmp.makeFile(".hidden/inside.txt");
    tmp.makeFile(".dotfile");
    tmp.makeFile("Tool.app/Contents/binary");
    tmp.makeFile("Notes.RTFD/text");
    tmp.makeFile("installer.pkg", 10); // a file, not a package
    tmp.makeFile("plain/file");

    const Visit all = walkAll(DirectoryWalker(), tmp.path());
    EXPECT_TRUE(all.relative.contains(".hidden/inside.txt"));
    EXPECT_TRUE(all.relative.contains("Tool.app/Contents/binary"));

    // With both options on, a hidden name disappears along with all below it, while a package is
    // still visited as an entry and only its contents are left out. Notes.RTFD shows that the
    // package suffix is matched whatever its case.
    const Visit filtered = walkAll(DirectoryWalker(), tmp.path(), {true, true});
    EXPECT_EQ(asSet(filtered.relative),
              (QSet<QByteArray>{"Tool.app", "Notes.RTFD", "installer.pkg", "plain", "plain/file"}));
}

TEST(DirectoryWalker, DoesNotFollowSymbolicLinks)
{
    TempDir tmp;
    tmp.makeFile("target/file");
    const QByteArray tree = tmp.makeDir("tree");
    ASSERT_EQ(::symlink(tmp.file("target").constData(), (tree + "/link").constData()), 0);
    // This link leads back to the folder being walked; following it would give loop/link,
    // loop/loop and so on without end.
    ASSERT_EQ(::symlink(tree.constData(), (tree + "/loop").constData()), 0);

    const Visit visit = walkAll(DirectoryWalker(), tree);
    EXPECT_EQ(asSet(visit.relative), (QSet<QByteArray>{"link", "loop"}));
    EXPECT_TRUE(visit.errors.isEmpty());
}

TEST(DirectoryWalker, FolderSwappedForALinkMidWalkIsNotEntered)
{
    TempDir tmp;
    tmp.makeFile("secret/key");
    const QByteArray tree = tmp.makeDir("tree");
    tmp.makeFile("tree/victim/file");
    Visit visit;
    DirectoryWalker().walk(
        FilePath(tree), {},
        [&](const DirectoryEntry& entry) {
            visit.relative.append(entry.path.native().mid(tree.size() + 1));
            // The swap is made while the folder itself is being visited, after it was listed and
            // before it is entered. What the listing said about its type is out of date by then,
            // so the walker has to notice the link when it opens the folder.
            if (entry.name == "victim") {
                ::rename((tree + "/victim").constData(), tmp.file("moved").constData());
                ::symlink(tmp.file("secret").constData(), (tree + "/victim").constData());
            }
            return DirectoryWalker::Step::proceed;
        },
        [&](const FilePath& path, const PlatformError& error) {
            visit.errors.append({path.native(), error.code});
            return true;
        });
    // The listing may or may not show the new link again; nothing behind it is visited.
    ASSERT_FALSE(visit.relative.isEmpty());
    // "victim/key" would mean that the link was followed, and "victim/file" that the folder was
    // entered at its new place.
    for (const QByteArray& path : visit.relative)
        EXPECT_EQ(path, QByteArray("victim"));
    EXPECT_TRUE(visit.errors.isEmpty());
}

TEST(DirectoryWalker, UnreadableFoldersAreReportedAndTheWalkGoesOn)
{
    TempDir tmp;
    tmp.makeFile("locked/inside");
    tmp.makeFile("broken/inside");
    tmp.makeFile("open/inside");
    // The failures are injected rather than made with file permissions, which would not stop a
    // test run as root.
    FaultyWalker walker;
    walker.failures[tmp.file("locked")] = EACCES;
    walker.failures[tmp.file("broken")] = EIO;

    const Visit visit = walkAll(walker, tmp.path());
    // A folder that cannot be opened is still visited as an entry of its parent; only what lies in
    // it is missing.
    EXPECT_EQ(asSet(visit.relative), (QSet<QByteArray>{"locked", "broken", "open", "open/inside"}));
    EXPECT_EQ(visit.errors.size(), 2);
    EXPECT_TRUE(visit.errors.contains(qMakePair(tmp.file("locked"), EACCES)));
    EXPECT_TRUE(visit.errors.contains(qMakePair(tmp.file("broken"), EIO)));
}

TEST(DirectoryWalker, StartFolderCases)
{
    TempDir tmp;
    tmp.makeFile("file");
    // Missing, or not a folder: nothing, and no error.
    for (const QByteArray& start : {tmp.file("missing"), tmp.file("file")}) {
        const Visit visit = walkAll(DirectoryWalker(), start);
        EXPECT_TRUE(visit.relative.isEmpty()) << start.constData();
        EXPECT_TRUE(visit.errors.isEmpty()) << start.constData();
    }
    // Unreadable: reported through the handler.
    FaultyWalker walker;
    walker.failures[tmp.path()] = EACCES;
    const Visit visit = walkAll(walker, tmp.path());
    // The start folder is not an entry of its own walk, so its failure shows in the errors alone.
    EXPECT_TRUE(visit.relative.isEmpty());
    EXPECT_EQ(visit.errors, (QList<QPair<QByteArray, int>>{{tmp.path(), EACCES}}));
    // A link at the start is followed.
    tmp.makeFile("real/inside");
    ASSERT_EQ(::symlink(tmp.file("real").constData(), tmp.file("start").constData()), 0);
    // Entries are named below the link and not below its target: "real/inside" cut by the length
    // of "start/" would come out as "nside".
    EXPECT_EQ(walkAll(DirectoryWalker(), tmp.file("start")).relative, QList<QByteArray>{"inside"});
    // ...unless the walk is told not to: then it is passed over quietly.
    DirectoryWalker::Options noLink;
    noLink.followsStartLink = false;
    const Visit unfollowed = walkAll(DirectoryWalker(), tmp.file("start"), noLink);
    EXPECT_TRUE(unfollowed.relative.isEmpty());
    EXPECT_TRUE(unfollowed.errors.isEmpty());
}

TEST(DirectoryWalker, VisitorAndHandlerCanStopOrPrune)
{
    TempDir tmp;
    tmp.makeFile("a/one");
    tmp.makeFile("b/two");
    int visited = 0;
    // A walk that a callback ends returns false. The error handler is left empty, as no folder
    // fails here.
    EXPECT_FALSE(DirectoryWalker().walk(FilePath(tmp.path()), {},
                                        [&](const DirectoryEntry&) {
                                            ++visited;
                                            return DirectoryWalker::Step::stop;
                                        },
                                        {}));
    EXPECT_EQ(visited, 1);

    QList<QByteArray> names;
    // Pruning is not stopping: the walk still returns true and goes on to the sibling, but neither
    // "one" nor "two" is visited.
    EXPECT_TRUE(DirectoryWalker().walk(FilePath(tmp.path()), {},
                                       [&](const DirectoryEntry& entry) {
                                           names.append(entry.name);
                                           return DirectoryWalker::Step::skipDescendants;
                                       },
                                       {}));
    EXPECT_EQ(asSet(names), (QSet<QByteArray>{"a", "b"}));

    FaultyWalker walker;
    walker.failures[tmp.file("a")] = EACCES;
    walker.failures[tmp.file("b")] = EACCES;
    int errors = 0;
    // Both folders would fail, but the handler's false ends the walk at the first, so the second
    // is never reported.
    EXPECT_FALSE(walker.walk(
        FilePath(tmp.path()), {}, [](const DirectoryEntry&) { return DirectoryWalker::Step::proceed; },
        [&](const FilePath&, const PlatformError&) {
            ++errors;
            return false;
        }));
    EXPECT_EQ(errors, 1);
}

TEST(DirectoryWalker, KeepsNamesThatAreNotUtf8)
{
    TempDir tmp;
    // Neither 0xe9 before a '-' nor 0xff is valid UTF-8. A walker that passed names through
    // QString would put replacement characters in their place, and the name would no longer match.
    const QByteArray name("caf\xe9-\xff.bin");
    tmp.makeFile("dir/" + name);
    const Visit visit = walkAll(DirectoryWalker(), tmp.path());
    EXPECT_TRUE(visit.relative.contains("dir/" + name));
}

TEST(DirectoryWalker, DoesNotEnterAnotherFileSystem)
{
    TempDir tmp;
    tmp.makeFile("local/file");
    const QByteArray mountPoint = tmp.makeDir("mounted");
    if (::mount("kuvro-test", mountPoint.constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a file system here (needs root)";
    // Declared after tmp and so destroyed before it: the mount is gone by the time the temporary
    // folder's destructor runs, even when a check ends the test early. MNT_DETACH takes the mount
    // off the tree even if something still uses it.
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{mountPoint};
    // Has to come after the mount, or the file would land in the local folder underneath and be
    // hidden by it.
    tmp.makeFile("mounted/remote-file");

    const Visit visit = walkAll(DirectoryWalker(), tmp.path());
    // The mount point is an entry of the local folder and is visited; what is mounted there is
    // left out without an error.
    EXPECT_EQ(asSet(visit.relative), (QSet<QByteArray>{"local", "local/file", "mounted"}));
    EXPECT_TRUE(visit.errors.isEmpty());
}

TEST(DirectoryWalker, AFolderRemovedAfterItWasListedIsPassedOverQuietly)
{
    TempDir tmp;
    tmp.makeFile("going/inside");
    tmp.makeFile("staying/inside");
    Visit visit;
    DirectoryWalker().walk(
        FilePath(tmp.path()), {},
        [&](const DirectoryEntry& entry) {
            visit.relative.append(entry.path.native().mid(tmp.path().size() + 1));
            // The file goes first because rmdir takes only empty folders. The walker has already
            // listed the folder and finds it missing only when it goes to enter it.
            if (entry.name == "going") {
                ::unlink(tmp.file("going/inside").constData());
                ::rmdir(tmp.file("going").constData());
            }
            return DirectoryWalker::Step::proceed;
        },
        [&](const FilePath& path, const PlatformError& error) {
            visit.errors.append({path.native(), error.code});
            return true;
        });
    // "going" is there because it was visited before it was removed; "staying/inside" shows that
    // the walk carried on.
    EXPECT_EQ(asSet(visit.relative), (QSet<QByteArray>{"going", "staying", "staying/inside"}));
    EXPECT_TRUE(visit.errors.isEmpty());
}
