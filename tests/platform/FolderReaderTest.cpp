/*
 * Drives a FolderReader one folder at a time, on a single thread, and checks what it reports and
 * what it hands on. The reader tells the Recorder about files, errors and checkpoints, and passes
 * subfolders to a callback that queues them in Reading, from where readAll feeds them back.
 * Subfolders may share their parent's open descriptor through HeldFolders, so several tests also
 * compare the number held and the process's open descriptors before and after.
 */
#include "platform/FolderReader.h"

#include "DataFile.h"
#include "OpenDescriptors.h"
#include "ScratchMount.h"
#include "TempDir.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps every call from the reader for a test to check afterwards. Files and errors are keyed by
// full path, so a second report of the same path would replace the first and not show in the size.
class Recorder final : public ParallelTreeWalk::Visitor {
public:
    void file(const ParallelTreeWalk::Folder& folder, QByteArrayView name, qint64 bytes) override
    {
        files[folder.entryPath(name).native()] = bytes;
        topLevels.insert(folder.topLevel);
    }
    void rootStarted(int root) override { rootsStarted.push_back(root); }
    void folderError(const FilePath& path, const PlatformError& error) override { errors[path.native()] = error.code; }
    void checkpoint(qint64 items) override
    {
        checkpoints.push_back(items);
        // Runs inside the reader's own call, so a test can act at an exact entry, such as asking
        // for a stop.
        if (onCheckpoint)
            onCheckpoint();
    }

    std::map<QByteArray, qint64> files;
    std::set<int> topLevels;
    std::vector<int> rootsStarted;
    std::map<QByteArray, int> errors;
    std::vector<qint64> checkpoints;
    std::function<void()> onCheckpoint;
};

// A reader with its visitor, collecting what it hands over.
struct Reading {
    // A budget of 0 does not forbid holding folders: the first test uses it and sees one held. The
    // callbacks capture this, so a Reading has to stay where it was built.
    explicit Reading(ParallelTreeWalk::Options walkOptions = {}, int budget = 0, std::stop_token stop = {})
        : options(std::move(walkOptions)), held(budget), reader(
                                                             options, held, std::move(stop), visitor,
                                                             [this](const QByteArray& path) {
                                                                 // Indices count up from 0 in the order the reader
                                                                 // asks for them, so topLevelPaths at a folder's
                                                                 // topLevel gives back the path it was asked for.
                                                                 topLevelPaths.push_back(path);
                                                                 return int(topLevelPaths.size() - 1);
                                                             },
                                                             [this](std::vector<PendingFolder>& subfolders) {
                                                                 // Counts the calls and not the folders, to show that
                                                                 // a folder's subfolders come in one batch.
                                                                 ++handOvers;
                                                                 for (PendingFolder& folder : subfolders)
                                                                     handedOver.push_back(std::move(folder));
                                                                 // The folders were moved out one by one; clearing
                                                                 // gives the reader back an empty list instead of
                                                                 // emptied-out entries.
                                                                 subfolders.clear();
                                                             })
    {
    }

    // Reads every folder handed over, the newest first, until none is left.
    void readAll()
    {
        while (!handedOver.empty()) {
            // Taken out of the queue before it is read, because reading adds subfolders to the
            // same vector and a reference into it could be left dangling.
            PendingFolder folder = std::move(handedOver.back());
            handedOver.pop_back();
            reader.read(folder);
        }
    }

    // Covers only what still waits in the queue, so it has to be called before readAll empties it.
    std::set<QByteArray> handedOverPaths() const
    {
        std::set<QByteArray> paths;
        for (const PendingFolder& folder : handedOver)
            paths.insert(folder.path);
        return paths;
    }

    ParallelTreeWalk::Options options;
    HeldFolders held;
    Recorder visitor;
    std::vector<QByteArray> topLevelPaths;
    std::vector<PendingFolder> handedOver;
    int handOvers = 0;
    // Has to stay the last member: members are built in the order they are declared, and the
    // reader is given options, held and visitor as well as callbacks that use the lists above.
    FolderReader reader;
};

// A folder to start from. isRoot has the reader announce it by its index and report it as an error
// when it cannot be opened, where a listed subfolder that has vanished is passed over.
PendingFolder rootFolder(const QByteArray& path, int index = 0)
{
    PendingFolder root;
    root.path = path;
    root.root = index;
    root.isRoot = true;
    return root;
}

} // namespace

