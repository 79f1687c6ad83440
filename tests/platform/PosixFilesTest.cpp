#include "platform/PosixFiles.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

// The folders makeFolders asked mkdir for, and what mkdir answered.
struct MkdirLog {
    QList<QByteArray> asked;
    int failed = 0;

    PosixFiles::MakeFolderCall call()
    {
        return [this](const char* path, mode_t mode) {
            asked << QByteArray(path);
            const int result = ::mkdir(path, mode);
            if (result != 0)
                ++failed;
            return result;
        };
    }
};

bool isFolderAt(const QByteArray& path)
{
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

// The preferences are written to a folder that is nearly always there: it
// is found by looking, with no mkdir that fails (EEXIST) for each of its
// parents; only what is missing is made, parents first.
TEST(PosixFiles, MakeFoldersMakesOnlyWhatIsMissing)
{
    TempDir home;
    const QByteArray config = home.makeDir(".config/kuvro");
    struct Case {
        const char* name;
        QByteArray path;
        QList<QByteArray> made;
    };
    const QByteArray deeper = home.file(".config/kuvro/a/b");
    const Case cases[] = {
        {"all there", config, {}},
        {"all there, with a final slash", config + "/", {}},
        {"two missing", deeper, {home.file(".config/kuvro/a"), deeper}},
        {"all there once made", deeper, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MkdirLog calls;
        EXPECT_EQ(PosixFiles::makeFolders(test.path, 0700, calls.call()), 0);
        EXPECT_EQ(calls.asked, test.made);
        EXPECT_EQ(calls.failed, 0);
        EXPECT_TRUE(isFolderAt(test.path));
    }
}

TEST(PosixFiles, MakeFoldersReportsAFileInTheWay)
{
    TempDir home;
    home.makeFile("file");
    MkdirLog calls;
    errno = 0;
    EXPECT_EQ(PosixFiles::makeFolders(home.file("file/inner"), 0700, calls.call()), -1);
    EXPECT_EQ(errno, ENOTDIR);
    // The file itself reads as there, as a mkdir of it answers.
    EXPECT_EQ(PosixFiles::makeFolders(home.file("file"), 0700), 0);
}
