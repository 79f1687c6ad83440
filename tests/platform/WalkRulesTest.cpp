/*
 * Checks how a folder walk decides which entries to enter, which to pass over and which facts to
 * report, using real entries in a temporary folder and statx records filled by hand. Opening a
 * child folder goes in two steps: a look at the name settles links, files and other devices, and
 * what is left goes to the open, which checks the device again. Tests pass in an Opener, a
 * callable that returns a descriptor or a negated errno, to count opens, inject faults or change
 * the folder between the two steps. An opening whose outcome is opened hands its descriptor to the
 * test, which has to close it. Cases that need a second file system mount one and are skipped
 * without root.
 */
#include "platform/WalkRules.h"

#include "ScratchMount.h"
#include "TempDir.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
using WalkRules::FolderOpening;
using Outcome = FolderOpening::Outcome;

// Gives failures a readable word. EXPECT_EQ on two of these results compares pointers, which works
// because both sides come from the same return statement here; against a literal written elsewhere
// the tests use EXPECT_STREQ, which compares the text.
const char* nameOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::opened:
        return "opened";
    case Outcome::gone:
        return "gone";
    case Outcome::otherDevice:
        return "otherDevice";
    case Outcome::failed:
        return "failed";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // that checks switches can point out an enumerator added later.
    return "?";
}

// Uses lstat, so a link would give the device it lies on and not that of its target. The call's
// result is not checked: pass a path that exists.
dev_t deviceOf(const QByteArray& path)
{
    struct stat status {};
    ::lstat(path.constData(), &status);
    return status.st_dev;
}

// An open folder, closed at the end of the test.
struct OpenFolder {
    // O_DIRECTORY makes the open fail on anything but a folder, which leaves fd at -1.
    explicit OpenFolder(const QByteArray& path) : fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenFolder()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
};

// The system's open, counting its calls.
struct CountingOpener {
    int calls = 0;
    // The returned opener holds a pointer to this object, so the object has to outlive it. The
    // link choice is copied into it.
    WalkRules::Opener opener(bool followsLink = false)
    {
        return [this, followsLink](int parent, const char* name) {
            // Counted before the open, so an open that fails counts as well.
            ++calls;
            return WalkRules::openFolder(parent, name, followsLink);
        };
    }
};

// Only the opened outcome hands over a descriptor; with the others the field is not looked at.
void closeIfOpened(const FolderOpening& opening)
{
    if (opening.outcome == Outcome::opened)
        ::close(opening.descriptor);
}
}

