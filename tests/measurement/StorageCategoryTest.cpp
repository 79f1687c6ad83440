/*
 * Checks the fixed texts of the storage categories and the folders each one covers. The first
 * tests compare identifiers, titles and the joined folder list with literal values. The later ones
 * call locations() with a home folder and compare the resulting paths in order, because order
 * decides which folder counts when two overlap. Those results depend on XDG_CONFIG_HOME and
 * XDG_CACHE_HOME, so these tests set or unset both variables before asking for locations.
 */
#include "measurement/StorageCategory.h"

#include "CaseChecks.h"
#include "DataFile.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST(StorageCategory, EveryCaseRoundTripsThroughItsRawValueInDeclarationOrder)
{
    CaseChecks::expectEveryCaseRoundTrips<StorageCategory>();
    for (StorageCategory category : StorageCategory::allCases())
        EXPECT_EQ(category.id(), category.rawValue());
}

TEST(StorageCategory, TheTextsOfEachCategory)
{
    // The raw values are stored with the measured sizes, so they never change.
    const struct {
        StorageCategory category;
        const char* rawValue;
        const char* title;
        const char* detail;
        const char* systemImage;
        const char* folderWord;
    } cases[] = {
        {StorageCategory::applications, "applications", "Applications", "/Applications and ~/Applications", "app",
         "Applications"},
        {StorageCategory::downloads, "downloads", "Downloads", "~/Downloads", "arrow.down.circle", "Downloads"},
        {StorageCategory::documents, "documents", "Documents", "~/Documents and ~/Desktop", "doc", "Documents"},
        {StorageCategory::media, "media", "Media", "~/Pictures, ~/Videos and ~/Music", "photo.on.rectangle", "media"},
        {StorageCategory::developer, "developer", "Developer", "~/Library/Developer", "hammer", "developer"},
        {StorageCategory::caches, "caches", "Caches & logs", "~/.cache, ~/Library/Caches and ~/Library/Logs",
         "internaldrive", "cache"},
    };
    for (const auto& c : cases) {
        // Adds the raw value to the failures below, which would otherwise not tell which category
        // was being checked.
        SCOPED_TRACE(c.rawValue);
        EXPECT_EQ(c.category.rawValue(), c.rawValue);
        EXPECT_EQ(c.category.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(c.category.detail(), QString::fromUtf8(c.detail));
        EXPECT_EQ(c.category.systemImage(), c.systemImage);
        EXPECT_EQ(c.category.folderWord(), c.folderWord);
    }
}

TEST(StorageCategory, TheFolderListNamesEveryCategoryInOrder)
{
    QStringList words;
    for (StorageCategory category : StorageCategory::allCases())
        words.append(category.folderWord());
    // takeLast() also removes the word from the list, so it has to run before join(). Words a, b
    // and c then give "a, b and c", with no comma before the "and".
    const QString last = words.takeLast();
    EXPECT_EQ(StorageCategory::folderList(), words.join(", ") + " and " + last);
}

TEST(StorageCategory, FromRawValueIsExact)
{
    EXPECT_EQ(StorageCategory::fromRawValue(u"caches"), StorageCategory::caches);
    EXPECT_EQ(StorageCategory::fromRawValue(u"media"), StorageCategory::media);
    // Near misses: a capital letter, a trailing space, the empty string and a title in place of
    // the raw value. None may be trimmed or folded into a match.
    for (const char16_t* other : {u"Applications", u"Media", u"caches ", u"", u"Caches & logs"})
        EXPECT_FALSE(StorageCategory::fromRawValue(other)) << QString::fromUtf16(other);
}

TEST(StorageCategory, LocationsBelowTheHomeFolderInOrder)
{
    // Nothing writes a user-dirs.dirs here, so the default folder names apply whatever the account
    // running the test has configured. Declared before the variable that points to it, the folder
    // also outlives that setting, since locals are destroyed in reverse order.
    TempDir config;
    const ScopedEnvironment noUserDirs("XDG_CONFIG_HOME", config.path());
    const ScopedEnvironment noCacheHome("XDG_CACHE_HOME", std::nullopt);
    const FilePath home("/home/ann");
    const auto paths = [&](StorageCategory category, const std::optional<FilePath>& base) {
        QStringList out;
        for (const FilePath& folder : category.locations(base))
            out.append(folder.toString());
        return out;
    };
    EXPECT_EQ(paths(StorageCategory::caches, home),
              QStringList({"/home/ann/.cache", "/home/ann/Library/Caches", "/home/ann/Library/Logs"}));
    // "/Applications" is absolute and comes before the folder in home. It is also the one that
    // remains below, when no home is given.
    EXPECT_EQ(paths(StorageCategory::applications, home), QStringList({"/Applications", "/home/ann/Applications"}));
    EXPECT_EQ(paths(StorageCategory::media, home),
              QStringList({"/home/ann/Pictures", "/home/ann/Videos", "/home/ann/Music"}));
    EXPECT_EQ(paths(StorageCategory::documents, home), QStringList({"/home/ann/Documents", "/home/ann/Desktop"}));
    EXPECT_EQ(paths(StorageCategory::developer, home), QStringList({"/home/ann/Library/Developer"}));
    // Without a home folder only what does not depend on it.
    EXPECT_EQ(paths(StorageCategory::applications, std::nullopt), QStringList({"/Applications"}));
    EXPECT_TRUE(paths(StorageCategory::downloads, std::nullopt).isEmpty());
}

TEST(StorageCategory, TheUsersOwnFoldersAreMeasured)
{
    TempDir config;
    const ScopedEnvironment userDirs("XDG_CONFIG_HOME", config.path());
    const ScopedEnvironment noCacheHome("XDG_CACHE_HOME", std::nullopt);
    // Names such as "Dokumente" and "Bilder" differ from the defaults, so finding them in the
    // result shows that the file was read. $HOME has to resolve to the folder passed to
    // locations(): the expected paths start with /home/ann, which this test does not put in the
    // environment.
    DataFile::write(config, "user-dirs.dirs",
                    "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                    "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                    "XDG_VIDEOS_DIR=\"$HOME/Videos\"\nXDG_MUSIC_DIR=\"/srv/music\"\n");
    const FilePath home("/home/ann");
    const auto paths = [&](StorageCategory category) {
        QStringList out;
        for (const FilePath& folder : category.locations(home))
            out.append(folder.toString());
        return out;
    };
    EXPECT_EQ(paths(StorageCategory::documents), QStringList({"/home/ann/Dokumente", "/home/ann/Schreibtisch"}));
    // A music folder outside home is not the user's: the default name stands in.
    EXPECT_EQ(paths(StorageCategory::media), QStringList({"/home/ann/Bilder", "/home/ann/Videos", "/home/ann/Music"}));
    EXPECT_EQ(paths(StorageCategory::downloads), QStringList({"/home/ann/Downloads"}));
    EXPECT_EQ(paths(StorageCategory::caches),
              QStringList({"/home/ann/.cache", "/home/ann/Library/Caches", "/home/ann/Library/Logs"}));
}

TEST(StorageCategory, TheCachesCategoryMeasuresTheCacheFolderFirstAndEachFolderOnce)
{
    TempDir tmp;
    // The temporary folder may itself be reached through a link. Resolving it first gives the
    // expected strings, all built from h, one settled spelling.
    const FilePath home = FilePath(tmp.makeDir("home")).canonical();
    const QString h = home.toString();
    tmp.makeDir("home/Library/Caches");
    tmp.makeDir("home/Library/Logs");
    tmp.makeDir("home/var/cache");
    tmp.makeDir("home/links");
    // A cache folder reached through a link: the same folder as ~/Library/Caches.
    ASSERT_EQ(::symlink("../Library/Caches", tmp.file("home/links/caches").constData()), 0);
    // A cache folder inside home takes the place of ~/.cache at the front; one outside home or
    // given as a relative path is ignored and ~/.cache returns. For overlaps, the link keeps its
    // own spelling and ~/Library/Caches is dropped as the same folder. "Library/Caches/xdg" is
    // already covered by its parent, so the parent stays and the inner folder is left out,
    // otherwise its bytes would count twice.
    const struct {
        const char* name;
        // No value means the variable is unset, which is the first case.
        std::optional<QByteArray> variable;
        QStringList expected;
    } cases[] = {
        {"unset", std::nullopt, {h + "/.cache", h + "/Library/Caches", h + "/Library/Logs"}},
        {"inside home",
         home.appending("var/cache").native(),
         {h + "/var/cache", h + "/Library/Caches", h + "/Library/Logs"}},
        {"outside home", tmp.makeDir("elsewhere"), {h + "/.cache", h + "/Library/Caches", h + "/Library/Logs"}},
        {"relative", QByteArray("var/cache"), {h + "/.cache", h + "/Library/Caches", h + "/Library/Logs"}},
        // Counted once, where it comes first.
        {"Library/Caches", home.appending("Library/Caches").native(), {h + "/Library/Caches", h + "/Library/Logs"}},
        {"a link to Library/Caches",
         home.appending("links/caches").native(),
         {h + "/links/caches", h + "/Library/Logs"}},
        {"inside Library/Caches",
         home.appending("Library/Caches/xdg").native(),
         {h + "/Library/Caches", h + "/Library/Logs"}},
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so it must be created before locations() is called in
        // the same pass.
        const ScopedEnvironment cacheHome("XDG_CACHE_HOME", c.variable);
        QStringList paths;
        for (const FilePath& folder : StorageCategory(StorageCategory::caches).locations(home))
            paths.append(folder.toString());
        EXPECT_EQ(paths, c.expected) << c.name;
    }
}