TEST(FolderReader, ReadsOneFolderAndHandsItsSubfoldersOnWaitingOnItsDescriptor)
{
    TempDir dir;
    const QByteArray root = dir.makeDir("root");
    const QByteArray loose = DataFile::make(dir, "root/loose.bin", 5000);
    const QByteArray inner = DataFile::make(dir, "root/sub/inner.bin", 9000);
    DataFile::make(dir, "root/.hidden/secret.bin", 100);
    DataFile::make(dir, "root/Tool.app/Contents/tool", 100);
    DataFile::make(dir, "outside/target.bin", 100);
    ASSERT_EQ(::symlink(dir.file("outside").constData(), dir.file("root/folderLink").constData()), 0);
    ASSERT_EQ(::symlink(loose.constData(), dir.file("root/fileLink").constData()), 0);
    struct stat rootStatus {};
    ASSERT_EQ(::stat(root.constData(), &rootStatus), 0);
    // Counted outside the block, so that the check at the end also covers whatever is still closed
    // when Reading is destroyed.
    const int descriptorsBefore = openDescriptors();

    {
        Reading reading;
        PendingFolder start = rootFolder(root, 3);
        reading.reader.read(start);
        EXPECT_EQ(reading.visitor.rootsStarted, std::vector<int>{3});
        // Only this folder's own files; links are neither reported nor followed.
        EXPECT_EQ(reading.visitor.files, (std::map<QByteArray, qint64>{{loose, DataFile::allocatedBytes(loose)}}));
        // Files lying directly in the root belong to no folder below it, which is marked by -1.
        EXPECT_EQ(reading.visitor.topLevels, std::set<int>{-1});
        EXPECT_EQ(reading.handOvers, 1);
        ASSERT_EQ(reading.handedOverPaths(),
                  (std::set<QByteArray>{root + "/sub", root + "/.hidden", root + "/Tool.app"}));
        // Each is named relative to the root's descriptor, held open for them.
        EXPECT_EQ(reading.held.count(), 1);
        for (const PendingFolder& folder : reading.handedOver) {
            ASSERT_NE(folder.parent, nullptr);
            // All three share one held folder, so a single descriptor serves them however many
            // subfolders there are.
            EXPECT_EQ(folder.parent, reading.handedOver.front().parent);
            // nameOffset is where the folder's own name begins: with the root "/t/root" it is 8,
            // and "/t/root/sub" splits into "/t/root/" and "sub".
            EXPECT_EQ(folder.path.left(folder.nameOffset), root + "/");
            EXPECT_EQ(folder.root, 3);
            EXPECT_FALSE(folder.isRoot);
            EXPECT_EQ(folder.device, rootStatus.st_dev);
            EXPECT_EQ(reading.topLevelPaths.at(size_t(folder.topLevel)), folder.path);
        }

        reading.readAll();
        // The loose file plus one file each below sub, .hidden and Tool.app; nothing is skipped by
        // default.
        EXPECT_EQ(reading.visitor.files.size(), 4u);
        EXPECT_EQ(reading.visitor.files.at(inner), DataFile::allocatedBytes(inner));
        // Deeper folders keep the index of their folder below the root.
        EXPECT_EQ(reading.topLevelPaths.size(), 3u);
        EXPECT_TRUE(reading.visitor.errors.empty());
        // The last subfolder to be read lets go of the descriptor it waited on.
        EXPECT_EQ(reading.held.count(), 0);
    }
    EXPECT_EQ(openDescriptors(), descriptorsBefore);
}