// Each row runs openChild with an opener that can first remove the folder, mount on it or answer
// with an errno. That places a change exactly between the look and the open, with no second thread
// and no timing.
TEST(WalkRules, AChildFolderIsEnteredOnlyWhenItIsStillAFolderOnTheWalksFileSystem)
{
    TempDir tmp;
    const QByteArray parent = tmp.makeDir("parent");
    tmp.makeFile("parent/folder/inside");
    tmp.makeFile("parent/file", 10);
    tmp.makeFile("target/inside");
    ASSERT_EQ(::symlink(tmp.file("target").constData(), (parent + "/link").constData()), 0);
    tmp.makeDir("parent/locked");
    tmp.makeDir("parent/vanishing");
    const QByteArray lateMountPoint = tmp.makeDir("parent/late");
    // Filled by the opener during the "late" case. It is declared out here so that the mount
    // outlives that call, and after tmp so that it is destroyed before the folder it lies in.
    std::optional<ScratchMount> lateMount;
    const QByteArray mountPoint = tmp.makeDir("parent/mounted");
    const ScratchMount mount(mountPoint);
    const dev_t device = deviceOf(parent);
    const OpenFolder open(parent);
    ASSERT_GE(open.fd, 0);

    struct Case {
        const char* name;
        Outcome outcome;
        int error;        // the errno the opening reports, 0 for none
        bool opensFolder; // whether the last step, the open, is reached
        int fault = 0;    // the errno the open fails with
        bool removedBeforeOpen = false;
        bool mountedBeforeOpen = false;
    };
    // The error column shows how a verdict came about. A link or a file is turned down for its
    // type, with no failed call, so it reports 0; a name that does not exist makes the look itself
    // fail and reports ENOENT. The "locked" rows change no permissions: their fault is returned in
    // place of the open, so they give the same result for root, whom permissions would not stop.
    const Case cases[] = {
        {"folder", Outcome::opened, 0, true},
        // A link to a folder is never followed, a file is never a folder.
        {"link", Outcome::gone, 0, false},
        {"file", Outcome::gone, 0, false},
        // Listed, then removed before the walk came to it.
        {"missing", Outcome::gone, ENOENT, false},
        // Removed between the look and the open.
        {"vanishing", Outcome::gone, ENOENT, true, 0, true},
        // Unreadable, or made unreadable by a test: an error of its own.
        {"locked", Outcome::failed, EACCES, true, EACCES},
        {"locked", Outcome::failed, EIO, true, EIO},
        // A fault that says the folder went is no error either.
        {"locked", Outcome::gone, ELOOP, true, ELOOP},
        // Another file system is decided before opening, so an automount
        // point there is never triggered.
        {"mounted", Outcome::otherDevice, 0, false},
        // Mounted on between the look and the open: the open finds out.
        {"late", Outcome::otherDevice, 0, true, 0, false, true},
    };
    for (const Case& test : cases) {
        // The QByteArray makes this a comparison of text, where two char pointers would compare
        // addresses. Both rows that mount something depend on whether the first mount worked.
        if ((QByteArray(test.name) == "mounted" || test.mountedBeforeOpen) && !mount.mounted())
            continue; // mounting needs root
        // Starts again for each row, so the count below also shows that the open is not tried
        // twice.
        int opens = 0;
        const WalkRules::Opener opener = [&](int at, const char* name) {
            ++opens;
            // rmdir removes only an empty folder, which is why nothing is put into "vanishing".
            // The real open that follows then finds no such name and gives ENOENT.
            if (test.removedBeforeOpen)
                ::rmdir((parent + '/' + name).constData());
            if (test.mountedBeforeOpen)
                lateMount.emplace(lateMountPoint);
            // An opener reports failure as a negated errno: a fault of EIO is returned as -EIO,
            // and the opening gives EIO back as its error. A fault of 0 goes on to the real open.
            return test.fault ? -test.fault : WalkRules::openFolder(at, name, false);
        };
        const FolderOpening opening = WalkRules::openChild(open.fd, test.name, device, opener);
        EXPECT_EQ(nameOf(opening.outcome), nameOf(test.outcome)) << test.name << ", fault " << test.fault;
        EXPECT_EQ(opening.error, test.error) << test.name << ", fault " << test.fault;
        EXPECT_EQ(opens, test.opensFolder ? 1 : 0) << test.name << ", fault " << test.fault;
        if (opening.outcome == Outcome::opened) {
            EXPECT_EQ(opening.device, device);
            // An inode number is unique only within its file system. With the device already
            // compared, an equal inode shows that the descriptor is the very folder that was
            // named.
            struct stat opened {};
            struct stat named {};
            ::fstat(opening.descriptor, &opened);
            ::lstat((parent + '/' + test.name).constData(), &named);
            EXPECT_EQ(opened.st_ino, named.st_ino) << test.name;
        }
        closeIfOpened(opening);
    }
    // Comes after the loop because GTEST_SKIP leaves the test: by now the rows that need no mount
    // have run and reported.
    if (!mount.mounted())
        GTEST_SKIP() << "the other-device case needs root to mount a file system";
}

