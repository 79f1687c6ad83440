#include "platform/ParallelTreeWalk.h"

#include "DataFile.h"
#include "TempDir.h"

#include <QDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

// Records what one worker was told.
class Recorder final : public ParallelTreeWalk::Visitor {
public:
    void file(const ParallelTreeWalk::Folder& folder, QByteArrayView name, qint64 bytes) override
    {
        QByteArray path = folder.path + '/' + name.toByteArray();
        files[path] = bytes;
        topLevel[path] = folder.topLevel;
        ++fileCount;
    }
    void folderError(const FilePath& path, const PlatformError& error) override { errors[path.native()] = error.code; }
    void checkpoint(qint64 items) override
    {
        if (onCheckpoint)
            onCheckpoint(items);
    }

    std::map<QByteArray, qint64> files;
    std::map<QByteArray, int> topLevel;
    std::map<QByteArray, int> errors;
    qint64 fileCount = 0;
    std::function<void(qint64)> onCheckpoint;
};

struct Walked {
    std::map<QByteArray, qint64> files;
    std::map<QByteArray, QByteArray> topLevelOf; // file -> its folder below the root ("" for none)
    std::map<QByteArray, int> errors;
    bool finished = false;
};

Walked walk(const QList<FilePath>& roots, int threads, ParallelTreeWalk::Options options = {})
{
    ParallelTreeWalk walker(std::move(options));
    std::vector<std::unique_ptr<Recorder>> recorders;
    std::vector<ParallelTreeWalk::Visitor*> visitors;
    for (int i = 0; i < threads; ++i) {
        recorders.push_back(std::make_unique<Recorder>());
        visitors.push_back(recorders.back().get());
    }
    Walked walked;
    walked.finished = walker.run(roots, visitors);
    for (const auto& recorder : recorders) {
        walked.files.insert(recorder->files.begin(), recorder->files.end());
        walked.errors.insert(recorder->errors.begin(), recorder->errors.end());
        for (const auto& [path, index] : recorder->topLevel)
            walked.topLevelOf[path] = index < 0 ? QByteArray() : walker.topLevelFolders().at(size_t(index)).native();
    }
    return walked;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

} // namespace

TEST(ParallelTreeWalk, ReportsEveryRegularFileWithItsAllocatedSizeAndItsFolderBelowTheRoot)
{
    TempDir dir;
    const QByteArray root = dir.makeDir("root");
    const QByteArray loose = DataFile::make(dir, "root/loose.bin", 5000);
    const QByteArray deep = DataFile::make(dir, "root/Tool.app/Contents/MacOS/tool", 9000);
    const QByteArray hidden = DataFile::make(dir, "root/.hidden/.cache", 100);
    const QByteArray empty = DataFile::make(dir, "root/Tool.app/empty", 0);
    DataFile::make(dir, "outside/target.bin", 7000);
    ASSERT_EQ(::symlink(dir.file("outside").constData(), dir.file("root/folderLink").constData()), 0);
    ASSERT_EQ(::symlink(dir.file("outside/target.bin").constData(), dir.file("root/fileLink").constData()), 0);

    for (int threads : {1, 4}) {
        const Walked walked = walk({FilePath(root)}, threads);
        EXPECT_TRUE(walked.finished);
        const std::map<QByteArray, qint64> expected{
            {loose, DataFile::allocatedBytes(loose)},
            {deep, DataFile::allocatedBytes(deep)},
            {hidden, DataFile::allocatedBytes(hidden)},
            {empty, 0},
        };
        EXPECT_EQ(walked.files, expected) << threads << " workers";
        EXPECT_GT(walked.files.at(deep), 0);
        EXPECT_EQ(walked.topLevelOf.at(loose), QByteArray());
        EXPECT_EQ(walked.topLevelOf.at(deep), root + "/Tool.app");
        EXPECT_EQ(walked.topLevelOf.at(hidden), root + "/.hidden");
        EXPECT_TRUE(walked.errors.empty());
    }
}