TEST(FolderReader, PassesOverHiddenNamesAndPackageFoldersWhenTold)
{
    TempDir dir;
    const QByteArray root = dir.makeDir("root");
    DataFile::make(dir, "root/.profile", 10);
    DataFile::make(dir, "root/.cache/x", 10);
    DataFile::make(dir, "root/Tool.app/x", 10);
    DataFile::make(dir, "root/setup.pkg", 10);
    DataFile::make(dir, "root/v1.2/x", 10);

    struct Case {
        bool hidden;
        bool packages;
        std::set<QByteArray> files;
        std::set<QByteArray> folders;
    };
    // setup.pkg stays in every row because only folders count as packages, and v1.2 stays because
    // a dot in a folder's name does not make it one.
    const Case cases[] = {
        {false, false, {".profile", "setup.pkg"}, {".cache", "Tool.app", "v1.2"}},
        {true, false, {"setup.pkg"}, {"Tool.app", "v1.2"}},
        {false, true, {".profile", "setup.pkg"}, {".cache", "v1.2"}},
        {true, true, {"setup.pkg"}, {"v1.2"}},
    };
    for (const Case& test : cases) {
        ParallelTreeWalk::Options options;
        options.skipsHiddenNames = test.hidden;
        options.skipsPackageFolders = test.packages;
        Reading reading(options);
        PendingFolder start = rootFolder(root);
        reading.reader.read(start);
        std::set<QByteArray> files;
        for (const auto& [path, bytes] : reading.visitor.files)
            files.insert(path.mid(root.size() + 1));
        std::set<QByteArray> folders;
        for (const QByteArray& path : reading.handedOverPaths())
            folders.insert(path.mid(root.size() + 1));
        EXPECT_EQ(files, test.files) << test.hidden << test.packages;
        EXPECT_EQ(folders, test.folders) << test.hidden << test.packages;
        // The subfolders still wait on the root's descriptor; reading them lets it go before
        // Reading is destroyed.
        reading.readAll();
    }
}

