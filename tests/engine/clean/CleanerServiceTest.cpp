/*
 * Runs clean-ups through CleanerService and checks the result of each item, the progress reports
 * and the disk readings. In a run, each selected item has its path resolved, is put to the policy,
 * is looked up and is then moved to the Trash or removed, according to its strategy. Most tests
 * use fakes that record what they were asked, so that order and omissions can be checked too. The
 * last tests work on real files, with the Trash redirected into a temporary folder, and the final
 * one on a small file system of its own.
 */
#include "engine/clean/CleanerService.h"
#include "engine/clean/FileActions.h"
#include "engine/safety/SafetyPolicy.h"

#include "FakeFileManager.h"
#include "PrivateTmpfs.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Refuses the paths it is told to; notes the path of every item it is asked about.
class FakePolicy : public SafetyPolicyProtocol {
public:
    // Refusal goes by path alone; the category plays no part.
    bool mayRecommend(const FilePath& url, CleanCategory) const override { return !refused.contains(url); }
    // The path is noted before the answer is worked out, so refused items are recorded too. The
    // cleaner asks with the resolved path, so a refusal has to be entered under that path to take
    // effect.
    bool mayClean(const CleanItem& item) const override
    {
        asked.append(item.url());
        return item.isSelected() && !refused.contains(item.url());
    }

    QSet<FilePath> refused;
    // Keeps order and repeats, and grows over several runs with the same policy. It is mutable
    // because the policy is asked through const methods.
    mutable QList<FilePath> asked;
};

// Answers with the given free-space figures in turn.
class FakeDiskSpace : public DiskSpaceServiceProtocol {
public:
    explicit FakeDiskSpace(QList<qint64> readings) : queuedReadings(std::move(readings)) {}
    DiskSpaceInfo getDiskSpace() const override
    {
        // Readings past the end of the list come out as 0 instead of failing: with {5000, 4000}
        // the third call would report 0 free. A test that cares how often the disk is read must
        // therefore check the call count.
        const qint64 free = queuedReadings.value(calls, 0);
        ++calls;
        return {free, 1'000'000, std::nullopt};
    }
    mutable int calls = 0;

private:
    QList<qint64> queuedReadings;
};

// Each call draws a new random id, so two items for the same path are not the same item. Tests
// that check progress keep the item in a variable to compare its id. By default the item is
// selected, goes to the Trash and has no allocated size.
CleanItem item(const QByteArray& path, qint64 logicalSize, std::optional<qint64> allocatedSize = std::nullopt,
               bool isSelected = true, CleanupStrategy strategy = CleanupStrategy::moveToTrash)
{
    return CleanItem(QUuid::createUuid(), FilePath(path), std::nullopt, logicalSize, allocatedSize, std::nullopt,
                     CleanCategory::oldDownloads, QStringLiteral("Untouched for 40 days"), strategy, isSelected);
}

// One progress report. The completed count includes the item just reported, so it runs from 1 up
// to the total.
struct ProgressCall {
    QUuid id;
    qsizetype completed;
    qsizetype total;
    friend bool operator==(const ProgressCall&, const ProgressCall&) = default;
};

class CleanerServiceTest : public ::testing::Test {
protected:
    // Cleans with the fixture's fakes and notes each report. The notes are not cleared between
    // calls, so a second clean in the same test adds to the first.
    CleanupSummary clean(const QList<CleanItem>& items)
    {
        return cleaner.clean(items, diskSpace,
                             [this](const ItemCleanupResult& result, qsizetype done, qsizetype total) {
                                 progress.append({result.item.id(), done, total});
                             });
    }

    // Shared with the cleaner, so a test can still fill in refusals after the cleaner has been
    // built.
    std::shared_ptr<FakePolicy> policy = std::make_shared<FakePolicy>();
    FakeFileManager files;
    FakeDiskSpace diskSpace{{5000, 4000}};
    // Built from the policy and the file manager, so it must stay declared after both: members are
    // initialised in the order of declaration.
    CleanerService cleaner{policy, files};
    QList<ProgressCall> progress;
};

} // namespace

