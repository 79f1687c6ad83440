/*
 * Removes real files, folders and links in a temporary folder and then looks at what is left. An
 * empty result means success; otherwise the error carries an errno value.
 */
#include "platform/ItemRemoval.h"

#include "TempDir.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat looks at a link itself, so a dangling link still counts as present. With stat, a link left
// behind after its target was gone would pass as removed.
bool exists(const QByteArray& path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0;
}

} // namespace

TEST(ItemRemoval, RemovesAFileAndAWholeFolder)
{
    TempDir temp;
    const QByteArray file = temp.makeFile("one.bin", 10);
    temp.makeFile("tree/a/b/deep.bin", 10);
    temp.makeFile("tree/a/.hidden");
    // The name holds a byte that is not valid UTF-8 here and a newline, so it is only removed if
    // names are handled as raw bytes.
    temp.makeFile(QByteArray("tree/caf\xe9\n.bin"));
    temp.makeDir("tree/empty");

    EXPECT_EQ(ItemRemoval::remove(FilePath(file)), std::nullopt);
    EXPECT_EQ(ItemRemoval::remove(FilePath(temp.file("tree"))), std::nullopt);

    EXPECT_FALSE(exists(file));
    EXPECT_FALSE(exists(temp.file("tree")));
}

TEST(ItemRemoval, NeverFollowsASymbolicLinkOutOfTheItem)
{
    TempDir temp;
    const QByteArray keptFile = temp.makeFile("keep/data.txt", 5);
    temp.makeDir("item/sub");
    ASSERT_EQ(::symlink(temp.file("keep").constData(), temp.file("item/sub/to-folder").constData()), 0);
    ASSERT_EQ(::symlink(keptFile.constData(), temp.file("item/to-file").constData()), 0);
    // Here the item itself is a link to a folder: the link has to go, and the folder with its file
    // has to stay.
    ASSERT_EQ(::symlink(temp.file("keep").constData(), temp.file("link-item").constData()), 0);

    EXPECT_EQ(ItemRemoval::remove(FilePath(temp.file("item"))), std::nullopt);
    EXPECT_EQ(ItemRemoval::remove(FilePath(temp.file("link-item"))), std::nullopt);

    EXPECT_FALSE(exists(temp.file("item")));
    EXPECT_FALSE(exists(temp.file("link-item")));
    EXPECT_TRUE(exists(keptFile));
}

TEST(ItemRemoval, ReportsWhatItCannotRemove)
{
    TempDir temp;
    const struct {
        QByteArray path;
        int error;
    } cases[] = {
        {temp.file("missing"), ENOENT},
        {temp.file("missing-folder/file"), ENOENT},
        {"/", EINVAL},
        {"relative/path", EINVAL},
    };
    for (const auto& c : cases) {
        const auto error = ItemRemoval::remove(FilePath(c.path));
        ASSERT_TRUE(error.has_value()) << c.path.constData();
        EXPECT_TRUE(error->isPosix(c.error)) << c.path.constData() << ": " << error->code;
    }
}