// Gives verdictOnLook records filled by hand, so other disks and automount points can be tried
// without root. An absent verdict means the look found nothing against the folder and the open may
// go ahead; the table writes that as "open".
TEST(WalkRules, TheLookBeforeOpeningPassesOverWhatIsNoFolderOrBelongsToAnotherFileSystem)
{
    // The records below have minor 1 too, so the major number alone decides: 8 is the walk's
    // device, 9 is another.
    const dev_t device = makedev(8, 1);
    struct Case {
        const char* what;
        unsigned int mode;
        unsigned int major;
        unsigned long long attributes;
        unsigned long long reported; // the attributes the file system knows of
        const char* verdict;
    };
    const Case cases[] = {
        {"a folder of the walk", S_IFDIR, 8, 0, STATX_ATTR_AUTOMOUNT, "open"},
        {"a folder on another disk", S_IFDIR, 9, 0, STATX_ATTR_AUTOMOUNT, "otherDevice"},
        // Opening it would mount another file system there.
        {"an automount trigger", S_IFDIR, 8, STATX_ATTR_AUTOMOUNT, STATX_ATTR_AUTOMOUNT, "otherDevice"},
        {"a file system that does not say", S_IFDIR, 8, STATX_ATTR_AUTOMOUNT, 0, "open"},
        {"now a link", S_IFLNK, 8, 0, 0, "gone"},
        {"now a file", S_IFREG, 8, 0, 0, "gone"},
        {"now a pipe", S_IFIFO, 8, 0, 0, "gone"},
    };
    for (const Case& test : cases) {
        struct statx look {};
        look.stx_mask = STATX_TYPE;
        // Permission bits are added so that the type has to be picked out of the mode; comparing
        // the whole mode with S_IFDIR would fail here.
        look.stx_mode = test.mode | 0755;
        look.stx_dev_major = test.major;
        look.stx_dev_minor = 1;
        look.stx_attributes = test.attributes;
        // The mask tells which attribute bits carry a meaning. In the row of the file system that
        // does not say, the automount bit is set but the mask is 0, so the bit is ignored and the
        // folder is opened.
        look.stx_attributes_mask = test.reported;
        const std::optional<Outcome> verdict = WalkRules::verdictOnLook(look, device);
        EXPECT_STREQ(verdict ? nameOf(*verdict) : "open", test.verdict) << test.what;
    }
}

