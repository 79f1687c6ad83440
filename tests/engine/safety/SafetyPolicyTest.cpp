/*
 * Checks which paths a SafetyPolicy lets a scan recommend and which items it lets a clean-up take.
 * The fixture builds a small home folder in a temporary directory; tests add the links, settings
 * or extra folders they need, build a policy and ask it about paths. A scan has two ways to ask,
 * the full check of a path and one for files a walk has just listed, and the last tests hold the
 * second to the answers of the first. Setup that changes the protected folders has to come before
 * the policy, which reads them when it is built.
 */
#include "engine/models/CleanItem.h"
#include "engine/safety/SafetyPolicy.h"
#include "platform/DirectoryWalker.h"

#include "DataFile.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <QUuid>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
class SafetyPolicyTest : public ::testing::Test {
protected:
    // The files have to exist, because a missing one is refused whatever its name, and a test that
    // expects a refusal would then pass for the wrong reason. The home path is made canonical so
    // that it can be compared with the one the policy resolves, even where the temporary directory
    // is reached through a link.
    SafetyPolicyTest() : home(FilePath(tmp.makeDir("home")).canonical())
    {
        for (const char* file :
             {"Downloads/archive.zip", "Downloads/.env", "Downloads/Notes.PY", "Downloads/id_rsa",
              "Downloads/id_ed25519", "Downloads/key.ID_RSA", "Downloads/id_rsa.pub", "Documents/report.pdf",
              "Documents2/file", "Library/Caches/x", "Library/Application Support/App/data", ".ssh/config",
              ".config/app.conf", "Desktop/.gitignore", "Desktop/backup.sqlite3", "Desktop/setup.dmg",
              "Downloads/id_ed25519_sk", "Downloads/id_ecdsa_sk", "Downloads/id_ed25519_sk.pub"})
            tmp.makeFile("home/" + QByteArray(file), 10);
    }

    FilePath inHome(const char* relative) const { return home.appending(relative); }

    // Must stay declared before home, whose initializer calls makeDir on it: members are built in
    // the order of their declaration, not in that of the constructor's list.
    TempDir tmp;
    FilePath home;
};

// Whether `policy` lets a scan offer `path` as an old download: a category
// that opens no protected folder.
bool recommends(const SafetyPolicy& policy, const FilePath& path)
{
    return policy.mayRecommend(path, CleanCategory::oldDownloads);
}

// For every regular file below `root` (hidden ones and package contents
// included) and every category: the answer for the file as a walk lists it
// in its folder's canonical form, beside the full check of its path. Counts
// the files each answer admitted and refused.
struct ListedAnswers {
    int admitted = 0;
    int refused = 0;
};
ListedAnswers expectListedFilesJudgedAsByTheFullCheck(const SafetyPolicy& policy, const FilePath& root)
{
    ListedAnswers answers;
    DirectoryWalker::system()->walk(root, {},
                                    [&](const DirectoryEntry& entry) {
                                        if (entry.kind != DirectoryEntry::Kind::regularFile)
                                            return DirectoryWalker::Step::proceed;
                                        // The listed-file check takes the folder with its links
                                        // already resolved, while the full check gets the path as
                                        // walked. Below Downloads/papers, for example, the folder
                                        // becomes Documents.
                                        const FilePath folder = entry.path.parent().canonical();
                                        for (const CleanCategory category : CleanCategory::allCases()) {
                                            const bool full = policy.mayRecommend(entry.path, category);
                                            // EXPECT rather than ASSERT, which returns without a
                                            // value and so does not compile in a lambda that
                                            // returns a step.
                                            EXPECT_EQ(policy.mayRecommendListedFile(folder, entry.name, category), full)
                                                << entry.path.native().constData() << " as "
                                                << category.rawValue().toStdString();
                                            // Counts pairs of file and category, so one file can
                                            // add to both numbers. The callers test these counts,
                                            // since a walk that listed nothing would pass without
                                            // a single comparison.
                                            ++(full ? answers.admitted : answers.refused);
                                        }
                                        return DirectoryWalker::Step::proceed;
                                    },
                                    {});
    return answers;
}

