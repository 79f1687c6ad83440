/*
 * Checks which paths are offered for the user's standard folders and for the cache folder. The
 * forms that are given the file's text or the variable's value decide by the path alone, so
 * /home/ann need not exist. The forms that are given only home read the configuration themselves,
 * then follow links on disk, and answer nullopt where the folder leads to home itself or out of
 * it. Those tests set the XDG variables and build their folders in a temporary directory, so the
 * real user's settings play no part.
 */
#include "platform/StandardFolders.h"

#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A failed open ends only this helper; the calling test goes on and fails at its own checks.
void writeFile(const QByteArray& path, const QByteArray& contents)
{
    QFile file(QFile::decodeName(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}
}

TEST(StandardFolders, UserDirectoriesStrictlyInsideHomeElseTheUsualName)
{
    using Kind = StandardFolders::Kind;
    const FilePath home("/home/ann");
    // Each row gives the text of the user directories file and the path expected from it. An entry
    // that can't be used falls back to the usual name: "$HOME/x/.." comes down to /home/ann, which
    // is home itself, so the answer is Downloads. Escapes inside the quotes are undone, so a\"b in
    // the file names the folder a"b.
    const struct {
        Kind kind;
        const char* file;
        const char* expected;
    } cases[] = {
        {Kind::downloads, "", "/home/ann/Downloads"},
        {Kind::desktop, "", "/home/ann/Desktop"},
        {Kind::documents, "", "/home/ann/Documents"},
        {Kind::pictures, "", "/home/ann/Pictures"},
        {Kind::music, "", "/home/ann/Music"},
        // The videos folder goes by the freedesktop name.
        {Kind::movies, "", "/home/ann/Videos"},
        {Kind::documents, "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/home/ann/Dokumente"},
        {Kind::pictures, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann/Bilder"},
        {Kind::music, "XDG_MUSIC_DIR=\"$HOME/Musik\"\n", "/home/ann/Musik"},
        {Kind::movies, "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n", "/home/ann/Filme"},
        {Kind::downloads, "XDG_DOWNLOAD_DIR=\"$HOME/Telechargements\"\n", "/home/ann/Telechargements"},
        {Kind::movies, "# comment\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n", "/home/ann/Videos"},
        {Kind::desktop, "XDG_DESKTOP_DIR=\"/home/ann/My Desk\"", "/home/ann/My Desk"},
        {Kind::desktop, "XDG_DESKTOP_DIR=\"$HOME/a\\\"b\"", "/home/ann/a\"b"},
        // A disabled folder points at home itself: never the whole home.
        {Kind::downloads, "XDG_DOWNLOAD_DIR=\"$HOME/\"", "/home/ann/Downloads"},
        {Kind::downloads, "XDG_DOWNLOAD_DIR=\"$HOME\"", "/home/ann/Downloads"},
        {Kind::downloads, "XDG_DOWNLOAD_DIR=\"$HOME/x/..\"", "/home/ann/Downloads"},
        // Outside home, a sibling that only shares the prefix, or relative: ignored.
        {Kind::downloads, "XDG_DOWNLOAD_DIR=\"/srv/share\"", "/home/ann/Downloads"},
        {Kind::downloads, "XDG_DOWNLOAD_DIR=\"/home/anna/Downloads\"", "/home/ann/Downloads"},
        {Kind::downloads, "XDG_DOWNLOAD_DIR=\"Downloads\"", "/home/ann/Downloads"},
        {Kind::downloads, "XDG_DOWNLOAD_DIR=$HOME/unquoted", "/home/ann/Downloads"},
        // The folder of another kind does not count.
        {Kind::movies, "XDG_DOWNLOAD_DIR=\"$HOME/Dl\"", "/home/ann/Videos"},
        {Kind::documents, "XDG_DOCUMENTS_DIR=\"/srv/Dokumente\"", "/home/ann/Documents"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StandardFolders::folder(c.kind, home, c.file).native(), QByteArray(c.expected)) << c.file;
}

TEST(StandardFolders, ReadsTheUserDirectoriesFileOfTheConfigFolder)
{
    using Kind = StandardFolders::Kind;
    TempDir tmp;
    const FilePath home(tmp.makeDir("home"));
    // The variable has to name the temporary folder for the whole test, so the object needs a
    // name: a temporary one would be gone at the end of this line.
    const ScopedEnvironment config("XDG_CONFIG_HOME", tmp.makeDir("config"));
    writeFile(tmp.file("config/user-dirs.dirs"), "XDG_DOWNLOAD_DIR=\"$HOME/Incoming\"\n");
    // Incoming was never created: a folder does not have to exist to be offered.
    EXPECT_EQ(StandardFolders::folder(Kind::downloads, home), home.appending("Incoming"));
    // The file has no entry for the desktop, so the usual name is used.
    EXPECT_EQ(StandardFolders::folder(Kind::desktop, home), home.appending("Desktop"));

    // A pipe in place of the file (nobody writing to it) is not read and does not block.
    ASSERT_EQ(::unlink(tmp.file("config/user-dirs.dirs").constData()), 0);
    // mkfifo fails if the name is taken, which is why the file is removed first.
    ASSERT_EQ(::mkfifo(tmp.file("config/user-dirs.dirs").constData(), 0600), 0);
    // Incoming is no longer known, so the answer is back to the usual name.
    EXPECT_EQ(StandardFolders::folder(Kind::downloads, home), home.appending("Downloads"));
}

TEST(StandardFolders, AFolderThatResolvesToHomeOrOutsideItIsNotOffered)
{
    using Kind = StandardFolders::Kind;
    TempDir tmp;
    const FilePath home(tmp.makeDir("home"));
    // The config folder is empty, so each kind gets its usual name, and those names are the links
    // made below.
    const ScopedEnvironment config("XDG_CONFIG_HOME", tmp.makeDir("config"));
    tmp.makeDir("home/Media/Films");
    tmp.makeDir("elsewhere");
    // Link targets count from the folder that holds the link: "." is home itself, "../elsewhere"
    // lies beside home, and "Media/Films" stays inside it.
    ASSERT_EQ(::symlink(".", home.appending("Downloads").c_str()), 0);
    ASSERT_EQ(::symlink("../elsewhere", home.appending("Desktop").c_str()), 0);
    ASSERT_EQ(::symlink("Media/Films", home.appending("Videos").c_str()), 0);

    // Walking these would cover the whole home folder, or folders outside it.
    EXPECT_EQ(StandardFolders::folder(Kind::downloads, home), std::nullopt);
    EXPECT_EQ(StandardFolders::folder(Kind::desktop, home), std::nullopt);
    // A link to a folder inside home is fine.
    EXPECT_EQ(StandardFolders::folder(Kind::movies, home), home.appending("Videos"));
}

TEST(StandardFolders, AHomeThatResolvesToTheRootOffersNothing)
{
    using Kind = StandardFolders::Kind;
    TempDir tmp;
    const ScopedEnvironment config("XDG_CONFIG_HOME", tmp.makeDir("config"));
    // As text, this home is an ordinary folder deep in the temporary directory. Only following the
    // link shows that it is the root, where every path would count as inside home.
    ASSERT_EQ(::symlink("/", tmp.file("root-home").constData()), 0);
    for (const Kind kind :
         {Kind::downloads, Kind::desktop, Kind::documents, Kind::pictures, Kind::music, Kind::movies}) {
        EXPECT_EQ(StandardFolders::folder(kind, FilePath(tmp.file("root-home"))), std::nullopt);
        // The root given directly has to be refused as well, without any link to follow.
        EXPECT_EQ(StandardFolders::folder(kind, FilePath("/")), std::nullopt);
    }
}

TEST(StandardFolders, TheCacheFolderIsTheCacheVariableStrictlyInsideHomeElseDotCache)
{
    const FilePath home("/home/ann");
    // nullopt stands for a variable that is not set, and an empty value is treated the same way.
    // Doubled slashes, "." and a slash at the end are cleaned away. "~" and "$HOME" are not
    // expanded here, unlike $HOME in the user directories file, so those values are relative paths
    // and are ignored.
    const struct {
        std::optional<QByteArray> variable;
        const char* expected;
    } cases[] = {
        {std::nullopt, "/home/ann/.cache"},
        {QByteArray(""), "/home/ann/.cache"},
        {QByteArray("/home/ann/.local/cache"), "/home/ann/.local/cache"},
        {QByteArray("/home/ann//var/./cache/"), "/home/ann/var/cache"},
        {QByteArray("/home/ann/Library/Caches"), "/home/ann/Library/Caches"},
        // Outside home, a sibling sharing the prefix, home itself or relative: ignored.
        {QByteArray("/var/cache/ann"), "/home/ann/.cache"},
        {QByteArray("/home/anna/.cache"), "/home/ann/.cache"},
        {QByteArray("/home/ann"), "/home/ann/.cache"},
        {QByteArray("/home/ann/x/.."), "/home/ann/.cache"},
        {QByteArray(".cache"), "/home/ann/.cache"},
        {QByteArray("~/.cache"), "/home/ann/.cache"},
        {QByteArray("$HOME/cache"), "/home/ann/.cache"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StandardFolders::cacheFolder(home, c.variable).native(), QByteArray(c.expected))
            << c.variable.value_or("(unset)").constData();
    // Bytes are kept as they are: a name that is not UTF-8 still names the same folder.
    const QByteArray latin1 = QByteArray("/home/ann/caf\xe9");
    EXPECT_EQ(StandardFolders::cacheFolder(home, latin1).native(), latin1);
}

TEST(StandardFolders, TheCacheFolderIsReadFromTheEnvironmentAndMustResolveInsideHome)
{
    TempDir tmp;
    const FilePath home(tmp.makeDir("home"));
    tmp.makeDir("elsewhere");
    {
        // With the variable unset the answer is .cache, which does not exist yet at this point.
        // The links under that name are made only in the last block, as they would change this
        // result.
        const ScopedEnvironment unset("XDG_CACHE_HOME", std::nullopt);
        EXPECT_EQ(StandardFolders::cacheFolder(home), home.appending(".cache"));
    }
    {
        // var/cache is not created either: a missing folder inside home is accepted.
        const ScopedEnvironment inside("XDG_CACHE_HOME", home.appending("var/cache").native());
        EXPECT_EQ(StandardFolders::cacheFolder(home), home.appending("var/cache"));
    }
    {
        // ~/.cache as a link out of home (or to home itself) is not walked.
        const ScopedEnvironment unset("XDG_CACHE_HOME", std::nullopt);
        // This link leads to the folder beside home, so following it leaves home although its own
        // path lies inside.
        ASSERT_EQ(::symlink("../elsewhere", home.appending(".cache").c_str()), 0);
        EXPECT_EQ(StandardFolders::cacheFolder(home), std::nullopt);
        // unlink removes the link and not the folder it points to. The name must be free before
        // the next symlink, which would fail otherwise.
        ASSERT_EQ(::unlink(home.appending(".cache").c_str()), 0);
        ASSERT_EQ(::symlink(".", home.appending(".cache").c_str()), 0);
        EXPECT_EQ(StandardFolders::cacheFolder(home), std::nullopt);
        // With the root as home nothing is offered, just as for the standard folders.
        EXPECT_EQ(StandardFolders::cacheFolder(FilePath("/")), std::nullopt);
    }
}
