// The preferences file as a demanding user's home may hold it: modes, links,
// pipes and devices in its place, huge files, full disks, left-overs of
// killed writes, another copy of the program writing the same file.
#include "platform/JsonFilePreferences.h"
#include "platform/PreferencesFileWriter.h"

#include "AsOrdinaryUser.h"
#include "EventLoop.h"
#include "Eventually.h"
#include "FileContents.h"
#include "Gate.h"
#include "PrivateTmpfs.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

bool writeFile(const QByteArray& path, const QByteArray& content)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The names in `folder` but the writer's lock file.
QStringList namesIn(const QByteArray& folder)
{
    QStringList names =
        QDir(QFile::decodeName(folder))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    names.removeAll(QStringLiteral("kuvro.json.lock"));
    return names;
}

QStringList asideNames(const QByteArray& folder)
{
    return namesIn(folder).filter(QStringLiteral("kuvro.json.unreadable-"));
}

mode_t modeOf(const QByteArray& path)
{
    struct stat facts {};
    return ::lstat(path.constData(), &facts) == 0 ? facts.st_mode : 0;
}

std::optional<qint64> storedInteger(const QByteArray& path, const QString& key)
{
    const auto values = JsonFilePreferences::decode(readFile(path));
    const auto found = values.constFind(key);
    if (found == values.cend() || !std::holds_alternative<qint64>(*found))
        return std::nullopt;
    return std::get<qint64>(*found);
}

// A report line for a child's check.
std::string unless(bool ok, const std::string& what)
{
    return ok ? std::string() : what + "\n";
}

} // namespace

// A file that was read keeps its mode (a user's 0644 stays 0644); a new file,
// and the successor of one the user could not read, is the owner's alone, so
// a file the user could not read is kept aside once and the next launch reads
// its successor (a successor that copied that mode would be found unreadable
// at every launch, and one more copy kept aside each time).
TEST(PreferencesFile, AFileReadKeepsItsModeANewOrUnreadableOneIsOwnerOnly)
{
    TempDir tmp;
    const QByteArray file = tmp.file("kuvro.json");
    const QByteArray folder = tmp.path();
    const auto report = asOrdinaryUser(folder, [&]() -> std::string {
        std::string problems;
        {
            JsonFilePreferences preferences(QFile::decodeName(file), {0, {}});
            problems += unless(!preferences.saveState()->readProblem(), "a missing file is no problem");
            preferences.setInteger("first", 1);
            preferences.flush();
        }
        problems += unless((modeOf(file) & 07777) == 0600, "a new file is 0600");
        for (const mode_t mode : {mode_t(0000), mode_t(0200), mode_t(0644), mode_t(0640)}) {
            const bool readable = (mode & 0400) != 0;
            if (!writeFile(file, R"({"old": {"integer": "1"}})") || ::chmod(file.constData(), mode) != 0)
                return "could not set up the file";
            {
                JsonFilePreferences preferences(QFile::decodeName(file), {0, {}});
                problems += unless(preferences.wasUnreadable() == !readable, "unreadable at load as its mode says");
                const auto& problem = preferences.saveState()->readProblem();
                problems += unless(readable
                                       || (problem && problem->reason == PreferencesReadProblem::Reason::cannotBeRead
                                           && problem->errorNumber == EACCES && problem->keptAs),
                                   "told as a file Kuvro isn't allowed to read, kept");
                preferences.setInteger("new", 5);
                preferences.flush();
            }
            problems += unless((modeOf(file) & 07777) == (readable ? mode : 0600), "the mode of a file read is kept");
            for (int launch = 0; launch < 3; ++launch) {
                JsonFilePreferences again(QFile::decodeName(file), {0, {}});
                problems += unless(!again.wasUnreadable() && again.integer("new") == 5, "a later launch reads it");
                again.setInteger("launch", launch);
            }
            problems += unless(asideNames(folder).size() == (readable ? 0 : 1), "kept aside once");
            ::chmod(file.constData(), 0600);
            for (const QString& name : asideNames(folder))
                QFile::remove(QFile::decodeName(folder) + '/' + name);
        }
        return problems;
    });
    if (!report)
        GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_EQ(*report, "");
}