TEST(ParallelTreeWalk, FollowsARootThatIsALinkAndNamesFilesBelowTheRootAsGiven)
{
    TempDir dir;
    const QByteArray target = DataFile::make(dir, "real/sub/a.bin", 3000);
    const QByteArray link = dir.file("link");
    ASSERT_EQ(::symlink(dir.file("real").constData(), link.constData()), 0);

    const Walked walked = walk({FilePath(link + "/")}, 2);
    ASSERT_EQ(walked.files.size(), 1u);
    EXPECT_EQ(walked.files.begin()->first, link + "/sub/a.bin");
    EXPECT_EQ(walked.files.begin()->second, DataFile::allocatedBytes(target));
    EXPECT_EQ(walked.topLevelOf.begin()->second, link + "/sub");
}

TEST(ParallelTreeWalk, ReportsFoldersThatCannotBeOpenedAndGoesOn)
{
    TempDir dir;
    const QByteArray root = dir.makeDir("root");
    DataFile::make(dir, "root/locked/inner/secret.bin", 100);
    const QByteArray open = DataFile::make(dir, "root/open/file.bin", 100);
    const QByteArray locked = root + "/locked";

    for (int threads : {1, 3}) {
        ParallelTreeWalk::Options options;
        options.openFault = [&](const FilePath& path) { return path.native() == locked ? EACCES : 0; };
        const Walked walked = walk({FilePath(root)}, threads, options);
        EXPECT_TRUE(walked.finished);
        EXPECT_EQ(walked.errors, (std::map<QByteArray, int>{{locked, EACCES}}));
        EXPECT_EQ(walked.files.size(), 1u);
        EXPECT_TRUE(walked.files.contains(open));
    }

    // A root that does not exist or is not a folder is an error of its own.
    const QByteArray file = DataFile::make(dir, "plain.bin", 10);
    const Walked missing = walk({FilePath(dir.file("missing")), FilePath(file)}, 2);
    EXPECT_EQ(missing.errors, (std::map<QByteArray, int>{{dir.file("missing"), ENOENT}, {file, ENOTDIR}}));
}

TEST(ParallelTreeWalk, StopsBeforeTheNextEntryOnceAStopIsRequested)
{
    TempDir dir;
    for (int i = 0; i < 3000; ++i)
        dir.makeFile("root/f" + QByteArray::number(i));
    const int descriptorsBefore = openDescriptors();

    for (int threads : {1, 4}) {
        std::stop_source stop;
        ParallelTreeWalk walker;
        std::vector<std::unique_ptr<Recorder>> recorders;
        std::vector<ParallelTreeWalk::Visitor*> visitors;
        for (int i = 0; i < threads; ++i) {
            recorders.push_back(std::make_unique<Recorder>());
            Recorder* recorder = recorders.back().get();
            recorder->onCheckpoint = [&](qint64) { stop.request_stop(); };
            visitors.push_back(recorder);
        }
        EXPECT_FALSE(walker.run({FilePath(dir.file("root"))}, visitors, stop.get_token()));
        qint64 files = 0;
        for (const auto& recorder : recorders)
            files += recorder->fileCount;
        // One folder is read by one worker: it stops at its 500th entry.
        EXPECT_EQ(files, 499) << threads << " workers";
    }
    EXPECT_EQ(openDescriptors(), descriptorsBefore);
}

TEST(ParallelTreeWalk, GivesTheSameFilesWithAnyNumberOfWorkersAndClosesEveryFolder)
{
    TempDir dir;
    // Wide and deep: many folders wait at once, which exercises the shared
    // descriptors and stealing between workers.
    for (int a = 0; a < 40; ++a)
        for (int b = 0; b < 10; ++b)
            dir.makeFile("root/a" + QByteArray::number(a) + "/b" + QByteArray::number(b) + "/c/file", 0);
    QByteArray deep = "root/deep";
    for (int level = 0; level < 60; ++level)
        deep += "/d" + QByteArray::number(level);
    dir.makeFile(deep + "/bottom", 0);
    const int descriptorsBefore = openDescriptors();

    const Walked one = walk({FilePath(dir.file("root"))}, 1);
    EXPECT_EQ(one.files.size(), 401u);
    for (int threads : {2, 8}) {
        for (int held : {0, 2}) {
            ParallelTreeWalk::Options options;
            options.maxHeldFolders = held;
            const Walked many = walk({FilePath(dir.file("root"))}, threads, options);
            EXPECT_EQ(many.files, one.files) << threads << " workers, " << held << " held";
            EXPECT_EQ(many.topLevelOf, one.topLevelOf);
        }
    }
    EXPECT_EQ(openDescriptors(), descriptorsBefore);
}
