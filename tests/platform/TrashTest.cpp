/*
 * Moves real files, folders and links to the trash and checks both halves of the result: the item
 * under "files" and its record under "info". The fixture points the home trash into a temporary
 * folder and fixes the clock and time zone, so paths and dates can be compared exactly. Failed
 * moves must leave the item in place and no record behind. The tests without the fixture check how
 * the trash folder is chosen, for the home folder and for the top of a file system.
 */
#include "platform/ManualClock.h"
#include "platform/Trash.h"

#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lists a folder without "." and "..", sorted because readdir promises no order. A folder that
// cannot be opened gives an empty list, so an emptiness check also passes when the folder does not
// exist.
QList<QByteArray> entries(const QByteArray& folder)
{
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.append(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Reads the file in pieces until read returns 0 or an error. A file that cannot be opened gives an
// empty string, so a missing info file shows up as a failed comparison.
std::string contentsOf(const QByteArray& path)
{
    std::string contents;
    const int fd = ::open(path.constData(), O_RDONLY);
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        contents.append(buffer, size_t(n));
    if (fd >= 0)
        ::close(fd);
    return contents;
}

bool contains(const std::string& text, const QByteArray& part)
{
    return text.find(part.toStdString()) != std::string::npos;
}

// Uses lstat so that a link counts as existing even when its target does not.
bool exists(const QByteArray& path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0;
}

// Keeps the permission bits with set-ID and sticky, and drops the file type. A missing entry gives
// 0, which no test here expects.
mode_t permissionsOf(const QByteArray& path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// The order of the members matters: the folder must exist before the environment that names it,
// and the clock before the trash that is given it. Destruction runs in reverse, so the folder
// outlives the others.
class TrashTest : public ::testing::Test {
protected:
    QByteArray trashFolder() const { return temp.file("data/Trash"); }
    std::string infoOf(const QByteArray& name) const
    {
        return contentsOf(trashFolder() + "/info/" + name + ".trashinfo");
    }

    // Moves `path` and expects success; returns the new path.
    QByteArray moved(const QByteArray& path)
    {
        const auto result = trash.moveToTrash(FilePath(path));
        if (const auto* error = std::get_if<PlatformError>(&result)) {
            ADD_FAILURE() << "move failed: " << error->description.toStdString();
            // The empty path makes the caller's comparison fail as well.
            return {};
        }
        return std::get<FilePath>(result).native();
    }

    TempDir temp;
    ScopedEnvironment dataHome{"XDG_DATA_HOME", temp.file("data")};
    ScopedEnvironment timeZone{"TZ", QByteArray("Europe/Berlin")};
    ManualClock clock; // 2026-01-15 12:00 UTC, 13:00 in Berlin
    Trash trash{clock};
};

} // namespace

TEST_F(TrashTest, MovesAFileIntoTheHomeTrashWithItsInfo)
{
    const QByteArray original = temp.makeFile("docs/report.pdf", 10);

    EXPECT_EQ(moved(original), trashFolder() + "/files/report.pdf");

    EXPECT_FALSE(exists(original));
    EXPECT_TRUE(exists(trashFolder() + "/files/report.pdf"));
    // The date is local time without a zone: 12:00 UTC is 13:00 in Berlin in January. The path is
    // compared unencoded, which holds while the temporary folder's name has no characters that
    // need encoding.
    EXPECT_EQ(infoOf("report.pdf"),
              ("[Trash Info]\nPath=" + original + "\nDeletionDate=2026-01-15T13:00:00\n").toStdString());
    EXPECT_EQ(permissionsOf(trashFolder()), 0700u);
    EXPECT_EQ(permissionsOf(trashFolder() + "/files"), 0700u);
    EXPECT_EQ(permissionsOf(trashFolder() + "/info"), 0700u);
}

TEST_F(TrashTest, MovesAFolderWithEverythingInIt)
{
    temp.makeFile("cache/a/b/c.bin", 5);

    EXPECT_EQ(moved(temp.file("cache/a")), trashFolder() + "/files/a");

    EXPECT_TRUE(exists(trashFolder() + "/files/a/b/c.bin"));
    EXPECT_FALSE(exists(temp.file("cache/a")));
}

TEST_F(TrashTest, NumbersNamesThatAreAlreadyTaken)
{
    const QByteArray first = temp.makeFile("one/report.pdf");
    const QByteArray second = temp.makeFile("two/report.pdf");
    const QByteArray third = temp.makeFile("three/report.pdf");

    EXPECT_EQ(moved(first), trashFolder() + "/files/report.pdf");
    // The number follows the whole name, extension included, and counting starts at 2.
    EXPECT_EQ(moved(second), trashFolder() + "/files/report.pdf 2");
    EXPECT_EQ(moved(third), trashFolder() + "/files/report.pdf 3");

    // A space sorts before a dot, so the numbered names come before the plain one.
    EXPECT_EQ(entries(trashFolder() + "/info"),
              (QList<QByteArray>{"report.pdf 2.trashinfo", "report.pdf 3.trashinfo", "report.pdf.trashinfo"}));
    EXPECT_TRUE(contains(infoOf("report.pdf 3"), "Path=" + third + "\n"));
}

TEST_F(TrashTest, NeverReplacesAnItemLeftInFilesWithoutItsInfo)
{
    // An item without a record: the info name "notes.txt" is free although the name in "files" is
    // taken. Checking only the info folder would let the rename replace this file. The sizes 3 and
    // 7 tell the two apart.
    temp.makeFile("data/Trash/files/notes.txt", 3);
    temp.makeDir("data/Trash/info");
    const QByteArray original = temp.makeFile("notes.txt", 7);

    EXPECT_EQ(moved(original), trashFolder() + "/files/notes.txt 2");

    EXPECT_EQ(QFileInfo(QFile::decodeName(trashFolder() + "/files/notes.txt")).size(), 3);
    // No record may remain under the plain name, which would wrongly describe the older item.
    EXPECT_EQ(entries(trashFolder() + "/info"), QList<QByteArray>{"notes.txt 2.trashinfo"});
}

TEST_F(TrashTest, PercentEncodesTheOriginalPath)
{
    // Encoding works byte by byte, so the two bytes of an accented letter become "%C3%A9" and
    // invalid UTF-8 survives too. Slashes, letters, digits and "-._~" stay. An encoded line break
    // cannot split the Path line.
    const struct {
        QByteArray in;
        QByteArray out;
    } cases[] = {
        {"/home/ada/My File.txt", "/home/ada/My%20File.txt"},
        {"/a/100%", "/a/100%25"},
        {"/a/line\nbreak", "/a/line%0Abreak"},
        {"/a/caf\xc3\xa9", "/a/caf%C3%A9"},
        {"/a/\xff\xfe", "/a/%FF%FE"},
        {"/a/keep-._~09AZaz", "/a/keep-._~09AZaz"},
        {"/a/#?&=+[]", "/a/%23%3F%26%3D%2B%5B%5D"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Trash::percentEncoded(c.in), c.out) << c.in.constData();
}

TEST_F(TrashTest, KeepsNamesThatAreNotUtf8ByteForByte)
{
    // The bytes E9 and FF are not valid UTF-8 here, so a round trip through text would change the
    // name. The name in the trash keeps its raw bytes; only the Path in the record is encoded.
    const QByteArray name("caf\xe9 \n%\xff.bin");
    const QByteArray original = temp.makeFile(name, 4);

    EXPECT_EQ(moved(original), trashFolder() + "/files/" + name);

    EXPECT_TRUE(exists(trashFolder() + "/files/" + name));
    EXPECT_TRUE(contains(infoOf(name), "Path=" + Trash::percentEncoded(original) + "\n"));
    EXPECT_TRUE(contains(infoOf(name), "caf%E9%20%0A%25%FF.bin\n"));
}

TEST_F(TrashTest, ShortensNamesTooLongForTheirInfoFile)
{
    const QByteArray name = QByteArray(240, 'x') + ".iso";
    const QByteArray original = temp.makeFile(name);

    const QByteArray result = moved(original);

    const QByteArray trashName = FilePath(result).lastComponent();
    EXPECT_TRUE(name.startsWith(trashName));
    // The sizeof counts the closing null, so the suffix is 10 bytes and at most 245 remain for the
    // name. The limit is in bytes, not characters.
    EXPECT_LE(trashName.size() + qsizetype(sizeof(".trashinfo") - 1), 255);
    EXPECT_TRUE(exists(trashFolder() + "/info/" + trashName + ".trashinfo"));
    EXPECT_TRUE(contains(infoOf(trashName), "Path=" + original + "\n"));
}

TEST_F(TrashTest, MovesASymbolicLinkItselfNotItsTarget)
{
    const QByteArray target = temp.makeFile("target.txt");
    ASSERT_EQ(::symlink(target.constData(), temp.file("link").constData()), 0);
    // With no target to find, this link can be moved only if no step insists on following it.
    ASSERT_EQ(::symlink("/nowhere/at/all", temp.file("dangling").constData()), 0);

    EXPECT_EQ(moved(temp.file("link")), trashFolder() + "/files/link");
    EXPECT_EQ(moved(temp.file("dangling")), trashFolder() + "/files/dangling");

    EXPECT_TRUE(exists(target));
    struct stat info;
    ASSERT_EQ(::lstat((trashFolder() + "/files/link").constData(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST_F(TrashTest, ReportsAMissingItemWithoutReservingAName)
{
    const QByteArray original = temp.makeFile("once.txt");
    moved(original);

    const auto again = trash.moveToTrash(FilePath(original));
    const auto never = trash.moveToTrash(FilePath(temp.file("never-there.txt")));

    ASSERT_TRUE(std::holds_alternative<PlatformError>(again));
    EXPECT_TRUE(std::get<PlatformError>(again).isPosix(ENOENT));
    ASSERT_TRUE(std::holds_alternative<PlatformError>(never));
    EXPECT_TRUE(std::get<PlatformError>(never).isPosix(ENOENT));
    // Neither failure may leave a record such as "once.txt 2.trashinfo" behind.
    EXPECT_EQ(entries(trashFolder() + "/info"), QList<QByteArray>{"once.txt.trashinfo"});
}

TEST_F(TrashTest, AFailedRenameLeavesTheItemAndNoReservation)
{
    for (const int failure : {EXDEV, EACCES, EBUSY}) {
        const QByteArray original = temp.makeFile("stays.txt");
        // The function takes the place of the rename. It sets errno before returning -1, and the
        // reported error must carry that same code. EXDEV is what a rename between file systems
        // gives.
        const Trash failing(clock, [failure](int, const char*, int, const char*) {
            errno = failure;
            return -1;
        });

        const auto result = failing.moveToTrash(FilePath(original));

        ASSERT_TRUE(std::holds_alternative<PlatformError>(result));
        EXPECT_TRUE(std::get<PlatformError>(result).isPosix(failure)) << failure;
        EXPECT_TRUE(exists(original));
        // The name reserved for the move must be given up again when the rename fails.
        EXPECT_TRUE(entries(trashFolder() + "/info").isEmpty());
        EXPECT_TRUE(entries(trashFolder() + "/files").isEmpty());
    }
}

TEST_F(TrashTest, ResolvesLinkedFoldersAndStandardizesThePath)
{
    temp.makeFile("real/inner/file.txt");
    ASSERT_EQ(::symlink(temp.file("real").constData(), temp.file("alias").constData()), 0);

    // The link "alias" becomes "real", and the dot, the step up and back and the double slash fall
    // away, leaving "real/inner/file.txt".
    EXPECT_EQ(moved(temp.file("alias/./inner/../inner//file.txt")), trashFolder() + "/files/file.txt");

    EXPECT_TRUE(contains(infoOf("file.txt"), "Path=" + temp.file("real/inner/file.txt") + "\n"));
    EXPECT_FALSE(exists(temp.file("real/inner/file.txt")));
}

TEST_F(TrashTest, RefusesPathsWithoutAName)
{
    // The root and the empty path have no last component to move, and a relative path is refused
    // as well.
    for (const char* path : {"/", "", "relative/file"}) {
        const auto result = trash.moveToTrash(FilePath(path));
        ASSERT_TRUE(std::holds_alternative<PlatformError>(result)) << path;
        EXPECT_TRUE(std::get<PlatformError>(result).isPosix(EINVAL)) << path;
    }
}

TEST(TrashFolders, HomeTrashFollowsXdgDataHome)
{
    TempDir home;
    const ScopedEnvironment homeVariable("HOME", home.path());
    {
        // The doubled and trailing slashes are dropped before "Trash" is added.
        const ScopedEnvironment data("XDG_DATA_HOME", QByteArray("/srv/data//ada/"));
        EXPECT_EQ(Trash::homeTrashFolder()->native(), "/srv/data/ada/Trash");
    }
    // A relative value, an empty one or none at all falls back to the default under HOME.
    for (const std::optional<QByteArray>& ignored :
         {std::optional<QByteArray>("relative/data"), std::optional<QByteArray>(""), std::optional<QByteArray>()}) {
        const ScopedEnvironment data("XDG_DATA_HOME", ignored);
        EXPECT_EQ(Trash::homeTrashFolder()->native(), home.path() + "/.local/share/Trash");
    }
}

TEST(TrashFolders, TopDirectoryTrashUsesAStickySharedTrashOrItsOwn)
{
    const QByteArray uid = QByteArray::number(::getuid());
    {
        TempDir top;
        top.makeDir(".Trash");
        // The sticky bit lets everyone add entries while stopping users from removing each
        // other's. Each user then gets a private subfolder named by user ID.
        ASSERT_EQ(::chmod(top.file(".Trash").constData(), 01777), 0);
        const auto folder = Trash::topDirectoryTrash(FilePath(top.path()));
        ASSERT_TRUE(std::holds_alternative<FilePath>(folder));
        EXPECT_EQ(std::get<FilePath>(folder).native(), top.file(".Trash/" + uid));
        EXPECT_EQ(permissionsOf(top.file(".Trash/" + uid)), 0700u);
    }
    {
        TempDir top;
        top.makeDir(".Trash"); // not sticky: not to be used
        const auto folder = Trash::topDirectoryTrash(FilePath(top.path()));
        ASSERT_TRUE(std::holds_alternative<FilePath>(folder));
        EXPECT_EQ(std::get<FilePath>(folder).native(), top.file(".Trash-" + uid));
        EXPECT_EQ(permissionsOf(top.file(".Trash-" + uid)), 0700u);
        EXPECT_FALSE(exists(top.file(".Trash/" + uid)));
    }
    {
        TempDir top;
        TempDir elsewhere;
        // A linked ".Trash" is passed over, so nothing may appear in the folder it points to.
        ASSERT_EQ(::symlink(elsewhere.path().constData(), top.file(".Trash").constData()), 0);
        const auto folder = Trash::topDirectoryTrash(FilePath(top.path()));
        ASSERT_TRUE(std::holds_alternative<FilePath>(folder));
        EXPECT_EQ(std::get<FilePath>(folder).native(), top.file(".Trash-" + uid));
        EXPECT_TRUE(entries(elsewhere.path()).isEmpty());
    }
}

TEST(TrashFolders, TopDirectoryTrashRefusesALinkOrAFileInItsPlace)
{
    const QByteArray uid = QByteArray::number(::getuid());
    TempDir top;
    TempDir elsewhere;
    // The user's own folder is the last choice, so a link or a file in its place is an error and
    // not a reason to look further.
    ASSERT_EQ(::symlink(elsewhere.path().constData(), top.file(".Trash-" + uid).constData()), 0);
    auto folder = Trash::topDirectoryTrash(FilePath(top.path()));
    ASSERT_TRUE(std::holds_alternative<PlatformError>(folder));
    EXPECT_TRUE(std::get<PlatformError>(folder).isPosix(ELOOP));

    TempDir other;
    other.makeFile(".Trash-" + uid);
    folder = Trash::topDirectoryTrash(FilePath(other.path()));
    ASSERT_TRUE(std::holds_alternative<PlatformError>(folder));
    EXPECT_TRUE(std::get<PlatformError>(folder).isPosix(ENOTDIR));
}

// A file on another file system than the home trash goes to the trash at the
// top of its own file system, with a Path relative to that top.
TEST(TrashFolders, UsesTheTopDirectoryTrashOnAnotherFileSystem)
{
    TempDir home;
    const ScopedEnvironment data("XDG_DATA_HOME", home.file("data"));
    struct stat shm;
    struct stat tmp;
    // Differing device numbers show that the two folders are on separate file systems, between
    // which a rename cannot work.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(home.path().constData(), &tmp) != 0 || shm.st_dev == tmp.st_dev
        || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "needs /dev/shm on a file system of its own";
    QByteArray top = "/dev/shm";
    struct stat up;
    // Climbs while the parent is on the same device. If /dev has another device number than
    // /dev/shm, the top stays "/dev/shm". The check for "/" ends the climb at the root.
    while (::stat(FilePath(top).parent().c_str(), &up) == 0 && up.st_dev == shm.st_dev && top != "/")
        top = FilePath(top).parent().native();

    QByteArray folderTemplate = "/dev/shm/kuvro-trash-test-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so it needs the array's own writable
    // buffer.
    ASSERT_NE(::mkdtemp(folderTemplate.data()), nullptr);
    const QByteArray folder = folderTemplate;
    const QByteArray original = folder + "/far away.txt";
    QFile(QFile::decodeName(original)).open(QIODevice::WriteOnly);
    const QByteArray trashFolder = top + "/.Trash-" + QByteArray::number(::getuid());
    // Asked before the move, which may create the folder, so that the cleanup leaves an older
    // trash alone.
    const bool trashExisted = exists(trashFolder);

    ManualClock clock;
    const auto result = Trash(clock).moveToTrash(FilePath(original));

    ASSERT_TRUE(std::holds_alternative<FilePath>(result));
    const QByteArray trashed = std::get<FilePath>(result).native();
    const QByteArray trashName = FilePath(trashed).lastComponent();
    const std::string info = contentsOf(trashFolder + "/info/" + trashName + ".trashinfo");
    EXPECT_TRUE(trashed.startsWith(trashFolder + "/files/"));
    EXPECT_TRUE(exists(trashed));
    EXPECT_FALSE(exists(original));
    // Skips the top and its slash: with "/dev/shm", 8 characters long, the relative path starts at
    // index 9. The space in "far away.txt" becomes "%20".
    EXPECT_TRUE(contains(info, "\nPath=" + Trash::percentEncoded(original.mid(top.size() + 1)) + "\n")) << info;
    // The home trash must not even be prepared for this move.
    EXPECT_FALSE(exists(home.file("data/Trash/files")));

    ::unlink(trashed.constData());
    ::unlink((trashFolder + "/info/" + trashName + ".trashinfo").constData());
    ::rmdir(folder.constData());
    // The subfolders go first, since rmdir removes only empty folders; anything added meanwhile
    // therefore stays.
    if (!trashExisted) {
        ::rmdir((trashFolder + "/files").constData());
        ::rmdir((trashFolder + "/info").constData());
        ::rmdir(trashFolder.constData());
    }
}