// A file that does not parse, found again and again (a write that keeps
// failing, a user who puts it back), is kept once per content.
TEST(PreferencesFile, AKeptAsideFileIsKeptOncePerContent)
{
    TempDir tmp;
    const QByteArray file = tmp.file("kuvro.json");
    for (const QByteArray& content : {QByteArray("garbage"), QByteArray("garbage"), QByteArray("other garbage")}) {
        ASSERT_TRUE(writeFile(file, content));
        JsonFilePreferences preferences(QFile::decodeName(file), {0, {}});
        ASSERT_TRUE(preferences.wasUnreadable());
        preferences.setInteger("n", 1);
        preferences.flush();
        ASSERT_EQ(storedInteger(file, "n"), 1);
    }
    const QStringList kept = asideNames(tmp.path());
    ASSERT_EQ(kept.size(), 2) << kept.join(' ').toStdString();
    QSet<QByteArray> contents;
    for (const QString& name : kept)
        contents.insert(readFile(tmp.path() + '/' + QFile::encodeName(name)));
    EXPECT_EQ(contents, (QSet<QByteArray>{"garbage", "other garbage"}));
}

// A dotfile manager's link: the file it leads to is read and replaced in its
// own folder, and the link stays a link.
TEST(PreferencesFile, ALinkIsFollowedAndStays)
{
    TempDir tmp;
    tmp.makeDir("config/solvantrek");
    tmp.makeDir("dotfiles/kuvro");
    const QByteArray link = tmp.file("config/solvantrek/kuvro.json");
    const QByteArray target = tmp.file("dotfiles/kuvro/kuvro.json");
    const struct {
        const char* name;
        QByteArray linkText;
        bool targetExists;
    } cases[] = {
        {"relative", "../../dotfiles/kuvro/kuvro.json", true},
        {"absolute", target, true},
        {"to a file not made yet", "../../dotfiles/kuvro/kuvro.json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(link.constData());
        ::unlink(target.constData());
        if (c.targetExists) {
            ASSERT_TRUE(writeFile(target, R"({"old": {"integer": "1"}})"));
        }
        ASSERT_EQ(::symlink(c.linkText.constData(), link.constData()), 0);
        {
            JsonFilePreferences preferences(QFile::decodeName(link), {0, {}});
            EXPECT_FALSE(preferences.wasUnreadable());
            EXPECT_EQ(preferences.integer("old"), c.targetExists ? std::optional<qint64>(1) : std::nullopt);
            preferences.setInteger("new", 2);
            preferences.flush();
            EXPECT_EQ(preferences.failedWriteCount(), 0);
        }
        EXPECT_TRUE(S_ISLNK(modeOf(link)));
        EXPECT_EQ(storedInteger(target, "new"), 2);
        // A left-over beside the link (from a write before links were
        // followed) goes at the next launch too.
        ASSERT_TRUE(writeFile(link + ".Ab12Cd", "{"));
        JsonFilePreferences(QFile::decodeName(link), {0, {}}).setInteger("again", 1);
        EXPECT_EQ(namesIn(tmp.file("config/solvantrek")), QStringList{"kuvro.json"});
        // Nothing but the file in the folder it is kept in (no lock file in
        // a dotfile manager's folder).
        EXPECT_EQ(QDir(QFile::decodeName(tmp.file("dotfiles/kuvro"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"kuvro.json"});
    }
}

// A link that cannot be followed (a loop, a folder that is not there) is
// reported and left as it is: no write replaces it.
TEST(PreferencesFile, ALinkThatCannotBeFollowedIsReportedNotReplaced)
{
    const struct {
        const char* name;
        QByteArray linkText;
    } cases[] = {{"a loop", "kuvro.json"}, {"a missing folder", "missing/kuvro.json"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const QByteArray link = tmp.file("kuvro.json");
        ASSERT_EQ(::symlink(c.linkText.constData(), link.constData()), 0);
        std::optional<PreferencesSaveState::Problem> problem;
        {
            JsonFilePreferences preferences(QFile::decodeName(link), {0, {}});
            EXPECT_TRUE(preferences.wasUnreadable());
            preferences.setInteger("new", 2);
            preferences.flush();
            EXPECT_EQ(preferences.failedWriteCount(), 1);
            ASSERT_TRUE(EventLoop::spinUntil([&] { return preferences.saveState()->problem().has_value(); }));
            problem = preferences.saveState()->problem();
        }
        EXPECT_TRUE(problem->unfollowableLink);
        EXPECT_TRUE(S_ISLNK(modeOf(link)));
        EXPECT_EQ(namesIn(tmp.path()), QStringList{"kuvro.json"});
    }
}

// Something in the file's place that is no small regular file never stops or
// sinks the launch: it is not read (a pipe is not even opened), it is kept
// aside at the first save, and a regular file takes its place. A link to a
// device is kept aside itself; the device is left alone.
TEST(PreferencesFile, WhatIsNoSmallRegularFileIsKeptAsideAndTheLaunchGoesOn)
{
    using Reason = PreferencesReadProblem::Reason;
    const struct {
        const char* name;
        std::function<bool(const QByteArray&)> make;
        Reason reason;
        unsigned entryType;
        // A folder takes no second name: it is moved aside at the first save.
        bool keptAtLaunch = true;
    } cases[] = {
        {"a pipe", [](const QByteArray& path) { return ::mkfifo(path.constData(), 0600) == 0; }, Reason::notAFile,
         S_IFIFO},
        {"a link to /dev/zero", [](const QByteArray& path) { return ::symlink("/dev/zero", path.constData()) == 0; },
         Reason::notAFile, S_IFLNK},
        {"a folder", [](const QByteArray& path) { return ::mkdir(path.constData(), 0700) == 0; }, Reason::notAFile,
         S_IFDIR, false},
        {"a file past the bound",
         [](const QByteArray& path) {
             return writeFile(path, "{") && ::truncate(path.constData(), PreferencesFileWriter::sizeBound + 1) == 0;
         },
         Reason::tooLarge, 0},
        {"an empty file", [](const QByteArray& path) { return writeFile(path, ""); }, Reason::empty, 0},
        {"no JSON object", [](const QByteArray& path) { return writeFile(path, "[1, 2]"); }, Reason::notSettings, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const QByteArray file = tmp.file("kuvro.json");
        ASSERT_TRUE(c.make(file));
        const mode_t before = modeOf(file);
        {
            const auto started = std::chrono::steady_clock::now();
            JsonFilePreferences preferences(QFile::decodeName(file), {0, {}});
            // Not a timing: a read that blocks (a FIFO nobody writes) never
            // ends, and a minute tells that from a slow runner.
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
            EXPECT_TRUE(preferences.wasUnreadable());
            // Told, with where it is kept: under a second name, as it is.
            const auto& problem = preferences.saveState()->readProblem();
            ASSERT_TRUE(problem.has_value());
            EXPECT_EQ(problem->reason, c.reason);
            EXPECT_EQ(problem->entryType, c.entryType);
            EXPECT_EQ(problem->file, FilePath(file));
            ASSERT_EQ(problem->keptAs.has_value(), c.keptAtLaunch);
            if (problem->keptAs) {
                EXPECT_EQ(modeOf(problem->keptAs->native()), before);
            }
            preferences.setInteger("new", 3);
            preferences.flush();
            EXPECT_EQ(preferences.failedWriteCount(), 0);
        }
        EXPECT_TRUE(S_ISREG(modeOf(file)));
        EXPECT_EQ(storedInteger(file, "new"), 3);
        const QStringList kept = asideNames(tmp.path());
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(modeOf(tmp.path() + '/' + QFile::encodeName(kept.first())), before) << "the same entry, moved";
    }
    EXPECT_TRUE(S_ISCHR(modeOf("/dev/zero")));
}

// Left-overs of writes that were cut short (kill -9) are removed at launch:
// only the writer's own names, only regular files, links not followed.
TEST(PreferencesFile, LeftOversOfWritesCutShortAreRemovedAtLaunch)
{
    TempDir tmp;
    const QByteArray file = tmp.file("kuvro.json");
    ASSERT_TRUE(writeFile(file, R"({"old": {"integer": "1"}})"));
    ASSERT_TRUE(writeFile(tmp.file("kuvro.json.Ab12Cd"), "{"));
    ASSERT_TRUE(writeFile(tmp.file("kuvro.json.zzzzzz"), ""));
    ASSERT_TRUE(writeFile(tmp.file("elsewhere"), "keep me"));
    ASSERT_EQ(::symlink("elsewhere", tmp.file("kuvro.json.Link01").constData()), 0);
    ASSERT_TRUE(writeFile(tmp.file("kuvro.json.toolong"), "not ours"));
    ASSERT_TRUE(writeFile(tmp.file("kuvro.json.a-b_cd"), "not ours"));
    ASSERT_TRUE(writeFile(tmp.file("other.json.Ab12Cd"), "not ours"));
    ASSERT_EQ(::mkdir(tmp.file("kuvro.json.Dir123").constData(), 0700), 0);
    {
        JsonFilePreferences preferences(QFile::decodeName(file), {0, {}});
        preferences.setInteger("new", 1);
        preferences.flush(); // the write comes after the removal, on the same thread
    }
    EXPECT_EQ(namesIn(tmp.path()), (QStringList{"elsewhere", "kuvro.json", "kuvro.json.Dir123", "kuvro.json.Link01",
                                                "kuvro.json.a-b_cd", "kuvro.json.toolong", "other.json.Ab12Cd"}));
    EXPECT_EQ(readFile(tmp.file("elsewhere")), "keep me");
}

// A write whose rename landed has landed, even when the folder will not
// sync: it counts as done, and the next one does not take the file for
// unusable and keep it aside.
TEST(PreferencesFile, AFolderThatWillNotSyncDoesNotFailAWriteThatLanded)
{
    TempDir tmp;
    const QByteArray file = tmp.file("kuvro.json");
    AtomicFileWriter::FileOperations folderSyncFails;
    folderSyncFails.sync = [](int fd) {
        struct stat facts {};
        if (::fstat(fd, &facts) == 0 && S_ISDIR(facts.st_mode)) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    JsonFilePreferences preferences(QFile::decodeName(file), {0, folderSyncFails});
    for (int i = 1; i <= 3; ++i) {
        preferences.setInteger("n", i);
        preferences.flush();
    }
    EXPECT_EQ(preferences.writeCount(), 3);
    EXPECT_EQ(preferences.failedWriteCount(), 0);
    EXPECT_EQ(storedInteger(file, "n"), 3);
    EXPECT_EQ(namesIn(tmp.path()), QStringList{"kuvro.json"});
}

// Entries this version cannot read (a type a newer version writes, a value
// of the wrong form) are kept as found, and written back unchanged by a
// write that changes other keys.
TEST(PreferencesFile, EntriesThatDoNotDecodeAreWrittenBackAsFound)
{
    TempDir tmp;
    const QByteArray file = tmp.file("kuvro.json");
    ASSERT_TRUE(writeFile(file, R"({"newer": {"float": 1.5}, "bad": {"integer": "x"}, "plain": 7,
                                    "good": {"boolean": true}})"));
    {
        JsonFilePreferences preferences(QFile::decodeName(file), {0, {}});
        EXPECT_FALSE(preferences.wasUnreadable());
        EXPECT_EQ(preferences.boolean("good"), true);
        EXPECT_EQ(preferences.integer("bad"), std::nullopt);
        EXPECT_TRUE(preferences.contains("newer"));
        preferences.setInteger("other", 1);
    }
    const auto stored = JsonFilePreferences::decode(readFile(file));
    EXPECT_EQ(stored.value("newer"), PreferenceValue(UnreadablePreference{QJsonObject{{"float", 1.5}}}));
    EXPECT_EQ(stored.value("bad"), PreferenceValue(UnreadablePreference{QJsonObject{{"integer", "x"}}}));
    EXPECT_EQ(stored.value("plain"), PreferenceValue(UnreadablePreference{QJsonValue(7)}));
    EXPECT_EQ(stored.value("other"), PreferenceValue(qint64(1)));

    // Setting a key whose entry could not be read keeps that entry aside.
    {
        JsonFilePreferences preferences(QFile::decodeName(file), {0, {}});
        preferences.setInteger("bad", 2);
    }
    const auto after = JsonFilePreferences::decode(readFile(file));
    EXPECT_EQ(after.value("bad"), PreferenceValue(qint64(2)));
    int kept = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        kept += it.key().startsWith("bad.unreadable-")
                && it.value() == PreferenceValue(UnreadablePreference{QJsonObject{{"integer", "x"}}});
    EXPECT_EQ(kept, 1);
}

// The owner kept an unreadable entry aside when it was replaced, and the
// write comes a second later (a busy machine): each value is still kept
// once, whichever order the changes come in.
TEST(PreferencesFile, AnEntryTheOwnerKeptAsideIsKeptOnceWhenTheWriteComesLater)
{
    TempDir tmp;
    const QByteArray file = tmp.file("kuvro.json");
    const QStringList keys{"a", "b", "c", "d", "e", "f", "g", "h"};
    QJsonObject stored;
    for (const QString& key : keys)
        stored.insert(key, QJsonObject{{"integer", "x" + key}});
    ASSERT_TRUE(writeFile(file, QJsonDocument(stored).toJson()));

    PreferencesFileWriter::Changes changes;
    for (const QString& key : keys) {
        const PreferenceValue unreadable(UnreadablePreference{QJsonObject{{"integer", "x" + key}}});
        changes.insert(key, {PreferenceValue(qint64(2)), unreadable});
        changes.insert(key + ".unreadable-2001-01-01-000000", {unreadable, std::nullopt});
    }
    {
        PreferencesFileWriter writer(QFile::decodeName(file), {}, {}, {});
        writer.submit(changes);
        writer.finish();
        EXPECT_EQ(writer.failureCount(), 0);
    }

    const auto after = JsonFilePreferences::decode(readFile(file));
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(after.value(key), PreferenceValue(qint64(2)));
        QStringList kept;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (it.key().startsWith(key + ".unreadable-"))
                kept << it.key();
        }
        EXPECT_EQ(kept, QStringList{key + ".unreadable-2001-01-01-000000"});
    }
}

// Two copies of the program on one home (two logins): each write puts its
// own changes over the file as it is now, so both copies' changes stay,
// and a key both changed is joined by its merge.
TEST(PreferencesFile, TwoCopiesKeepBothCopiesChanges)
{
    TempDir tmp;
    const QString file = QFile::decodeName(tmp.file("kuvro.json"));
    const auto join = [](const std::optional<PreferenceValue>&, const std::optional<PreferenceValue>& mine,
                         const std::optional<PreferenceValue>& theirs) -> std::optional<PreferenceValue> {
        return PreferenceValue(std::get<QStringList>(*theirs) + std::get<QStringList>(*mine));
    };
    {
        JsonFilePreferences seed(file, {0, {}});
        seed.setInteger("shared", 0);
        seed.setStringArray("list", {});
    }
    JsonFilePreferences one(file, {0, {}});
    JsonFilePreferences two(file, {0, {}});
    one.setMerge("list", join);
    two.setMerge("list", join);
    one.setInteger("first", 1);
    one.setStringArray("list", {"a"});
    one.flush();
    two.setInteger("second", 2);
    two.setStringArray("list", {"b"});
    two.flush();
    one.setInteger("shared", 11);
    one.flush();

    const auto stored = JsonFilePreferences::decode(readFile(tmp.file("kuvro.json")));
    EXPECT_EQ(stored.value("first"), PreferenceValue(qint64(1)));
    EXPECT_EQ(stored.value("second"), PreferenceValue(qint64(2)));
    EXPECT_EQ(stored.value("shared"), PreferenceValue(qint64(11)));
    EXPECT_EQ(stored.value("list"), PreferenceValue(QStringList{"a", "b"}));
    // A key this copy removed goes, though the other copy changed it.
    two.remove("shared");
    two.flush();
    const auto after = JsonFilePreferences::decode(readFile(tmp.file("kuvro.json")));
    EXPECT_FALSE(after.contains("shared"));
    EXPECT_EQ(after.value("first"), PreferenceValue(qint64(1)));
}

// The two copies' writers run at the same moment: the lock beside the file
// makes each read-merge-write whole, so no change is lost between them.
TEST(PreferencesFile, TwoCopiesWritingAtOnceLoseNothing)
{
    TempDir tmp;
    const QString file = QFile::decodeName(tmp.file("kuvro.json"));
    {
        JsonFilePreferences one(file, {0, {}});
        JsonFilePreferences two(file, {0, {}});
        for (int i = 0; i < 40; ++i) {
            one.setInteger(QStringLiteral("one %1").arg(i), i);
            two.setInteger(QStringLiteral("two %1").arg(i), i);
            // Both writers get their change at once and race for the file.
            EventLoop::spinUntil([&] { return !one.hasPendingWrite() && !two.hasPendingWrite(); });
        }
    }
    const auto stored = JsonFilePreferences::decode(readFile(tmp.file("kuvro.json")));
    EXPECT_EQ(stored.size(), 80);
}

// The ways out of the process that do not pass the program's own quit: a
// quit signal handled on another thread while the main thread is busy, and
// exit() called by a library that gives up (Qt's X11 plugin, when the X
// server went away at a logout). The changes of the last moments, still
// gathering for their write, reach the file.
TEST(PreferencesFile, TheLatestChangesReachTheFileOnEveryWayOut)
{
    TempDir tmp;
    const QString file = QFile::decodeName(tmp.file("kuvro.json"));
    {
        JsonFilePreferences preferences(file, {60'000, {}});
        preferences.setBoolean("early", true);
        preferences.setInteger("last", 5);
        // The owning thread stays busy; another writes.
        std::thread([&preferences] { preferences.flush(); }).join();
        const auto stored = JsonFilePreferences::decode(readFile(tmp.file("kuvro.json")));
        EXPECT_EQ(stored.value("early"), PreferenceValue(true));
        EXPECT_EQ(stored.value("last"), PreferenceValue(qint64(5)));
    }

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        JsonFilePreferences preferences(file, {60'000, {}});
        preferences.setInteger("last", 6);
        std::exit(3);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(storedInteger(tmp.file("kuvro.json"), "last"), 6);
}

// One copy's write is slow (a slow disk): it holds the lock until its file
// is in place. The other copy waits for the lock however long that takes,
// never writes without it, and then puts its change over the slow copy's
// file, so neither change is lost.
TEST(PreferencesFile, ACopyWaitsForAnotherCopysSlowWriteAndKeepsBothChanges)
{
    TempDir tmp;
    const QString file = QFile::decodeName(tmp.file("kuvro.json"));
    Gate diskCatchesUp;
    std::atomic<bool> slowWriteStarted = false;
    AtomicFileWriter::FileOperations slowDisk;
    slowDisk.sync = [&](int fd) {
        slowWriteStarted = true;
        diskCatchesUp.wait();
        return ::fsync(fd);
    };
    // Each pause stands for the usual wait between two tries: a hundred
    // thousand of them are over half an hour. They only count, so the tries
    // come as fast as the machine allows, however busy it is.
    std::atomic<int> lockTries = 0;
    const auto countedPause = [&lockTries] { ++lockTries; };
    PreferencesFileWriter slow(file, {}, {}, {slowDisk, {}, {}, {}});
    PreferencesFileWriter other(file, {}, {}, {{}, {}, {}, countedPause});
    // A failed check below must not leave the slow write waiting for ever.
    const auto catchUpAtTheEnd = qScopeGuard([&diskCatchesUp] { diskCatchesUp.open(); });

    slow.submit({{"slow", {PreferenceValue(qint64(1)), std::nullopt}}});
    ASSERT_TRUE(eventually([&] { return slowWriteStarted.load(); }));
    other.submit({{"rule", {PreferenceValue(QStringList{"~/Projects"}), std::nullopt}}});
    // The slow disk catches up once the other copy has waited very long, or
    // once it wrote anyway.
    ASSERT_TRUE(eventually([&] { return lockTries >= 100'000 || other.writeCount() == 1; }));
    diskCatchesUp.open();
    slow.finish();
    other.finish();

    const auto stored = JsonFilePreferences::decode(readFile(tmp.file("kuvro.json")));
    EXPECT_EQ(stored.value("slow"), PreferenceValue(qint64(1)));
    EXPECT_EQ(stored.value("rule"), PreferenceValue(QStringList{"~/Projects"}));
    EXPECT_EQ(slow.failureCount() + other.failureCount(), 0);
}

// A full disk, a read-only one, a folder the user may not write: the save
// fails, the old file stays as it was, the reason is reported with the
// folder, and a later save that lands ends the problem.
TEST(PreferencesFile, AFailedSaveIsReportedWithItsReasonAndFolder)
{
    TempDir tmp;
    const QByteArray folder = tmp.makeDir("home");
    const QByteArray file = folder + "/kuvro.json";
    ASSERT_TRUE(writeFile(file, R"({"old": {"integer": "1"}})"));
    const QByteArray good = readFile(file);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
        ASSERT_EQ(::chown(file.constData(), 65534, 65534), 0);
    }

    const auto report = asOrdinaryUser(tmp.path(), [&]() -> std::string {
        std::string problems;
        ::chmod(folder.constData(), 0500);
        std::optional<PreferencesSaveState::Problem> seen;
        {
            PreferencesFileWriter writer(QFile::decodeName(file), {}, {},
                                         {{}, [&seen](const auto& problem) { seen = problem; }});
            writer.submit({{"new", {PreferenceValue(qint64(2)), std::nullopt}}});
            writer.finish();
            problems += unless(seen && seen->errorNumber == EACCES, "EACCES reported");
            problems += unless(seen && seen->folder == FilePath(folder), "with the folder");
            problems += unless(readFile(file) == good, "the old file stays");
            ::chmod(folder.constData(), 0700);
            writer.finish(); // the way out tries again
            problems += unless(!seen, "a save that lands ends the problem");
        }
        problems += unless(storedInteger(file, "new") == 2 && storedInteger(file, "old") == 1, "both values stored");
        return problems;
    });
    if (!report)
        GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_EQ(*report, "");
}

TEST(PreferencesFile, AFullDiskIsReportedAndTheOldFileStays)
{
    TempDir tmp;
    const QByteArray mount = tmp.makeDir("disk");
    const auto report = inPrivateTmpfs(mount, 64 * 1024, [&mount]() -> std::string {
        const QByteArray file = mount + "/kuvro.json";
        std::string problems;
        std::optional<PreferencesSaveState::Problem> seen;
        PreferencesFileWriter writer(QFile::decodeName(file), {}, {},
                                     {{}, [&seen](const auto& problem) { seen = problem; }});
        writer.submit({{"old", {PreferenceValue(QByteArray(10'000, 'o')), std::nullopt}}});
        writer.finish();
        const QByteArray good = readFile(file);
        problems += unless(!seen && !good.isEmpty(), "the first file lands");
        writer.submit({{"big", {PreferenceValue(QByteArray(100'000, 'b')), std::nullopt}}});
        writer.finish();
        problems += unless(seen && seen->errorNumber == ENOSPC, "ENOSPC reported");
        problems += unless(readFile(file) == good, "the old file stays");
        problems += unless(namesIn(mount) == QStringList{"kuvro.json"}, "no new file left");
        return problems;
    });
    if (!report)
        GTEST_SKIP() << "no private tmpfs here";
    EXPECT_EQ(*report, "");
}

// A file that reads in part (a byte that is not UTF-8, a cut, a damaged
// value) gives the keys that read; it is kept at once under a second name,
// as it was, and told; the first save writes what was read with the change,
// and leaves that one copy (not a second).
TEST(PreferencesFile, AFileReadInPartKeepsWhatReadsAndIsKeptOnce)
{
    QHash<QString, PreferenceValue> values{
        {"a.days", qint64(30)},
        {"b.categories", QStringList{"Old Downloads", "Heavy Files"}},
        {"c.rules", QJsonValue(QJsonArray{QJsonObject{{"value", "/home/ann/keep.iso"}}})},
        {"d.switch", true},
    };
    const QByteArray whole = JsonFilePreferences::encode(values);
    QByteArray badByte = whole;
    badByte[whole.indexOf("Heavy") + 1] = '\xff';
    QByteArray damaged = whole;
    damaged.replace("\"integer\": \"30\"", "\"integer\": 30x");
    using Reason = PreferencesReadProblem::Reason;
    const struct {
        const char* name;
        QByteArray content;
        QStringList unread;
        QStringList repaired;
        bool cut;
        QStringList read;
    } cases[] = {
        {"a byte that is not UTF-8",
         badByte,
         {},
         {"b.categories"},
         false,
         {"a.days", "b.categories", "c.rules", "d.switch"}},
        {"cut in the last value",
         whole.left(whole.indexOf("\"d.switch\"") + 20),
         {"d.switch"},
         {},
         true,
         {"a.days", "b.categories", "c.rules"}},
        {"a damaged value", damaged, {"a.days"}, {}, false, {"b.categories", "c.rules", "d.switch"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const QByteArray file = tmp.file("kuvro.json");
        ASSERT_TRUE(writeFile(file, c.content));
        {
            JsonFilePreferences preferences(QFile::decodeName(file), {0, {}});
            EXPECT_TRUE(preferences.wasUnreadable());
            for (const QString& key : c.read)
                EXPECT_TRUE(preferences.contains(key)) << key.toStdString();
            const auto& problem = preferences.saveState()->readProblem();
            ASSERT_TRUE(problem.has_value());
            EXPECT_EQ(problem->reason, Reason::partlyRead);
            EXPECT_EQ(problem->unreadKeys, c.unread);
            EXPECT_EQ(problem->repairedKeys, c.repaired);
            EXPECT_EQ(problem->cut, c.cut);
            ASSERT_TRUE(problem->keptAs.has_value());
            EXPECT_EQ(readFile(problem->keptAs->native()), c.content);
            EXPECT_EQ(readFile(file), c.content) << "reading alone changes nothing";
            preferences.setInteger("new", 5);
            preferences.flush();
            EXPECT_EQ(preferences.failedWriteCount(), 0);
        }
        const QStringList kept = asideNames(tmp.path());
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(readFile(tmp.path() + '/' + QFile::encodeName(kept.first())), c.content);
        JsonFilePreferences again(QFile::decodeName(file), {0, {}});
        EXPECT_FALSE(again.saveState()->readProblem().has_value()) << "the next launch reads it whole";
        EXPECT_EQ(again.integer("new"), 5);
        for (const QString& key : c.read)
            EXPECT_TRUE(again.contains(key)) << key.toStdString();
    }
}