TEST_F(CleanerServiceTest, NothingSelectedStillReadsTheDiskTwice)
{
    // The single item is not selected, so the plan is empty: no results, no progress, and the file
    // manager is not asked about it. The free space is still read before and after.
    const CleanupSummary summary = clean({item("/h/a", 10, std::nullopt, false)});

    EXPECT_TRUE(summary.results.isEmpty());
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(diskSpace.calls, 2);
    EXPECT_EQ(summary.diskFreeBefore, 5000);
    EXPECT_EQ(summary.diskFreeAfter, 4000);
    EXPECT_TRUE(files.asked.isEmpty());
}

TEST_F(CleanerServiceTest, WorksThroughThePlanInOrderReportingEachItem)
{
    // The three cleaned items cover the ways of counting bytes. The first counts its allocated
    // 4096, not its logical 10; the third has an allocated size of 0, so its logical 300 counts;
    // the vanished one adds 0. Together that is 4396.
    const CleanItem first = item("/h/first.dmg", 10, 4096);
    const CleanItem unselected = item("/h/unselected.dmg", 99, std::nullopt, false);
    const CleanItem vanished = item("/h/vanished.dmg", 20);
    const CleanItem third = item("/h/third.dmg", 300, 0);
    // The unselected file exists as well, so it can be missing from the results only because it
    // was not selected. The vanished one is left out on purpose.
    files.existing = {first.url(), unselected.url(), third.url()};

    const CleanupSummary summary = clean({first, unselected, vanished, third});

    ASSERT_EQ(summary.results.size(), 3);
    EXPECT_EQ(summary.results[0], (ItemCleanupResult{first, CleanupItemStatus::success(), 4096}));
    EXPECT_EQ(summary.results[1],
              (ItemCleanupResult{vanished, CleanupItemStatus::skipped(QStringLiteral("File no longer exists")), 0}));
    EXPECT_EQ(summary.results[2], (ItemCleanupResult{third, CleanupItemStatus::success(), 300}));
    // The total is 3, not 4: it counts the selected items, and a skipped item moves the count on
    // like a cleaned one.
    EXPECT_EQ(progress, (QList<ProgressCall>{{first.id(), 1, 3}, {vanished.id(), 2, 3}, {third.id(), 3, 3}}));
    EXPECT_EQ(summary.totalBytesFreed(), 4396);
    EXPECT_EQ(files.trashed, (QList<FilePath>{first.url(), third.url()}));
    // Two independent readings, never adjusted by the bytes freed.
    EXPECT_EQ(summary.diskFreeBefore, 5000);
    EXPECT_EQ(summary.diskFreeAfter, 4000);
}

TEST_F(CleanerServiceTest, ARefusedItemIsSkippedWithoutTouchingTheDisk)
{
    const CleanItem refused = item("/h/Documents/report.pdf", 10);
    // The file exists, so the refusal is the only thing that can stop it. The policy is asked
    // first, which is why the file manager is not even asked whether the file is there.
    files.existing = {refused.url()};
    policy->refused = {refused.url()};

    const CleanupSummary summary = clean({refused});

    ASSERT_EQ(summary.results.size(), 1);
    EXPECT_EQ(summary.results[0].status,
              CleanupItemStatus::skipped(QStringLiteral("Safety policy rejected item at cleanup time")));
    EXPECT_EQ(summary.results[0].bytesFreed, 0);
    EXPECT_TRUE(files.asked.isEmpty());
    EXPECT_TRUE(files.trashed.isEmpty());
}

// When the refused item's folder lies on a disk mounted read-only, that is
// what its result says (the policy refuses it as not deletable).
TEST_F(CleanerServiceTest, ARefusalOnAReadOnlyDiskNamesTheDisk)
{
    const CleanItem onReadOnly = item("/media/ro/Downloads/old.dmg", 10);
    const CleanItem refused = item("/h/Documents/report.pdf", 10);
    files.existing = {onReadOnly.url(), refused.url()};
    policy->refused = {onReadOnly.url(), refused.url()};
    // Both items are refused by the policy, and this error is all that sets them apart. It is
    // entered for the parent folder, not for the file, since the folder is what the cleaner checks
    // to explain a refusal.
    files.folderErrors.insert(FilePath("/media/ro/Downloads"), PlatformError::posix(EROFS));

    const CleanupSummary summary = clean({onReadOnly, refused});

    ASSERT_EQ(summary.results.size(), 2);
    // A read-only disk turns the skip into a failure with its own message, while the other refusal
    // keeps the general one.
    EXPECT_EQ(summary.results[0],
              (ItemCleanupResult{onReadOnly,
                                 CleanupItemStatus::failure(QStringLiteral("The disk it lives on is read-only.")), 0}));
    EXPECT_EQ(summary.results[1].status, CleanupItemStatus::skipped(CleanerService::rejectedMessage));
    EXPECT_TRUE(files.trashed.isEmpty());
    EXPECT_TRUE(files.asked.isEmpty());
}