TEST(FolderReader, PastTheBudgetOfHeldFoldersSubfoldersAreOpenedByTheirWholePath)
{
    TempDir dir;
    const QByteArray root = dir.makeDir("root");
    const QByteArray inner = DataFile::make(dir, "root/a/inner.bin", 100);
    DataFile::make(dir, "root/b/other.bin", 100);
    const int descriptorsBefore = openDescriptors();
    {
        Reading reading({}, 1);
        // Something else holds the one descriptor the budget allows.
        HeldFolder* other = reading.held.hold(::open(dir.path().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_NE(other, nullptr);
        // A null result is the refusal: the budget of 1 is already used up.
        EXPECT_EQ(reading.held.hold(0), nullptr);

        PendingFolder start = rootFolder(root);
        reading.reader.read(start);
        ASSERT_EQ(reading.handedOver.size(), 2u);
        for (const PendingFolder& folder : reading.handedOver)
            EXPECT_EQ(folder.parent, nullptr) << folder.path.constData();
        // With no parent to open them from, the folders are reached by their full paths and their
        // files are still all found.
        reading.readAll();
        EXPECT_EQ(reading.visitor.files.size(), 2u);
        EXPECT_TRUE(reading.visitor.files.contains(inner));
        // Also closes the descriptor opened above, without which the final count would be one too
        // high.
        reading.held.release(other);
        EXPECT_EQ(reading.held.count(), 0);
    }
    EXPECT_EQ(openDescriptors(), descriptorsBefore);
}

TEST(FolderReader, ASubfolderGoneOrOnAnotherFileSystemIsPassedOverButARootThatIsNotThereIsAnError)
{
    TempDir dir;
    const QByteArray root = dir.makeDir("root");
    DataFile::make(dir, "root/going/inside.bin", 100);
    DataFile::make(dir, "root/turning/inside.bin", 100);
    const QByteArray staying = DataFile::make(dir, "root/staying/inside.bin", 100);
    const QByteArray locked = dir.makeDir("root/locked");
    const ScratchMount mount(dir.makeDir("root/mounted"));
    if (mount.mounted())
        dir.makeFile("root/mounted/remote.bin", 100);

    ParallelTreeWalk::Options options;
    // Gives the errno value to fail with for a path, or 0 to let it be opened as usual.
    options.openFault = [&](const FilePath& path) { return path.native() == locked ? EACCES : 0; };
    Reading reading(options);
    PendingFolder start = rootFolder(root);
    reading.reader.read(start);
    // going, turning, staying, locked and mounted. Without the rights to mount, the last is just
    // an empty folder, so the count and the checks below hold either way.
    ASSERT_EQ(reading.handedOver.size(), 5u);
    // Listed, then gone before being read: removed, or turned into a link.
    ASSERT_EQ(::unlink(dir.file("root/going/inside.bin").constData()), 0);
    ASSERT_EQ(::rmdir(dir.file("root/going").constData()), 0);
    // The folder still holds its file at the new place, so following the link would report one
    // file too many.
    ASSERT_EQ(::rename(dir.file("root/turning").constData(), dir.file("moved").constData()), 0);
    ASSERT_EQ(::symlink(dir.file("moved").constData(), dir.file("root/turning").constData()), 0);
    reading.readAll();
    EXPECT_EQ(reading.visitor.files, (std::map<QByteArray, qint64>{{staying, DataFile::allocatedBytes(staying)}}));
    // Only the folder that is there and cannot be opened is an error; the removed one, the link
    // and the other file system leave no trace.
    EXPECT_EQ(reading.visitor.errors, (std::map<QByteArray, int>{{locked, EACCES}}));

    // A root is no listed folder: missing, or not a folder, it is an error.
    const QByteArray file = DataFile::make(dir, "plain.bin", 10);
    Reading roots;
    PendingFolder missing = rootFolder(dir.file("missing"));
    PendingFolder plain = rootFolder(file, 1);
    roots.reader.read(missing);
    roots.reader.read(plain);
    // A root is announced before it is known whether it can be opened, so both appear here
    // although neither could be read.
    EXPECT_EQ(roots.visitor.rootsStarted, (std::vector<int>{0, 1}));
    EXPECT_EQ(roots.visitor.errors, (std::map<QByteArray, int>{{dir.file("missing"), ENOENT}, {file, ENOTDIR}}));
    // Comes last so that all the checks above have run; the skip only marks that one case was not
    // covered.
    if (!mount.mounted())
        GTEST_SKIP() << "the other-file-system case needs root to mount a file system";
}

TEST(FolderReader, AStopPartwayHandsNothingOnAndLetsGoOfTheFolder)
{
    TempDir dir;
    const QByteArray root = dir.makeDir("root");
    // Twelve entries in all, so a stop at the fourth leaves most of the folder unread.
    for (int i = 0; i < 6; ++i) {
        dir.makeFile("root/file" + QByteArray::number(i));
        dir.makeDir("root/folder" + QByteArray::number(i));
    }
    const int descriptorsBefore = openDescriptors();
    {
        std::stop_source stop;
        ParallelTreeWalk::Options options;
        options.checkInterval = 4;
        Reading reading(options, 0, stop.get_token());
        reading.visitor.onCheckpoint = [&] { stop.request_stop(); };
        PendingFolder start = rootFolder(root);
        reading.reader.read(start);
        // The stop asked for at the fourth entry is seen before it.
        EXPECT_EQ(reading.visitor.checkpoints, std::vector<qint64>{4});
        // Subfolders already found among the first three entries are dropped and not handed over
        // as a partial batch.
        EXPECT_EQ(reading.handOvers, 0);
        // The listing order is not fixed, so the three entries before the stop may hold any number
        // of files from none to three.
        EXPECT_LE(reading.visitor.files.size(), 3u);
        // With no subfolder left to wait on it, the root's descriptor is not kept.
        EXPECT_EQ(reading.held.count(), 0);
    }
    EXPECT_EQ(openDescriptors(), descriptorsBefore);
}

TEST(FolderReader, CountsEntriesAcrossFoldersForItsCheckpoints)
{
    TempDir dir;
    const QByteArray root = dir.makeDir("root");
    for (int i = 0; i < 5; ++i)
        dir.makeFile("root/a/file" + QByteArray::number(i));
    for (int i = 0; i < 5; ++i)
        dir.makeFile("root/b/file" + QByteArray::number(i));
    ParallelTreeWalk::Options options;
    // The count runs on from folder to folder: the root's two entries, then five more to 7,
    // passing 3 and 6, then five more to 12, passing 9 and 12. Started afresh in each folder, it
    // would reach 3 twice and nothing higher.
    options.checkInterval = 3;
    options.skipsHiddenNames = true;
    dir.makeFile("root/.hidden"); // passed over by name: not counted
    Reading reading(options);
    PendingFolder start = rootFolder(root);
    reading.reader.read(start);
    reading.readAll();
    // 2 folders and 10 files.
    EXPECT_EQ(reading.visitor.checkpoints, (std::vector<qint64>{3, 6, 9, 12}));
}
