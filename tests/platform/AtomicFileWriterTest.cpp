#include "platform/AtomicFileWriter.h"

#include "FileContents.h"
#include "PrivateTmpfs.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList namesIn(const QByteArray& folder)
{
    return QDir(QFile::decodeName(folder))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Content long enough to be written in more than one piece.
QByteArray newContent(qsizetype size)
{
    QByteArray content;
    content.reserve(size);
    for (qsizetype i = 0; i < size; ++i)
        content.append(char('a' + i % 26));
    return content;
}

} // namespace

// The new file is the owner's alone, whatever the old one allowed: a mode
// the user cannot read with must not pass on to every later file.
TEST(AtomicFileWriter, ReplacesTheFileWholeOwnerOnly)
{
    TempDir tmp;
    const QByteArray path = tmp.file("config/solvantrek/kuvro.json");
    // Missing folders are made, private to the user.
    ASSERT_FALSE(AtomicFileWriter().write(FilePath(path), "first"));
    EXPECT_EQ(readFile(path), "first");
    struct stat folder {};
    ASSERT_EQ(::stat(tmp.file("config/solvantrek").constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    for (const mode_t old : {mode_t(0640), mode_t(0000), mode_t(0644)}) {
        ASSERT_EQ(::chmod(path.constData(), old), 0);
        const QByteArray content = newContent(300'000 + old);
        ASSERT_FALSE(AtomicFileWriter().write(FilePath(path), content));
        EXPECT_EQ(readFile(path), content);
        struct stat file {};
        ASSERT_EQ(::stat(path.constData(), &file), 0);
        EXPECT_EQ(file.st_mode & 07777, 0600u) << old;
    }
    EXPECT_EQ(namesIn(tmp.file("config/solvantrek")), QStringList{"kuvro.json"}) << "nothing left beside it";
}

// Whatever step fails, the old file stays byte for byte, the new one is gone
// and the error names the step, the file and the reason.
TEST(AtomicFileWriter, AFailedStepLeavesTheOldFileAsItWas)
{
    const QByteArray old = newContent(5000);
    struct Case {
        const char* name;
        // How many bytes the disk takes before it refuses (-1: no refusal).
        qsizetype acceptedBytes;
        // The errno of the write that is refused or of the sync.
        int writeError;
        int syncError;
        const char* step;
    };
    const Case cases[] = {
        {"full at once", 0, ENOSPC, 0, "writing"},      {"full mid-write", 4096, ENOSPC, 0, "writing"},
        {"quota mid-write", 100, EDQUOT, 0, "writing"}, {"write error", 4096, EIO, 0, "writing"},
        {"sync refused", -1, 0, EIO, "syncing"},        {"full at sync", -1, 0, ENOSPC, "syncing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const QByteArray path = tmp.file("kuvro.json");
        ASSERT_FALSE(AtomicFileWriter().write(FilePath(path), old));

        qsizetype taken = 0;
        int syncCalls = 0;
        AtomicFileWriter::FileOperations failing;
        failing.write = [&](int fd, const char* bytes, size_t count) -> ssize_t {
            if (c.acceptedBytes < 0)
                return ::write(fd, bytes, count);
            const qsizetype room = c.acceptedBytes - taken;
            if (room <= 0) {
                errno = c.writeError;
                return -1;
            }
            const ssize_t n = ::write(fd, bytes, std::min<size_t>(count, size_t(room)));
            taken += n;
            return n;
        };
        failing.sync = [&](int fd) {
            ++syncCalls;
            if (c.syncError == 0)
                return ::fsync(fd);
            errno = c.syncError;
            return -1;
        };
        const auto error = AtomicFileWriter(failing).write(FilePath(path), newContent(20'000));
        ASSERT_TRUE(error.has_value());
        const int expected = c.syncError ? c.syncError : c.writeError;
        EXPECT_TRUE(error->isPosix(expected)) << error->code;
        EXPECT_TRUE(error->description.startsWith(QLatin1String(c.step) + QStringLiteral(" ")))
            << error->description.toStdString();
        EXPECT_TRUE(error->description.contains(QFile::decodeName(path))) << error->description.toStdString();
        EXPECT_TRUE(error->description.endsWith(QString::fromLocal8Bit(std::strerror(expected))))
            << error->description.toStdString();
        EXPECT_EQ(readFile(path), old);
        EXPECT_EQ(namesIn(tmp.path()), QStringList{"kuvro.json"});
        EXPECT_EQ(syncCalls, c.acceptedBytes < 0 ? 1 : 0) << "no sync after a refused write";
    }
}

// The caller's step runs once the new content is whole beside the file and
// before it replaces it; its error stops the write with the old file kept.
TEST(AtomicFileWriter, TheStepBeforeReplacingSeesTheNewContentWholeAndMayStopIt)
{
    TempDir tmp;
    const QByteArray path = tmp.file("kuvro.json");
    ASSERT_FALSE(AtomicFileWriter().write(FilePath(path), "old"));
    const QByteArray content = newContent(50'000);
    QStringList besideAtTheStep;
    const auto refuse = [&]() -> std::optional<PlatformError> {
        besideAtTheStep = namesIn(tmp.path());
        for (const QString& name : besideAtTheStep) {
            if (name != "kuvro.json" && readFile(tmp.path() + '/' + QFile::encodeName(name)) != content)
                return PlatformError::posix(EIO, "the new file is not whole");
        }
        return PlatformError::posix(EXDEV, "refused");
    };
    const auto error = AtomicFileWriter().write(FilePath(path), content, refuse);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->description, "refused");
    EXPECT_EQ(besideAtTheStep.size(), 2);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(namesIn(tmp.path()), QStringList{"kuvro.json"});

    // A write the disk refuses never gets to the step.
    AtomicFileWriter::FileOperations full;
    full.write = [](int, const char*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    bool stepRan = false;
    EXPECT_TRUE(AtomicFileWriter(full).write(FilePath(path), content, [&]() -> std::optional<PlatformError> {
        stepRan = true;
        return std::nullopt;
    }));
    EXPECT_FALSE(stepRan);
}

TEST(AtomicFileWriter, AFileSystemWithoutSyncIsTakenAsItIs)
{
    TempDir tmp;
    const QByteArray path = tmp.file("kuvro.json");
    AtomicFileWriter::FileOperations noSync;
    int syncCalls = 0;
    noSync.sync = [&](int) {
        ++syncCalls;
        errno = EINVAL;
        return -1;
    };
    EXPECT_FALSE(AtomicFileWriter(noSync).write(FilePath(path), "content"));
    EXPECT_EQ(readFile(path), "content");
    EXPECT_EQ(syncCalls, 2) << "the file and its folder";
}

TEST(AtomicFileWriter, ATargetThatCannotBeReplacedIsReported)
{
    TempDir tmp;
    // A folder where the file should be: the rename fails.
    const QByteArray path = tmp.makeDir("kuvro.json");
    tmp.makeFile("kuvro.json/inside", 3);
    const auto error = AtomicFileWriter().write(FilePath(path), "content");
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->description.startsWith(QStringLiteral("renaming over "))) << error->description.toStdString();
    EXPECT_EQ(namesIn(tmp.path()), QStringList{"kuvro.json"});
    EXPECT_EQ(namesIn(path), QStringList{"inside"});

    // A folder that cannot be made.
    tmp.makeFile("plain", 1);
    const auto noFolder = AtomicFileWriter().write(FilePath(tmp.file("plain/kuvro.json")), "content");
    ASSERT_TRUE(noFolder.has_value());
    EXPECT_TRUE(noFolder->isPosix(ENOTDIR)) << noFolder->code;
    EXPECT_TRUE(noFolder->description.contains(QFile::decodeName(tmp.file("plain"))))
        << noFolder->description.toStdString();
}

// A real disk that runs out part-way through the new content: a 64 KiB
// tmpfs holding the old file and a filler that leaves 8 KiB free.
TEST(AtomicFileWriter, ADiskThatRunsOutMidWriteLeavesTheOldFile)
{
    TempDir tmp;
    const QByteArray mount = tmp.makeDir("disk");
    const auto report = inPrivateTmpfs(mount, 64 * 1024, [&mount]() -> std::string {
        const QByteArray path = mount + "/kuvro.json";
        const QByteArray old = newContent(12'000);
        if (AtomicFileWriter().write(FilePath(path), old))
            return "the old file could not be written";
        // Fill the disk, then give back 8 KiB.
        const QByteArray filler = mount + "/filler";
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const QByteArray block(4096, 'x');
        qint64 size = 0;
        while (::write(fd, block.constData(), size_t(block.size())) == block.size())
            size += block.size();
        if (errno != ENOSPC || ::ftruncate(fd, size - 8192) != 0)
            return "the disk could not be filled";
        ::close(fd);

        const auto error = AtomicFileWriter().write(FilePath(path), newContent(40'000));
        if (!error)
            return "the write was taken as done";
        if (!error->isPosix(ENOSPC))
            return "another error: " + error->description.toStdString();
        if (!error->description.startsWith(QStringLiteral("writing ")))
            return "another step: " + error->description.toStdString();
        if (readFile(path) != old)
            return "the old file changed";
        if (namesIn(mount) != QStringList({"filler", "kuvro.json"}))
            return "left behind: " + namesIn(mount).join(' ').toStdString();
        // Once there is room again, the same write lands.
        ::unlink(filler.constData());
        if (AtomicFileWriter().write(FilePath(path), newContent(40'000)))
            return "the write failed with room to spare";
        if (readFile(path) != newContent(40'000))
            return "the new file is not whole";
        return {};
    });
    if (!report)
        GTEST_SKIP() << "no private mount namespace here (needs root)";
    EXPECT_EQ(*report, "");
}