TEST_F(CleanerServiceTest, ChecksAndMovesTheResolvedLocation)
{
    // Resolving a path reads the real file system even though the file manager is a fake, so the
    // folder and the link to it must exist on disk.
    TempDir temp;
    const QByteArray real = temp.makeFile("real/clip.mov", 1);
    ASSERT_EQ(::symlink(temp.file("real").constData(), temp.file("alias").constData()), 0);
    const CleanItem linked = item(temp.file("alias/./clip.mov"), 1000);
    // Only the resolved path is known to the fake. If the cleaner looked up the path as stored,
    // the item would be reported as no longer existing.
    files.existing = {FilePath(real)};

    const CleanupSummary summary = clean({linked});

    EXPECT_EQ(policy->asked, QList<FilePath>{FilePath(real)});
    EXPECT_EQ(files.asked, QList<FilePath>{FilePath(real)});
    EXPECT_EQ(files.trashed, QList<FilePath>{FilePath(real)});
    ASSERT_EQ(summary.results.size(), 1);
    // The result still carries the item as it was offered, with its unresolved path, so a caller
    // can match it to its own list.
    EXPECT_EQ(summary.results[0].item.url(), linked.url());
    EXPECT_TRUE(summary.results[0].status.isSuccess());
}

TEST_F(CleanerServiceTest, RemovesSafeDeleteItemsAndReportsFailures)
{
    // The strategy decides the operation: this item and the stuck one are removed outright, the
    // locked one goes to the Trash. Errors are therefore entered under the operation each item
    // will reach.
    const CleanItem removable = item("/h/cache", 10, 8192, true, CleanupStrategy::safeDelete);
    const CleanItem locked = item("/h/locked.iso", 10);
    const CleanItem stuck = item("/h/stuck", 10, std::nullopt, true, CleanupStrategy::safeDelete);
    files.existing = {removable.url(), locked.url(), stuck.url()};
    files.trashErrors.insert(locked.url(), PlatformError::posix(EACCES));
    files.removeErrors.insert(stuck.url(), PlatformError::posix(EBUSY));

    const CleanupSummary summary = clean({removable, locked, stuck});

    // The locked item does not appear here: a failed move to the Trash must not fall back to
    // deleting the file.
    EXPECT_EQ(files.removed, QList<FilePath>{removable.url()});
    EXPECT_TRUE(files.trashed.isEmpty());
    ASSERT_EQ(summary.results.size(), 3);
    EXPECT_EQ(summary.results[0], (ItemCleanupResult{removable, CleanupItemStatus::success(), 8192}));
    EXPECT_EQ(summary.results[1],
              (ItemCleanupResult{locked,
                                 CleanupItemStatus::failure(
                                     QStringLiteral("The system didn't allow Kuvro to touch it. Check that you own it "
                                                    "and can write to its folder.")),
                                 0}));
    // The stuck item comes after one that failed and still gets a result of its own, so a failure
    // does not end the run. Each error code has its own message: EACCES speaks of permission,
    // EBUSY of another app.
    EXPECT_EQ(summary.results[2].status,
              CleanupItemStatus::failure(QStringLiteral("It is in use by another app. Quit that app and try again.")));
    EXPECT_EQ(summary.successfulCount(), 1);
    EXPECT_EQ(summary.failureCount(), 2);
}

// One policy per clean run, asked about every item of that run: the
// protected folders are read once per run, and afresh for the next.
TEST_F(CleanerServiceTest, BuildsOnePolicyForEachRun)
{
    int built = 0;
    // This constructor takes a function that supplies the policy instead of the policy itself. The
    // function hands out the same fake each time and counts how often it is called.
    const CleanerService perRun(CleanerService::PolicySource([&] {
                                    ++built;
                                    return policy;
                                }),
                                files);
    const QList<CleanItem> items = {item("/h/a.dmg", 1), item("/h/b.dmg", 2), item("/h/c.dmg", 3)};
    files.existing = {items[0].url(), items[1].url(), items[2].url()};

    EXPECT_EQ(perRun.clean(items, diskSpace).successfulCount(), 3);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(policy->asked.size(), 3);
    // This file is not entered as existing, which does not matter here: the second run asks for a
    // policy whatever becomes of the item.
    perRun.clean({item("/h/d.dmg", 4)}, diskSpace);
    EXPECT_EQ(built, 2);
}

