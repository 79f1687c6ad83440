/*
 * Checks the facts read from real files, folders and links made in a fresh temporary folder. The
 * tests ask for facts by path or, in one case, through an open folder's descriptor, and get an
 * optional that is empty when the entry is missing. The package name rule is also tested alone,
 * without touching the disk.
 */
#include "platform/SystemFileFacts.h"

#include "TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Sets the access and modification times to the same whole second. On a symbolic link it would
// date the link, not its target. The kernel sets the status-change time to the present as a side
// effect.
void setModified(const QByteArray& path, qint64 seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW);
}
}

TEST(SystemFileFacts, RegularFileSizesAndDates)
{
    TempDir tmp;
    const QByteArray path = tmp.makeFile("data.bin");
    {
        const int fd = ::open(path.constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const QByteArray block(8192, 'x');
        ASSERT_EQ(::write(fd, block.constData(), block.size()), block.size());
        ::close(fd);
    }
    // This has to follow the write, which would otherwise set the modification time to now.
    setModified(path, 1700000000);

    const auto facts = SystemFileFacts().facts(FilePath(path));
    ASSERT_TRUE(facts);
    EXPECT_TRUE(facts->isRegularFile);
    EXPECT_FALSE(facts->isDirectory || facts->isSymbolicLink || facts->isPackage || facts->isHidden);
    EXPECT_EQ(facts->logicalSize, 8192);
    ASSERT_TRUE(facts->allocatedSize);
    EXPECT_GE(*facts->allocatedSize, 8192);
    EXPECT_EQ(facts->modifiedAt, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    // Setting the dates moved the status-change time, which stands for the date added.
    ASSERT_TRUE(facts->addedAt);
    EXPECT_GT(*facts->addedAt, *facts->modifiedAt);
}

TEST(SystemFileFacts, SparseFileHasSmallAllocatedSize)
{
    TempDir tmp;
    const QByteArray path = tmp.makeFile("sparse", 64 * 1024 * 1024);
    const auto facts = SystemFileFacts().facts(FilePath(path));
    ASSERT_TRUE(facts && facts->allocatedSize);
    EXPECT_EQ(facts->logicalSize, 64 * 1024 * 1024);
    // Holds only if makeFile sets the length of 67108864 bytes without filling the blocks with
    // data.
    EXPECT_LT(*facts->allocatedSize, facts->logicalSize);
}

TEST(SystemFileFacts, FlagsDescribeTheEntryItself)
{
    TempDir tmp;
    const QByteArray target = tmp.makeFile("target", 100);
    ASSERT_EQ(::symlink(target.constData(), tmp.file("link").constData()), 0);
    tmp.makeDir("Viewer.app");
    tmp.makeDir("plain.dir");
    tmp.makeFile(".hidden");
    tmp.makeFile("setup.pkg");

    const SystemFileFacts source;
    const auto link = source.facts(FilePath(tmp.file("link")));
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->isSymbolicLink);
    // The target is a regular file, so this would be true if the link were followed.
    EXPECT_FALSE(link->isRegularFile);

    const auto package = source.facts(FilePath(tmp.file("Viewer.app")));
    ASSERT_TRUE(package);
    EXPECT_TRUE(package->isDirectory && package->isPackage);
    EXPECT_FALSE(source.facts(FilePath(tmp.file("plain.dir")))->isPackage);
    // The name alone is not enough: "a.pkg" passes the name rule below, but this entry is a
    // regular file, not a folder.
    EXPECT_FALSE(source.facts(FilePath(tmp.file("setup.pkg")))->isPackage);
    EXPECT_TRUE(source.facts(FilePath(tmp.file(".hidden")))->isHidden);
    EXPECT_FALSE(source.facts(FilePath(tmp.file("missing"))));
}

TEST(SystemFileFacts, EntryFactsAreReadRelativeToTheOpenFolder)
{
    TempDir tmp;
    tmp.makeFile("dir/file", 123);
    const int folder = ::open(tmp.file("dir").constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    DirectoryEntry entry;
    entry.name = "file";
    entry.path = FilePath("/nowhere/file"); // the path is not used while the folder is open
    entry.folderDescriptor = folder;
    const auto facts = SystemFileFacts().facts(entry);
    ::close(folder);
    ASSERT_TRUE(facts);
    // Only a lookup of the name through the descriptor can find these 123 bytes.
    EXPECT_EQ(facts->logicalSize, 123);
}

TEST(FileFacts, PackageNames)
{
    // Case does not matter, and the suffix needs a name before it: "X.FRAMEWORK" counts, while
    // "app" and ".app" do not.
    const struct {
        const char* name;
        bool package;
    } cases[] = {
        {"Mail.app", true}, {"X.FRAMEWORK", true},       {"Library.photoslibrary", true},
        {"a.pkg", true},    {"Project.xcodeproj", true}, {"app", false},
        {".app", false},    {"notes.txt", false},        {"name.", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileFacts::isPackageDirectoryName(c.name), c.package) << c.name;
}