// Runs the same names through an empty Opener, for which openChild uses the system's open, and
// through an injected one. Equal outcomes show that what the other tests find with injected
// openers holds for the system's open too.
TEST(WalkRules, TheSystemsOpenOfAChildFolderStaysOnTheWalksFileSystemByItself)
{
    TempDir tmp;
    const QByteArray parent = tmp.makeDir("parent");
    tmp.makeFile("parent/folder/inside");
    tmp.makeFile("parent/file", 10);
    ASSERT_EQ(::symlink(tmp.file("parent/folder").constData(), (parent + "/link").constData()), 0);
    const ScratchMount mount(tmp.makeDir("parent/mounted"));
    if (!mount.mounted())
        GTEST_SKIP() << "needs root to mount file systems";
    // A bind mount of a folder of the same file system: the device rule enters it.
    const QByteArray bound = tmp.makeDir("parent/bound");
    // A bind mount keeps the device number of the folder it shows, so comparing devices finds no
    // boundary. This tells the rule apart from one that would refuse every mount point.
    ASSERT_EQ(::mount(tmp.file("parent/folder").constData(), bound.constData(), nullptr, MS_BIND, nullptr), 0);
    // Declared after the mount succeeded, so there is something to undo, and after tmp, so the
    // bind is undone before tmp is destroyed. MNT_DETACH lets the unmount succeed even while
    // something in it is still in use.
    struct Unbind {
        QByteArray path;
        ~Unbind() { ::umount2(path.constData(), MNT_DETACH); }
    } unbind{bound};
    const dev_t device = deviceOf(parent);
    const OpenFolder open(parent);

    struct Case {
        const char* name;
        const char* outcome;
    };
    const Case cases[] = {
        {"folder", "opened"}, {"bound", "opened"}, {"mounted", "otherDevice"},
        {"link", "gone"},     {"file", "gone"},    {"missing", "gone"},
    };
    // With the system's open, and with a test's open that does the same.
    const WalkRules::Opener system;
    const WalkRules::Opener injected = [](int at, const char* name) { return WalkRules::openFolder(at, name, false); };
    for (const WalkRules::Opener* opener : {&system, &injected}) {
        // An Opener that holds no callable converts to false, which tells the two apart in the
        // messages.
        const char* how = *opener ? "a test's open" : "the system's open";
        for (const Case& test : cases) {
            const FolderOpening opening = WalkRules::openChild(open.fd, test.name, device, *opener);
            EXPECT_STREQ(nameOf(opening.outcome), test.outcome) << test.name << " with " << how;
            closeIfOpened(opening);
        }
        // The last step alone, past the look: a mount point is refused, a
        // bind mount of the same file system is not.
        const auto outcomeOfOpen = [&](int at, const QByteArray& name) {
            const int descriptor = WalkRules::openWithin(at, name.constData(), device, *opener);
            if (descriptor >= 0)
                ::close(descriptor);
            // Turns the descriptor-or-negated-errno result into a plain errno: -EXDEV becomes
            // EXDEV, and any descriptor, closed by now, becomes 0.
            return descriptor >= 0 ? 0 : -descriptor;
        };
        // EXDEV is how the last step says the folder is on another device. openChild turns it into
        // otherDevice with error 0, as the "late" row of the first test expects.
        EXPECT_EQ(outcomeOfOpen(open.fd, "mounted"), EXDEV) << how;
        EXPECT_EQ(outcomeOfOpen(open.fd, "bound"), 0) << how;
        EXPECT_EQ(outcomeOfOpen(open.fd, "folder"), 0) << how;
        // A refused link can give ELOOP or ENOTDIR, depending on how the folder is opened, so this
        // asks for the group and not for one number.
        EXPECT_TRUE(WalkRules::isGone(outcomeOfOpen(open.fd, "link"))) << how;
        EXPECT_EQ(outcomeOfOpen(AT_FDCWD, parent + "/mounted"), EXDEV) << how;
        EXPECT_EQ(outcomeOfOpen(AT_FDCWD, parent + "/folder"), 0) << how;
    }
}

TEST(WalkRules, AChildFolderNamedByItsWholePathKeepsTheSameRules)
{
    // What a walk does when it holds no descriptor of the parent.
    TempDir tmp;
    tmp.makeDir("folder");
    tmp.makeDir("target");
    ASSERT_EQ(::symlink(tmp.file("target").constData(), tmp.file("link").constData()), 0);
    // The last call below passes this number plus one, which the folder cannot have. That stands
    // in for another file system without a mount, and so without root.
    const dev_t device = deviceOf(tmp.path());
    CountingOpener counting;

    const FolderOpening folder =
        WalkRules::openChild(AT_FDCWD, tmp.file("folder").constData(), device, counting.opener());
    EXPECT_EQ(nameOf(folder.outcome), nameOf(Outcome::opened));
    closeIfOpened(folder);
    EXPECT_EQ(nameOf(WalkRules::openChild(AT_FDCWD, tmp.file("link").constData(), device, counting.opener()).outcome),
              nameOf(Outcome::gone));
    // On another device than the walk's: not entered.
    EXPECT_EQ(
        nameOf(WalkRules::openChild(AT_FDCWD, tmp.file("folder").constData(), device + 1, counting.opener()).outcome),
        nameOf(Outcome::otherDevice));
    // Three calls share the counter but only the first reached the open: the link and the foreign
    // device were settled by the look.
    EXPECT_EQ(counting.calls, 1);
}