// Without a policy nothing is cleaned.
TEST_F(CleanerServiceTest, NoPolicyRefusesEveryItem)
{
    // The source returns a null pointer. The cleaner must treat that as a refusal and neither
    // dereference it nor go on unchecked. The file exists, so nothing else can stop the item.
    const CleanerService withoutPolicy(CleanerService::PolicySource([] { return nullptr; }), files);
    const CleanItem offered = item("/h/a.dmg", 1);
    files.existing = {offered.url()};
    const CleanupSummary summary = withoutPolicy.clean({offered}, diskSpace);
    ASSERT_EQ(summary.results.size(), 1);
    EXPECT_EQ(summary.results[0].status, CleanupItemStatus::skipped(CleanerService::rejectedMessage));
    EXPECT_TRUE(files.trashed.isEmpty());
}

// With the machine's own file manager, a cleaned file lands in the Trash with
// an info file that says where it came from, so it can be put back by hand.
TEST(CleanerServiceOnDisk, MovesFilesIntoTheTrashSoTheyCanBeRestored)
{
    TempDir temp;
    // The Trash lives in the data home, so pointing that at the temporary folder keeps the test
    // out of the user's own Trash. It has to be set before the cleaner runs.
    const ScopedEnvironment dataHome("XDG_DATA_HOME", temp.file("data"));
    const QByteArray original = temp.makeFile("Downloads/old setup.dmg", 2048);
    const auto policy = std::make_shared<FakePolicy>();
    const CleanerService cleaner(policy);
    const FakeDiskSpace diskSpace({0, 0});

    const CleanupSummary summary = cleaner.clean({item(original, 2048)}, diskSpace);

    ASSERT_EQ(summary.successfulCount(), 1);
    const QByteArray trashed = temp.file("data/Trash/files/old setup.dmg");
    QFile info(QFile::decodeName(temp.file("data/Trash/info/old setup.dmg.trashinfo")));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = info.readAll().split('\n');
    // A line end after the last line adds an empty entry to the split, so the count is a lower
    // bound.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "[Trash Info]");
    // The stored path is percent-encoded, so the space in the file name has to appear as %20.
    EXPECT_EQ(lines[1], "Path=" + QByteArray(original).replace(" ", "%20"));
    EXPECT_TRUE(lines[2].startsWith("DeletionDate="));
    EXPECT_FALSE(QFile::exists(QFile::decodeName(original)));

    // Restores the file by hand with a plain rename, which works because both places are on the
    // same file system. The size of 2048 then shows that the content came back whole.
    ASSERT_EQ(::rename(trashed.constData(), original.constData()), 0);
    EXPECT_EQ(QFileInfo(QFile::decodeName(original)).size(), 2048);
}

// An offered file swapped for a link before the clean-up: the link's target
// stays where it is, and nothing goes to the Trash. A stored path that runs
// through a linked folder is still cleaned at its resolved location.
TEST(CleanerServiceOnDisk, NeverMovesWhatAnItemThatBecameALinkPointsTo)
{
    TempDir temp;
    const QByteArray home = temp.makeDir("home");
    const ScopedEnvironment dataHome("XDG_DATA_HOME", temp.file("home/.local/share"));
    const QByteArray thesis = temp.makeFile("home/Projects/thesis.odt", 4096);
    const QByteArray offered = temp.file("home/Downloads/old-archive.zip");
    temp.makeDir("home/Downloads");
    // The offered path is itself a link here. Resolving it fully would lead to the thesis, which
    // the user never offered.
    ASSERT_EQ(::symlink(thesis.constData(), offered.constData()), 0);
    const QByteArray archived = temp.makeFile("home/Archive/old.zip", 100);
    // Here only a folder on the way is a link, and the last part of the path is a real file. That
    // difference decides which of the two items is cleaned.
    ASSERT_EQ(::symlink(temp.file("home/Archive").constData(), temp.file("home/Stuff").constData()), 0);

    // Uses the real policy, not the fake, because telling the two kinds of link apart is part of
    // what is checked.
    const CleanerService cleaner(std::make_shared<SafetyPolicy>(FilePath(home)));
    const FakeDiskSpace diskSpace({0, 0});
    const CleanItem swapped = item(offered, 4096);
    const CleanItem throughLink = item(temp.file("home/Stuff/old.zip"), 100);
    const CleanupSummary summary = cleaner.clean({swapped, throughLink}, diskSpace);

    ASSERT_EQ(summary.results.size(), 2);
    EXPECT_EQ(summary.results[0],
              (ItemCleanupResult{swapped, CleanupItemStatus::skipped(CleanerService::rejectedMessage), 0}));
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(thesis)));
    // The link stays as well: the refusal leaves both it and its target in place.
    EXPECT_TRUE(QFileInfo(QFile::decodeName(offered)).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(temp.file("home/.local/share/Trash/files/thesis.odt"))));

    // Stuff/old.zip resolves to Archive/old.zip, and that is the file moved. With no allocated
    // size given, the 100 bytes freed are the logical size.
    EXPECT_EQ(summary.results[1], (ItemCleanupResult{throughLink, CleanupItemStatus::success(), 100}));
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(archived)));
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(temp.file("home/.local/share/Trash/files/old.zip"))));
}