CleanItem itemFor(const FilePath& path, bool selected)
{
    return CleanItem(QUuid::createUuid(), path, std::nullopt, 10, std::nullopt, std::nullopt,
                     CleanCategory::oldDownloads, QStringLiteral("reason"), CleanupStrategy::moveToTrash, selected);
}
}

TEST_F(SafetyPolicyTest, StandardRules)
{
    // Asserted because a link that was not made would be refused as a missing file, and its row
    // would pass without testing the link.
    ASSERT_EQ(::symlink(inHome("Library/Application Support/App/data").c_str(), inHome("Downloads/shortcut").c_str()),
              0);
    ASSERT_EQ(::symlink(inHome("Downloads/archive.zip").c_str(), inHome("Desktop/zip-link").c_str()), 0);
    const SafetyPolicy policy(home);
    // Several rows form pairs that fix where a rule ends: Documents against Documents2, id_rsa
    // against id_rsa.pub, a link into a protected folder against one to an ordinary file.
    // Downloads/x is never created, so the path through it passes because it is shortened to
    // Downloads/archive.zip before the disk is asked.
    const struct {
        FilePath path;
        bool allowed;
        const char* why;
    } cases[] = {
        {FilePath(""), false, "empty"},
        {FilePath("/"), false, "root"},
        {inHome("Downloads/archive.zip"), true, "ordinary download"},
        {inHome("Downloads"), true, "a folder of the home"},
        {home, true, "the home folder itself passes the folder tests"},
        {inHome("Library/Caches/x"), true, "user caches"},
        {FilePath("/Library/Caches/x"), false, "system root /Library"},
        {FilePath("/usr/bin/env"), false, "system root /usr"},
        {FilePath("/Libraryx/file"), false, "outside home (not inside /Library)"},
        {FilePath("/tmp"), false, "outside home"},
        {inHome("Documents"), false, "protected folder"},
        {inHome("Documents/report.pdf"), false, "inside a protected folder"},
        {inHome("Documents2/file"), true, "only shares a prefix with Documents"},
        {inHome(".ssh/config"), false, "protected .ssh"},
        {inHome(".config/app.conf"), false, "protected .config"},
        {inHome("Library/Application Support/App/data"), false, "protected Library folder"},
        {inHome("Downloads/shortcut"), false, "link into a protected folder"},
        {inHome("Desktop/zip-link"), true, "link to an ordinary file is judged at its target"},
        {inHome("Downloads/x/../archive.zip"), true, "standardized before judging"},
        {inHome("Downloads/.env"), false, "blocked name"},
        {inHome("Desktop/.gitignore"), false, "blocked name"},
        {inHome("Downloads/Notes.PY"), false, "blocked extension, lower-cased"},
        {inHome("Desktop/backup.sqlite3"), false, "blocked extension"},
        {inHome("Downloads/id_rsa"), false, "SSH key without extension"},
        {inHome("Downloads/id_ed25519"), false, "SSH key without extension"},
        {inHome("Downloads/id_ed25519_sk"), false, "hardware-key SSH identity"},
        {inHome("Downloads/id_ecdsa_sk"), false, "hardware-key SSH identity"},
        {inHome("Downloads/id_ed25519_sk.pub"), true, "public half of a hardware-key identity"},
        {inHome("Downloads/key.ID_RSA"), false, "blocked extension"},
        {inHome("Downloads/id_rsa.pub"), true, "public key"},
        {inHome("Downloads/missing.zip"), false, "missing file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recommends(policy, c.path), c.allowed) << c.path.native().constData() << ": " << c.why;
}

TEST_F(SafetyPolicyTest, HomeGivenThroughALinkIsResolved)
{
    ASSERT_EQ(::symlink(home.c_str(), tmp.file("home-link").constData()), 0);
    const SafetyPolicy policy(FilePath(tmp.file("home-link")));
    // The policy keeps the resolved home, and the paths it is asked about are resolved too.
    // Compared as written, home-link/Documents would not match the protected folder below the real
    // home.
    EXPECT_EQ(policy.homeDirectory(), home);
    EXPECT_TRUE(recommends(policy, FilePath(tmp.file("home-link/Downloads/archive.zip"))));
    EXPECT_FALSE(recommends(policy, FilePath(tmp.file("home-link/Documents/report.pdf"))));
}

TEST_F(SafetyPolicyTest, CustomRootsReplaceTheFolderRules)
{
    const FilePath scanRoot = FilePath(tmp.makeDir("scan")).canonical();
    tmp.makeFile("scan/a.dmg", 1);
    tmp.makeFile("scan/.netrc", 1);
    tmp.makeFile("other/a.dmg", 1);
    // A list of roots takes the place of the home rules: an ordinary download is refused here
    // because it lies outside scan. The rules on names still hold inside a root, so .netrc is
    // refused.
    const SafetyPolicy policy(home, QList<FilePath>{FilePath(tmp.file("scan"))});
    EXPECT_TRUE(recommends(policy, scanRoot.appending("a.dmg")));
    EXPECT_FALSE(recommends(policy, FilePath(tmp.file("other/a.dmg"))));
    EXPECT_FALSE(recommends(policy, inHome("Downloads/archive.zip")));
    EXPECT_FALSE(recommends(policy, scanRoot.appending(".netrc")));
    EXPECT_FALSE(recommends(policy, FilePath("/")));

    // An empty list is not the same as leaving the list out: it admits nothing, while a policy
    // built from the home alone uses the home rules.
    const SafetyPolicy none(home, QList<FilePath>{});
    EXPECT_FALSE(recommends(none, inHome("Downloads/archive.zip")));
    EXPECT_FALSE(recommends(none, scanRoot.appending("a.dmg")));
}

TEST_F(SafetyPolicyTest, MayCleanNeedsSelectionAndAnExistingFile)
{
    const SafetyPolicy policy(home);
    const FilePath file = inHome("Desktop/setup.dmg");
    EXPECT_TRUE(policy.mayClean(itemFor(file, true)));
    EXPECT_FALSE(policy.mayClean(itemFor(file, false)));
    EXPECT_FALSE(policy.mayClean(itemFor(inHome("Documents/report.pdf"), true)));
    // The policy was built while the file was there and stays the same object, so the refusal that
    // follows shows that existence is looked up at the time of the call.
    ASSERT_EQ(::unlink(file.c_str()), 0);
    EXPECT_FALSE(policy.mayClean(itemFor(file, true)));
}

TEST_F(SafetyPolicyTest, AHomeOrRootThatIsTheWholeDiskAdmitsNothing)
{
    const QByteArray outside = tmp.makeFile("outside/setup.dmg", 10);
    ASSERT_EQ(::symlink("/", tmp.file("root-link").constData()), 0);

    // HOME a link to "/": resolved, it would hold every file outside the system folders.
    const SafetyPolicy rootHome{FilePath(tmp.file("root-link"))};
    EXPECT_FALSE(recommends(rootHome, FilePath(outside)));
    EXPECT_FALSE(recommends(rootHome, inHome("Downloads/archive.zip")));

    // A custom root "/" (or a link to it) would admit every existing file,
    // system folders included; other roots of the list still count.
    const SafetyPolicy rootAllowed(home, QList<FilePath>{FilePath("/"), FilePath(tmp.file("root-link"))});
    EXPECT_FALSE(recommends(rootAllowed, FilePath(outside)));
    EXPECT_FALSE(recommends(rootAllowed, FilePath("/etc/passwd")));
    const SafetyPolicy mixed(home, QList<FilePath>{FilePath("/"), FilePath(tmp.file("outside"))});
    // The "/" entry is dropped without spoiling the list: the file in outside passes through its
    // own root, while the download, which "/" alone would cover, does not.
    EXPECT_TRUE(recommends(mixed, FilePath(outside).canonical()));
    EXPECT_FALSE(recommends(mixed, inHome("Downloads/archive.zip")));
}

TEST_F(SafetyPolicyTest, TheUsersOwnDocumentsPicturesAndMusicFoldersAreProtected)
{
    const ScopedEnvironment config("XDG_CONFIG_HOME", tmp.makeDir("config"));
    // Dokumente is named as both the download and the documents folder; being the place for
    // downloads must not open it.
    DataFile::write(tmp, "config/user-dirs.dirs",
                    "XDG_DOWNLOAD_DIR=\"$HOME/Dokumente\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                    "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n"
                    "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
    for (const char* file : {"Dokumente/Steuer/2019.pdf", "Bilder/urlaub.jpg", "Musik/album.flac", "Filme/clip.mov"})
        tmp.makeFile("home/" + QByteArray(file), 10);

    const SafetyPolicy policy(home);
    const struct {
        const char* path;
        bool allowed;
    } cases[] = {
        {"Dokumente/Steuer/2019.pdf", false},
        {"Bilder/urlaub.jpg", false},
        {"Musik/album.flac", false},
        // The literal names stay protected.
        {"Documents/report.pdf", false},
        // The videos folder is scanned by the heavy-files rule: not protected.
        {"Filme/clip.mov", true},
        {"Downloads/archive.zip", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recommends(policy, inHome(c.path)), c.allowed) << c.path;
}

// Does without the fixture, whose temporary directory would already exist before the body could
// set TMPDIR.
TEST(SafetyPolicyUnderVar, AHomeUnderASystemFolderIsJudgedByTheHomeRules)
{
    // Homes under /var, with /home a link to /var/home.
    const ScopedEnvironment temporary("TMPDIR", QByteArray("/var/tmp"));
    // Created after TMPDIR is set, so that it lies under /var. The assertion below stops the test
    // if it does not, as the rest would then prove nothing about system folders.
    TempDir tmp;
    ASSERT_TRUE(tmp.path().startsWith("/var/"));
    const FilePath home = FilePath(tmp.makeDir("var-home/ann")).canonical();
    tmp.makeFile("var-home/ann/Downloads/archive.zip", 10);
    tmp.makeFile("var-home/ann/Documents/report.pdf", 10);
    // A neighbour's home below the same folder: its download must be refused, since the exception
    // covers the given home and not whatever lies beside it.
    tmp.makeFile("var-home/bob/Downloads/archive.zip", 10);
    ASSERT_EQ(::symlink(tmp.file("var-home").constData(), tmp.file("home").constData()), 0);

    const SafetyPolicy policy(FilePath(tmp.file("home/ann")));
    EXPECT_TRUE(recommends(policy, home.appending("Downloads/archive.zip")));
    EXPECT_TRUE(recommends(policy, FilePath(tmp.file("home/ann/Downloads/archive.zip"))));
    EXPECT_FALSE(recommends(policy, home.appending("Documents/report.pdf")));
    // Outside the home folder, /var is still refused.
    EXPECT_FALSE(recommends(policy, FilePath(tmp.file("var-home/bob/Downloads/archive.zip"))));
    EXPECT_FALSE(recommends(policy, FilePath("/var/tmp")));
}

// The protected folders are read when the policy is built: a run judges all
// its candidates against the folders as they were when it began, and the
// next run's policy sees a folder that became a link since.
TEST_F(SafetyPolicyTest, TheProtectedFoldersAreThoseOfWhenThePolicyWasBuilt)
{
    tmp.makeFile("home/Photos/holiday.jpg", 10);
    const SafetyPolicy before(home);
    // The fixture has no Pictures folder, so the name is free for the link. The first policy was
    // built when Photos was an ordinary folder and goes on admitting it; the second resolves
    // Pictures to Photos and refuses the photo by either path.
    ASSERT_EQ(::symlink(inHome("Photos").c_str(), inHome("Pictures").c_str()), 0);
    const SafetyPolicy after(home);

    EXPECT_TRUE(recommends(before, inHome("Photos/holiday.jpg")));
    EXPECT_FALSE(recommends(after, inHome("Photos/holiday.jpg")));
    EXPECT_FALSE(recommends(after, inHome("Pictures/holiday.jpg")));
}

// A walk's files are judged without asking the disk again what the walk
// knows; every answer stays the full check's, in each kind of policy.
TEST_F(SafetyPolicyTest, ListedFilesGetTheFullChecksAnswer)
{
    const ScopedEnvironment config("XDG_CONFIG_HOME", tmp.makeDir("config"));
    DataFile::write(tmp, "config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // Downloads/Documents is a file that shares just its name with a protected folder, and
    // Documents2 a folder that shares the start of one: places where a loose comparison of names
    // would part the two checks.
    for (const char* file : {"Bilder/urlaub.jpg", "Downloads/deep/er/setup.deb", "Library/Caches/App/blob",
                             "Documents2/notes.txt", "Downloads/Documents", "Library/Mail"})
        tmp.makeFile("home/" + QByteArray(file), 10);
    // Reached through a linked folder: the listing's folder resolves into a
    // protected one.
    ASSERT_EQ(::symlink(inHome("Documents").c_str(), inHome("Downloads/papers").c_str()), 0);
    const QByteArray outside = tmp.makeFile("outside/setup.dmg", 10);
    ASSERT_EQ(::symlink("/", tmp.file("root-link").constData()), 0);

    const ListedAnswers standard = expectListedFilesJudgedAsByTheFullCheck(SafetyPolicy(home), home);
    // Both counts must be above zero, so that the checks are known to agree on admitted files as
    // well as on refused ones.
    EXPECT_GT(standard.admitted, 0);
    EXPECT_GT(standard.refused, 0);
    const ListedAnswers throughLink =
        expectListedFilesJudgedAsByTheFullCheck(SafetyPolicy(home), inHome("Downloads/papers"));
    // Nothing is admitted under any category although the path runs through Downloads, because the
    // resolved folder is Documents.
    EXPECT_EQ(throughLink.admitted, 0);
    EXPECT_GT(throughLink.refused, 0);
    // Walks the whole temporary directory, so that files lie both inside the two roots and outside
    // them; Desktop/setup.dmg, which the home rules admit, is refused here.
    const ListedAnswers custom = expectListedFilesJudgedAsByTheFullCheck(
        SafetyPolicy(home, QList<FilePath>{inHome("Downloads"), FilePath(outside).parent()}), FilePath(tmp.path()));
    EXPECT_GT(custom.admitted, 0);
    EXPECT_GT(custom.refused, 0);
    const ListedAnswers wholeDisk =
        expectListedFilesJudgedAsByTheFullCheck(SafetyPolicy(FilePath(tmp.file("root-link"))), FilePath(tmp.path()));
    EXPECT_EQ(wholeDisk.admitted, 0);
}

// Names a listing never gives, and a folder that is not absolute, take the
// full check.
TEST_F(SafetyPolicyTest, UnlistableNamesTakeTheFullCheck)
{
    const SafetyPolicy policy(home);
    const FilePath downloads = inHome("Downloads");
    // A name with ".." can lead out of its folder: Documents/x with ../../Downloads/archive.zip is
    // the ordinary download, and Downloads/x with ../../Documents/report.pdf is the protected
    // report. Judging by the folder alone would get both wrong.
    const struct {
        FilePath folder;
        QByteArray name;
    } cases[] = {
        {downloads, "archive.zip"},
        {downloads, ""},
        {downloads, "."},
        {downloads, ".."},
        {inHome("Downloads/x"), "../archive.zip"},
        {inHome("Documents/x"), "../../Downloads/archive.zip"},
        {inHome("Downloads/x"), "../../Documents/report.pdf"},
        {FilePath("relative"), "archive.zip"},
        {FilePath(""), "archive.zip"},
    };
    for (const auto& c : cases) {
        const FilePath path = c.folder.appending(QByteArrayView(c.name));
        // The full check's answer is the expected value, so the rows state no verdict of their own
        // and stay valid if the rules change.
        EXPECT_EQ(policy.mayRecommendListedFile(c.folder, c.name, CleanCategory::oldDownloads),
                  policy.mayRecommend(path, CleanCategory::oldDownloads))
            << path.native().constData();
    }
}