// The start folder has no device to be held to; the opening reports the one it found, which is
// what openChild takes as the walk's device. The errors are those of the open itself: a file gives
// ENOTDIR here, where openChild turns a file down at the look with error 0.
TEST(WalkRules, TheStartFolderIsOpenedAsTheWalkerSaysAndGivesItsDevice)
{
    TempDir tmp;
    tmp.makeDir("real");
    const QByteArray file = tmp.makeFile("file", 10);
    ASSERT_EQ(::symlink(tmp.file("real").constData(), tmp.file("link").constData()), 0);

    struct Case {
        QByteArray path;
        bool followsLink;
        int fault;
        Outcome outcome;
        int error;
    };
    const Case cases[] = {
        {tmp.file("real"), false, 0, Outcome::opened, 0},
        {tmp.file("link"), true, 0, Outcome::opened, 0},
        // The kernel says a link opened as a folder without following it is no folder.
        {tmp.file("link"), false, 0, Outcome::gone, ENOTDIR},
        {tmp.file("missing"), true, 0, Outcome::gone, ENOENT},
        {file, true, 0, Outcome::gone, ENOTDIR},
        {tmp.file("real"), true, EACCES, Outcome::failed, EACCES},
    };
    for (const Case& test : cases) {
        CountingOpener counting;
        // Whether a link is followed is settled in the opener; openStart itself is not told.
        const WalkRules::Opener system = counting.opener(test.followsLink);
        const FolderOpening opening = WalkRules::openStart(test.path.constData(), [&](int parent, const char* name) {
            return test.fault ? -test.fault : system(parent, name);
        });
        EXPECT_EQ(nameOf(opening.outcome), nameOf(test.outcome)) << test.path.constData() << " " << test.followsLink;
        EXPECT_EQ(opening.error, test.error) << test.path.constData();
        if (opening.outcome == Outcome::opened) {
            // Both rows that open lead to "real", one of them through the link, so its device is
            // expected for either.
            EXPECT_EQ(opening.device, deviceOf(tmp.file("real")));
        }
        closeIfOpened(opening);
    }
}

TEST(WalkRules, TheErrnosOfAFolderThatWentAreGoneAndNoOthers)
{
    // ENOENT is a name that was removed, ENOTDIR one that is no folder now, and ELOOP a link that
    // was not followed.
    for (int error : {ENOENT, ENOTDIR, ELOOP})
        EXPECT_TRUE(WalkRules::isGone(error)) << error;
    // Being out of descriptors or memory, refused or interrupted does not mean the folder went.
    // Counted as gone, such a folder would drop out of the walk with no error to show for it.
    for (int error : {0, EACCES, EPERM, EIO, ENAMETOOLONG, EMFILE, ENOMEM, EINTR})
        EXPECT_FALSE(WalkRules::isGone(error)) << error;
}

TEST(WalkRules, NamesPassedOverAndFoldersNotEntered)
{
    struct Listed {
        const char* name;
        bool passedOver;       // in every walk
        bool passedOverHidden; // in a walk that skips hidden names
    };
    // "." and ".." are the folder itself and its parent, and entering them would lead a walk round
    // in circles. They are matched whole: "..." is an ordinary hidden name, and a dot further on,
    // as in "a.", hides nothing.
    const Listed listed[] = {
        {".", true, true},   {"..", true, true},   {"...", false, true},    {".hidden", false, true},
        {".a", false, true}, {"a.", false, false}, {"plain", false, false}, {"a..b", false, false},
    };
    for (const Listed& test : listed) {
        EXPECT_EQ(WalkRules::passesOver(test.name, false), test.passedOver) << test.name;
        EXPECT_EQ(WalkRules::passesOver(test.name, true), test.passedOverHidden) << test.name;
    }

    struct Folder {
        const char* name;
        bool isPackage;
    };
    // Only the last extension counts, so "Tool.app.old" is a plain folder, and capitals make no
    // difference, as "Notes.RTFD" shows. There has to be a name before the dot, which ".app"
    // lacks, and an extension after it, which "Tool." lacks.
    const Folder folders[] = {
        {"Tool.app", true}, {"Notes.RTFD", true}, {"Kit.framework", true}, {"x.pkg", true},  {"v1.2", false},
        {".app", false},    {"app", false},       {"Tool.app.old", false}, {"Tool.", false},
    };
    for (const Folder& test : folders) {
        // With false, packages are entered like any other folder; only a walk that asks to stay
        // out of them turns them down.
        EXPECT_TRUE(WalkRules::entersFolderNamed(test.name, false)) << test.name;
        EXPECT_EQ(WalkRules::entersFolderNamed(test.name, true), !test.isPackage) << test.name;
    }
}