// A home on a real disk that is read-only, or full: the item's result names
// the disk, the file stays where it was, and nothing is half moved.
TEST(CleanerServiceOnDisk, AReadOnlyOrFullHomeIsNamedInTheResult)
{
    const struct {
        const char* name;
        bool readOnly;
        const char* message;
    } cases[] = {
        {"read-only", true, "The disk it lives on is read-only."},
        {"full", false, "The disk is too full to complete the move."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        const QByteArray home = temp.makeDir("home");
        // Runs the body on a private file system of 64 KiB mounted at the home folder. The body
        // reports through its return value: an empty string means that every check held, other
        // text names the step that failed. No value at all means the mount could not be set up.
        const auto report = inPrivateTmpfs(home, 64 * 1024, [&]() -> std::string {
            ::setenv("XDG_DATA_HOME", (home + "/.local/share").constData(), 1);
            const QByteArray folder = home + "/Downloads";
            const QByteArray file = folder + "/old setup.dmg";
            if (::mkdir(folder.constData(), 0700) != 0)
                return "no Downloads folder";
            QFile out(QFile::decodeName(file));
            if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray(2048, 'd')) != 2048)
                return "no file";
            out.close();
            if (c.readOnly) {
                // The remount comes after the file has been written, since nothing could be
                // created in the home once it is read-only.
                if (::mount(nullptr, home.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                    return std::string("no read-only remount: ") + std::strerror(errno);
            } else {
                QFile filler(QFile::decodeName(home + "/filler"));
                // Unbuffered, so each write reaches the file system and a full disk shows up as a
                // short or failed write. With a buffer, blocks could be accepted before the disk
                // had taken them.
                if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                    return "no filler";
                const QByteArray block(4096, 'x');
                // Ends at the first block that does not fit. At 64 KiB in blocks of 4 KiB that is
                // after 16 at the most.
                while (filler.write(block) == block.size()) {
                }
            }
            const CleanerService cleaner(std::make_shared<SafetyPolicy>(FilePath(home)));
            const FakeDiskSpace diskSpace({0, 0});
            const CleanupSummary summary = cleaner.clean({item(file, 2048)}, diskSpace);
            if (summary.results.size() != 1)
                return "no result";
            const CleanupItemStatus expected = CleanupItemStatus::failure(QString::fromLatin1(c.message));
            if (!(summary.results[0].status == expected))
                return "the result says: " + summary.results[0].status.message().toStdString();
            if (!QFileInfo(QFile::decodeName(file)).isFile())
                return "the file moved";
            // An info file without its trashed file would list something that was never moved. A
            // Trash folder that was never created gives an empty list too, which counts as a pass.
            const QDir info(QFile::decodeName(home + "/.local/share/Trash/info"));
            if (!info.entryList(QDir::Files).isEmpty())
                return "an info file was left in the Trash";
            return {};
        });
        // Skipping returns from the whole test, so if the first case cannot be set up the second
        // is not tried either.
        if (!report)
            GTEST_SKIP() << "no private mount namespace here (needs root)";
        EXPECT_EQ(*report, "");
    }
}
