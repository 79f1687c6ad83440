#include "engine/safety/ProtectedFolders.h"

#include "DataFile.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {
using Kind = StandardFolders::Kind;
}

// A path is held when it lies in a protected folder that the given kind does
// not open; the folders are compared in canonical form, links resolved once
// when the set is built.
TEST(ProtectedFoldersTest, HoldsWhatLiesInAFolderThatIsNotOpened)
{
    TempDir tmp;
    const FilePath home = FilePath(tmp.makeDir("home")).canonical();
    const ScopedEnvironment config("XDG_CONFIG_HOME", tmp.makeDir("config"));
    DataFile::write(tmp, "config/user-dirs.dirs",
                    "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_MUSIC_DIR=\"$HOME/Bilder/Musik\"\n");
    tmp.makeDir("home/Bilder/Musik");
    tmp.makeDir("home/Media/Scans");
    // The literal Documents folder is a link to where the documents really are.
    ASSERT_EQ(::symlink(tmp.file("home/Media/Scans").constData(), tmp.file("home/Documents").constData()), 0);

    const ProtectedFolders folders(home);
    const struct {
        const char* path;
        std::optional<Kind> opened;
        bool held;
    } cases[] = {
        {"Downloads/a.zip", std::nullopt, false},
        {"Documents/a.pdf", std::nullopt, true},
        {"Media/Scans/a.pdf", std::nullopt, true},
        {"Media/a.pdf", std::nullopt, false},
        {"Pictures", std::nullopt, true},
        {"Pictures/a.png", std::nullopt, true},
        {"Picturesque/a.png", std::nullopt, false},
        {"Pictures/a.png", Kind::pictures, false},
        {"Bilder/a.png", std::nullopt, true},
        {"Bilder/a.png", Kind::pictures, false},
        // The music folder inside the opened pictures folder stays protected.
        {"Bilder/Musik/song.flac", Kind::pictures, true},
        {"Bilder/a.png", Kind::music, true},
        {"Media/Scans/a.pdf", Kind::pictures, true},
        {".ssh/id_rsa.pub", Kind::pictures, true},
        {"Library/Application Support/App/data", std::nullopt, true},
        {"Library/Caches/x", std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folders.holds(home.appending(c.path).canonical(), c.opened), c.held)
            << c.path << (c.opened ? " (pictures or music opened)" : "");
    }
    EXPECT_FALSE(ProtectedFolders().holds(home.appending("Documents/a.pdf")));
}

// A folder that is the user's own folder of one kind and a literal one of
// another (pictures kept in ~/Documents) is protected under both.
TEST(ProtectedFoldersTest, AFolderOfTwoKindsIsOpenedOnlyByBoth)
{
    TempDir tmp;
    const FilePath home = FilePath(tmp.makeDir("home")).canonical();
    const ScopedEnvironment config("XDG_CONFIG_HOME", tmp.makeDir("config"));
    DataFile::write(tmp, "config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Documents\"\n");
    tmp.makeDir("home/Documents");

    const ProtectedFolders folders(home);
    EXPECT_TRUE(folders.holds(home.appending("Documents/a.png"), Kind::pictures));
    EXPECT_TRUE(folders.holds(home.appending("Documents/a.png"), Kind::documents));
    EXPECT_FALSE(folders.holds(home.appending("Pictures/a.png"), Kind::pictures));
}