TEST(WalkRules, KindsFromTheListingOrFromTheStatus)
{
    using Kind = DirectoryEntry::Kind;
    EXPECT_EQ(WalkRules::kindOf(DT_REG), Kind::regularFile);
    EXPECT_EQ(WalkRules::kindOf(DT_DIR), Kind::directory);
    EXPECT_EQ(WalkRules::kindOf(DT_LNK), Kind::symbolicLink);
    for (unsigned char other : {DT_FIFO, DT_SOCK, DT_CHR, DT_BLK})
        EXPECT_EQ(WalkRules::kindOf(other), Kind::other) << int(other);
    // Some file systems leave the type out of the listing. The absent answer says that the kind
    // has to be read from the status, while Kind::other is a definite answer.
    EXPECT_EQ(WalkRules::kindOf(DT_UNKNOWN), std::nullopt);

    TempDir tmp;
    tmp.makeFile("file");
    tmp.makeDir("folder");
    ASSERT_EQ(::symlink(tmp.file("folder").constData(), tmp.file("link").constData()), 0);
    // The pipe is only looked at by its status. Opening one for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(tmp.file("pipe").constData(), 0600), 0);
    const OpenFolder open(tmp.path());
    EXPECT_EQ(WalkRules::kindByStatus(open.fd, "file"), Kind::regularFile);
    EXPECT_EQ(WalkRules::kindByStatus(open.fd, "folder"), Kind::directory);
    EXPECT_EQ(WalkRules::kindByStatus(open.fd, "link"), Kind::symbolicLink);
    EXPECT_EQ(WalkRules::kindByStatus(open.fd, "pipe"), Kind::other);
    // A name that cannot be read counts as neither file nor folder, so an entry removed after it
    // was listed needs no error path here.
    EXPECT_EQ(WalkRules::kindByStatus(open.fd, "missing"), Kind::other);
}

TEST(WalkRules, FactsTakeWhatTheStatusReportsAndLeaveTheRestUnset)
{
    const auto timestamp = [](qint64 seconds, quint32 nanoseconds) {
        struct statx_timestamp time {};
        time.tv_sec = seconds;
        time.tv_nsec = nanoseconds;
        return time;
    };
    const auto date = [](qint64 milliseconds) { return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC); };
    struct statx everything {};
    everything.stx_mask = STATX_TYPE | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_CTIME | STATX_BTIME;
    everything.stx_mode = S_IFREG | 0644;
    everything.stx_size = 5000;
    everything.stx_blocks = 16;
    // The nanoseconds are chosen to tell rounding down from rounding to nearest: 999999999 is just
    // under 1000 ms and has to give 999, and the 1500000 below is 1.5 ms and has to give 1, not 2.
    everything.stx_mtime = timestamp(1700000000, 999999999);
    everything.stx_btime = timestamp(1600000000, 0);
    everything.stx_ctime = timestamp(1710000000, 1500000);

    const FileFacts file = WalkRules::factsFrom(everything, "report.pdf");
    EXPECT_EQ(file.logicalSize, 5000);
    // stx_blocks counts units of 512 bytes whatever block size the file system uses: 16 of them
    // are 8192 bytes, more than the 5000 the file holds.
    EXPECT_EQ(file.allocatedSize, 16 * 512);
    // Dates keep milliseconds, rounded down.
    EXPECT_EQ(file.modifiedAt, date(1700000000999));
    EXPECT_EQ(file.createdAt, date(1600000000000));
    // Linux records no date added: the status-change time stands in.
    EXPECT_EQ(file.addedAt, date(1710000000001));
    EXPECT_TRUE(file.isRegularFile);
    EXPECT_FALSE(file.isDirectory || file.isSymbolicLink || file.isPackage || file.isHidden);

    struct Case {
        const char* what;
        unsigned int mode;
        unsigned int missing; // mask bits the file system did not report
        QByteArrayView name;
    };
    const Case cases[] = {
        {"a file system without birth times", S_IFREG, STATX_BTIME, "data"},
        {"no allocated size", S_IFREG, STATX_BLOCKS, "data"},
        {"no dates", S_IFREG, STATX_MTIME | STATX_CTIME | STATX_BTIME, "data"},
        {"no size", S_IFREG, STATX_SIZE, "data"},
        {"no type", S_IFREG, STATX_TYPE, "data"},
        {"a package folder", S_IFDIR, 0, "Tool.app"},
        {"a plain folder", S_IFDIR, 0, "v1.2"},
        {"a file with a package name", S_IFREG, 0, "setup.pkg"},
        {"a link with a package name", S_IFLNK, 0, "Tool.app"},
        {"a hidden file", S_IFREG, 0, ".profile"},
        {"a pipe", S_IFIFO, 0, "pipe"},
    };
    for (const Case& test : cases) {
        struct statx status = everything;
        status.stx_mode = (test.mode & S_IFMT) | 0644;
        // Only the mask bit is cleared; the value stays in its field. A fact read without asking
        // the mask first would therefore still be filled, and the checks below would fail.
        status.stx_mask &= ~test.missing;
        const FileFacts facts = WalkRules::factsFrom(status, test.name);
        // Without a reported type none of the three kinds may be set, although the mode still
        // holds one.
        const bool typed = !(test.missing & STATX_TYPE);
        EXPECT_EQ(facts.isRegularFile, typed && S_ISREG(test.mode)) << test.what;
        EXPECT_EQ(facts.isDirectory, typed && S_ISDIR(test.mode)) << test.what;
        EXPECT_EQ(facts.isSymbolicLink, typed && S_ISLNK(test.mode)) << test.what;
        // A package needs both a folder and a package name: "setup.pkg" as a file and "Tool.app"
        // as a link do not count. Being hidden goes by the name alone.
        EXPECT_EQ(facts.isPackage, QByteArrayView(test.what) == "a package folder") << test.what;
        EXPECT_EQ(facts.isHidden, test.name.startsWith('.')) << test.what;
        // The logical size is a plain number, so an unreported one reads as 0. The other facts
        // below are optional and stay absent, which keeps "not reported" apart from a real 0.
        EXPECT_EQ(facts.logicalSize, (test.missing & STATX_SIZE) ? 0 : 5000) << test.what;
        EXPECT_EQ(facts.allocatedSize.has_value(), !(test.missing & STATX_BLOCKS)) << test.what;
        EXPECT_EQ(facts.modifiedAt.has_value(), !(test.missing & STATX_MTIME)) << test.what;
        EXPECT_EQ(facts.addedAt.has_value(), !(test.missing & STATX_CTIME)) << test.what;
        EXPECT_EQ(facts.createdAt.has_value(), !(test.missing & STATX_BTIME)) << test.what;
    }
}

TEST(WalkRules, TheOneStatReadsTheEntryItself)
{
    TempDir tmp;
    const QByteArray target = tmp.makeFile("target", 3000);
    ASSERT_EQ(::symlink(target.constData(), tmp.file("link").constData()), 0);
    const OpenFolder open(tmp.path());

    // The first name finds the entry and the second is the bare name the facts are judged by. They
    // differ further down, where the file is found by its whole path.
    const std::optional<FileFacts> link = WalkRules::readFacts(open.fd, "link", "link");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->isSymbolicLink);
    EXPECT_EQ(link->logicalSize, target.size()); // a link's size is the length of what it holds
    const std::optional<FileFacts> file = WalkRules::readFacts(AT_FDCWD, target.constData(), "target");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isRegularFile);
    EXPECT_EQ(file->logicalSize, 3000);
    EXPECT_FALSE(WalkRules::readFacts(open.fd, "missing", "missing"));
    // Cleared first, so that the ENOENT below can only come from this call.
    errno = 0;
    struct statx status {};
    EXPECT_FALSE(WalkRules::readStatus(open.fd, "missing", status));
    EXPECT_EQ(errno, ENOENT);
}

// A fact is filled only when its field was asked for, whatever the file
// system reports besides: each request gives exactly its facts, and the
// facts a walk hands on are those its request names.
TEST(WalkRules, AFactIsFilledOnlyWhenItsFieldWasAskedFor)
{
    const auto timestamp = [](qint64 seconds) {
        struct statx_timestamp time {};
        time.tv_sec = seconds;
        return time;
    };
    struct statx reported {};
    reported.stx_mask = ~0u; // every field, asked for or not, including ones FileFacts has none for
    reported.stx_mode = S_IFREG | 0644;
    reported.stx_size = 5000;
    reported.stx_blocks = 16;
    reported.stx_mtime = timestamp(1700000000);
    reported.stx_btime = timestamp(1600000000);
    reported.stx_ctime = timestamp(1710000000);
    reported.stx_atime = timestamp(1720000000);

    // The name "data" is neither hidden nor a package, so nothing is filled from the name and each
    // difference from an empty FileFacts comes from a requested field.
    const FileFacts everything = WalkRules::factsFrom(reported, "data", WalkRules::allFacts);
    const FileFacts nothing; // what a request of no field leaves
    // Pairs each request bit with a function that copies just the fact it should fill.
    const struct {
        const char* fact;
        unsigned int field;
        std::function<void(FileFacts& into, const FileFacts& from)> take;
    } facts[] = {
        {"type", STATX_TYPE, [](FileFacts& into, const FileFacts& from) { into.isRegularFile = from.isRegularFile; }},
        {"logicalSize", STATX_SIZE,
         [](FileFacts& into, const FileFacts& from) { into.logicalSize = from.logicalSize; }},
        {"allocatedSize", STATX_BLOCKS,
         [](FileFacts& into, const FileFacts& from) { into.allocatedSize = from.allocatedSize; }},
        {"modifiedAt", STATX_MTIME, [](FileFacts& into, const FileFacts& from) { into.modifiedAt = from.modifiedAt; }},
        {"createdAt", STATX_BTIME, [](FileFacts& into, const FileFacts& from) { into.createdAt = from.createdAt; }},
        {"addedAt", STATX_CTIME, [](FileFacts& into, const FileFacts& from) { into.addedAt = from.addedAt; }},
    };
    EXPECT_EQ(WalkRules::factsFrom(reported, "data", 0), nothing) << "asked for nothing";
    unsigned int named = 0;
    for (const auto& f : facts) {
        // Starts empty and takes over one fact, then is compared as a whole, so a request that
        // fills a second fact fails as well as one that leaves its own out.
        FileFacts expected = nothing;
        f.take(expected, everything);
        // If the fact had its default value, the comparison after this would pass without showing
        // anything.
        EXPECT_NE(expected, nothing) << f.fact << " is filled when asked for";
        EXPECT_EQ(WalkRules::factsFrom(reported, "data", f.field), expected) << "asked for " << f.fact << " alone";
        named |= f.field;
    }
    // The bits of the table together have to make up the full request, so a bit added to allFacts
    // without a row here fails.
    EXPECT_EQ(named, WalkRules::allFacts) << "every field of the full request fills a fact";
    // The record still reports a birth time; it is absent only because the request leaves it out.
    FileFacts withoutBirthTime = everything;
    withoutBirthTime.createdAt.reset();
    EXPECT_EQ(WalkRules::factsFrom(reported, "data", WalkRules::factsWithoutBirthTime), withoutBirthTime);
}
