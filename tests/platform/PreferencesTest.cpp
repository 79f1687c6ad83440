#include "platform/JsonFilePreferences.h"
#include "platform/MemoryPreferences.h"

#include "EventLoop.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The files in `folder` but the writer's lock file.
QStringList filesIn(const QString& folder, QDir::SortFlags sort = QDir::NoSort)
{
    QStringList names = QDir(folder).entryList(QDir::Files, sort);
    names.removeAll(QStringLiteral("kuvro.json.lock"));
    return names;
}

void writeEveryType(Preferences& preferences)
{
    preferences.setData("data", QByteArray("\x00\xff{json}", 8));
    preferences.setInteger("integer", 9'007'199'254'740'993LL); // not exact as a double
    preferences.setBoolean("boolean", false);
    preferences.setStringArray("strings", {"Old Installers", "Safe Cache"});
    preferences.setStringArray("empty", {});
}

void expectEveryType(const Preferences& preferences)
{
    EXPECT_EQ(preferences.data("data"), QByteArray("\x00\xff{json}", 8));
    EXPECT_EQ(preferences.integer("integer"), 9'007'199'254'740'993LL);
    EXPECT_EQ(preferences.boolean("boolean"), false);
    EXPECT_EQ(preferences.stringArray("strings"), QStringList({"Old Installers", "Safe Cache"}));
    EXPECT_EQ(preferences.stringArray("empty"), QStringList());
    EXPECT_TRUE(preferences.contains("empty"));
    EXPECT_FALSE(preferences.contains("missing"));
    // A typed read of another type answers absent.
    EXPECT_EQ(preferences.boolean("integer"), std::nullopt);
    EXPECT_EQ(preferences.integer("boolean"), std::nullopt);
    EXPECT_EQ(preferences.data("strings"), std::nullopt);
    EXPECT_EQ(preferences.stringArray("data"), std::nullopt);
}

} // namespace

TEST(Preferences, MemoryStoreKeepsTypes)
{
    MemoryPreferences preferences;
    writeEveryType(preferences);
    expectEveryType(preferences);
    preferences.remove("boolean");
    EXPECT_FALSE(preferences.contains("boolean"));
}

TEST(Preferences, JsonFileKeepsTypesAcrossInstances)
{
    TempDir tmp;
    const QString file = QFile::decodeName(tmp.file("prefs/kuvro.json"));
    {
        JsonFilePreferences preferences(file);
        writeEveryType(preferences);
        preferences.setBoolean("removed", true);
        preferences.remove("removed");
        // Written a moment after the changes, not only when the store goes away.
        ASSERT_TRUE(EventLoop::spinUntil([&] { return preferences.writeCount() == 1; }));
        const auto stored = JsonFilePreferences::parse(readFile(file));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->value("integer"), PreferenceValue(qint64(9'007'199'254'740'993LL)));
        EXPECT_FALSE(stored->contains("removed"));
        // The file is the encoded form of exactly these values.
        EXPECT_EQ(readFile(file), JsonFilePreferences::encode(*stored));
    }
    JsonFilePreferences reopened(file);
    expectEveryType(reopened);
    EXPECT_FALSE(reopened.contains("removed"));
    EXPECT_FALSE(reopened.wasUnreadable());
}

TEST(Preferences, JsonFileReadsSeeChangesAtOnceAndABurstIsOneWrite)
{
    TempDir tmp;
    const QString file = QFile::decodeName(tmp.file("kuvro.json"));
    // Long enough that the burst below is handed over well before the write
    // starts, on a busy machine too.
    JsonFilePreferences preferences(file, {3'000, {}});
    for (int i = 1; i <= 100; ++i) {
        preferences.setInteger("count", i);
        preferences.setStringArray("list", {QString::number(i)});
        EXPECT_EQ(preferences.integer("count"), i);
    }
    // Nothing touched the disk on the calling thread.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(preferences.hasPendingWrite());
    ASSERT_TRUE(EventLoop::spinUntil([&] { return preferences.writeCount() == 1; }));
    EXPECT_FALSE(preferences.hasPendingWrite());
    preferences.flush();
    EXPECT_EQ(preferences.writeCount(), 1);
    EXPECT_EQ(JsonFilePreferences::decode(readFile(file)).value("count"), PreferenceValue(qint64(100)));

    // Removing a key that is not there changes nothing and writes nothing.
    preferences.remove("missing");
    EXPECT_FALSE(preferences.hasPendingWrite());
}

TEST(Preferences, JsonFileWritePendingAtShutdownReachesTheFile)
{
    TempDir tmp;
    const QString file = QFile::decodeName(tmp.file("kuvro.json"));
    {
        JsonFilePreferences preferences(file, {60'000, {}});
        preferences.setBoolean("early", true);
        preferences.flush();
        EXPECT_EQ(JsonFilePreferences::decode(readFile(file)).value("early"), PreferenceValue(true));
        preferences.setBoolean("late", true);
        EXPECT_TRUE(preferences.hasPendingWrite());
    }
    const auto stored = JsonFilePreferences::decode(readFile(file));
    EXPECT_EQ(stored.value("early"), PreferenceValue(true));
    EXPECT_EQ(stored.value("late"), PreferenceValue(true));
}

// File operations whose writes are refused with ENOSPC after the disk has
// taken `room` more bytes, while `full` is set (the writer's thread calls them).
struct FillingDisk {
    std::atomic<bool> full = true;
    std::atomic<qint64> room = 0;

    AtomicFileWriter::FileOperations operations()
    {
        return {[this](int fd, const char* bytes, size_t count) -> ssize_t {
                    if (!full)
                        return ::write(fd, bytes, count);
                    const qint64 left = room;
                    if (left <= 0) {
                        errno = ENOSPC;
                        return -1;
                    }
                    const ssize_t n = ::write(fd, bytes, std::min<size_t>(count, size_t(left)));
                    room -= n;
                    return n;
                },
                {}};
    }
};

// Collects the warnings logged while it lives.
class LoggedWarnings {
public:
    LoggedWarnings()
    {
        {
            std::lock_guard lock(mutex);
            collected.clear();
        }
        previous = qInstallMessageHandler(&LoggedWarnings::collect);
    }
    ~LoggedWarnings() { qInstallMessageHandler(previous); }
    QStringList lines() const
    {
        std::lock_guard lock(mutex);
        return collected;
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtWarningMsg)
            return;
        std::lock_guard lock(mutex);
        collected << message;
    }
    static inline std::mutex mutex;
    static inline QStringList collected;
    QtMessageHandler previous;
};

TEST(Preferences, JsonFileWriteFailureKeepsTheValueAndIsTriedAgain)
{
    TempDir tmp;
    const QString file = QFile::decodeName(tmp.file("kuvro.json"));
    FillingDisk disk;
    JsonFilePreferences preferences(file, {0, disk.operations()});
    preferences.setInteger("first", 1);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return preferences.writeCount() == 1; }));
    EXPECT_EQ(preferences.failedWriteCount(), 1);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(preferences.integer("first"), 1);

    // The next change writes everything, the value that failed included.
    disk.full = false;
    preferences.setInteger("second", 2);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return preferences.writeCount() == 2; }));
    EXPECT_EQ(preferences.failedWriteCount(), 1);
    const auto stored = JsonFilePreferences::decode(readFile(file));
    EXPECT_EQ(stored.value("first"), PreferenceValue(qint64(1)));
    EXPECT_EQ(stored.value("second"), PreferenceValue(qint64(2)));
}

// The disk fills up part-way through the new file: the good file stays byte
// for byte, the failure is logged with the file and the reason, and the
// content is tried again on the way out.
TEST(Preferences, JsonFileThatCannotBeWrittenWholeStaysAsItWas)
{
    TempDir tmp;
    const QString file = QFile::decodeName(tmp.file("kuvro.json"));
    QByteArray good;
    {
        JsonFilePreferences preferences(file, {0, {}});
        for (int i = 0; i < 40; ++i)
            preferences.setData(QStringLiteral("key %1").arg(i), QByteArray(200, char('a' + i % 26)));
        preferences.flush();
        good = readFile(file);
        ASSERT_GT(good.size(), 8192);
    }
    const LoggedWarnings warnings;
    FillingDisk disk;
    disk.room = 8192;
    {
        JsonFilePreferences preferences(file, {60'000, disk.operations()});
        preferences.setInteger("changed", 1);
        preferences.flush();
        EXPECT_EQ(preferences.failedWriteCount(), 1);
        // A later flush (the way out of the program) tries the content again.
        preferences.flush();
        EXPECT_EQ(preferences.writeCount(), 2);
        EXPECT_EQ(preferences.failedWriteCount(), 2);
        EXPECT_EQ(readFile(file), good);
        EXPECT_EQ(filesIn(QFile::decodeName(tmp.path())), QStringList{"kuvro.json"});
        disk.full = false;
    }
    // Other warnings (from Qt itself on a busy machine) may come between.
    const QString prefix = QStringLiteral("Could not write the preferences file ") + file;
    const QStringList lines = warnings.lines().filter(prefix);
    ASSERT_FALSE(lines.isEmpty()) << warnings.lines().join(u'\n').toStdString();
    const QString& logged = lines.first();
    EXPECT_TRUE(logged.startsWith(prefix)) << logged.toStdString();
    EXPECT_TRUE(logged.endsWith(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << logged.toStdString();
    // The store going away tries once more, now with room on the disk.
    EXPECT_EQ(JsonFilePreferences::decode(readFile(file)).value("changed"), PreferenceValue(qint64(1)));
}

TEST(Preferences, JsonFileFailedWriteIsTriedAgainOnTheWayOut)
{
    TempDir tmp;
    const QString file = QFile::decodeName(tmp.file("kuvro.json"));
    FillingDisk disk;
    {
        JsonFilePreferences preferences(file, {0, disk.operations()});
        preferences.setInteger("only", 7);
        ASSERT_TRUE(EventLoop::spinUntil([&] { return preferences.failedWriteCount() == 1; }));
        disk.full = false;
    }
    EXPECT_EQ(JsonFilePreferences::decode(readFile(file)).value("only"), PreferenceValue(qint64(7)));
}

TEST(Preferences, JsonFileThatDoesNotParseOrIsEmptyIsKeptBesideTheNewOne)
{
    QByteArray whole;
    {
        MemoryPreferences values;
        writeEveryType(values);
        whole = JsonFilePreferences::encode(values.values());
    }
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        // A file cut short keeps the keys before the cut: PreferencesFileTest.
        {"inside an array", "[" + whole + "]"},
        {"not json", "not json at all"},
        {"an array", "[1, 2, 3]"},
        {"binary", QByteArray("\x00\xff\xfe{", 4)},
        // A write that never landed, not a first launch.
        {"empty", ""},
        {"blank", "\n  \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const QString file = QFile::decodeName(tmp.file("kuvro.json"));
        writeFile(file, c.content);
        // An earlier copy under the names this second and the next would take is never replaced.
        const QDateTime now = QDateTime::currentDateTime();
        for (int second = 0; second <= 2; ++second)
            writeFile(PreferencesFileWriter::asideName(file, now.addSecs(second), 1), "earlier");

        {
            JsonFilePreferences preferences(file, {0, {}});
            EXPECT_TRUE(preferences.wasUnreadable());
            EXPECT_FALSE(preferences.contains("integer"));
            // Reading alone leaves the file as it is.
            EXPECT_EQ(readFile(file), c.content);
            preferences.setInteger("new", 5);
            preferences.flush();
        }

        const QStringList names = filesIn(QFile::decodeName(tmp.path()), QDir::Name);
        ASSERT_EQ(names.size(), 5) << names.join(' ').toStdString();
        int kept = 0;
        int earlier = 0;
        for (const QString& name : names) {
            if (!name.startsWith(QStringLiteral("kuvro.json.unreadable-")))
                continue;
            const QByteArray content = readFile(QFile::decodeName(tmp.path()) + '/' + name);
            kept += content == c.content;
            earlier += content == "earlier";
        }
        EXPECT_EQ(kept, 1);
        EXPECT_EQ(earlier, 3);
        const auto stored = JsonFilePreferences::parse(readFile(file));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(*stored, (QHash<QString, PreferenceValue>{{"new", qint64(5)}}));
    }
}

// A file that was not used (here an empty one, as a write that never landed
// leaves) stays where it is while the disk refuses the new one, so the next
// launch finds it again; it goes aside only when its successor lands.
TEST(Preferences, AFileNotUsedStaysInPlaceUntilItsSuccessorLands)
{
    TempDir tmp;
    const QString file = QFile::decodeName(tmp.file("kuvro.json"));
    writeFile(file, "");
    const QDir folder(QFile::decodeName(tmp.path()));
    FillingDisk disk;
    {
        JsonFilePreferences preferences(file, {0, disk.operations()});
        EXPECT_TRUE(preferences.wasUnreadable());
        preferences.setInteger("new", 5);
        ASSERT_TRUE(EventLoop::spinUntil([&] { return preferences.failedWriteCount() == 1; }));
        // In place, and kept under a second name since the launch.
        QStringList names = filesIn(folder.path(), QDir::Name);
        ASSERT_EQ(names.size(), 2) << names.join(' ').toStdString();
        EXPECT_EQ(names[0], QStringLiteral("kuvro.json"));
        EXPECT_TRUE(JsonFilePreferences(file, {0, {}}).wasUnreadable()) << "a launch now finds it again";
        EXPECT_EQ(filesIn(folder.path(), QDir::Name), names) << "and keeps it under the same second name";
        disk.full = false;
    }
    const QStringList names = filesIn(folder.path(), QDir::Name);
    ASSERT_EQ(names.size(), 2) << names.join(' ').toStdString();
    EXPECT_TRUE(names[1].startsWith(QStringLiteral("kuvro.json.unreadable-")));
    EXPECT_EQ(readFile(folder.filePath(names[1])), QByteArray());
    EXPECT_EQ(JsonFilePreferences::decode(readFile(file)).value("new"), PreferenceValue(qint64(5)));
}

TEST(Preferences, JsonFileThatIsGoodIsWrittenOverInPlace)
{
    TempDir tmp;
    const QString file = QFile::decodeName(tmp.file("kuvro.json"));
    writeFile(file, R"({"old": {"boolean": true}})");
    {
        JsonFilePreferences preferences(file, {0, {}});
        EXPECT_FALSE(preferences.wasUnreadable());
        EXPECT_EQ(preferences.boolean("old"), true);
        preferences.setInteger("new", 5);
    }
    EXPECT_EQ(filesIn(QFile::decodeName(tmp.path())).size(), 1);
    const auto stored = JsonFilePreferences::decode(readFile(file));
    EXPECT_EQ(stored.value("new"), PreferenceValue(qint64(5)));
    EXPECT_EQ(stored.value("old"), PreferenceValue(true));
}

TEST(Preferences, AsideNameCarriesDateTimeAndCounter)
{
    const QDateTime at(QDate(2026, 12, 16), QTime(22, 37, 15));
    EXPECT_EQ(PreferencesFileWriter::asideName("/c/kuvro.json", at, 1), "/c/kuvro.json.unreadable-2026-12-16-223715");
    EXPECT_EQ(PreferencesFileWriter::asideName("/c/kuvro.json", at, 3), "/c/kuvro.json.unreadable-2026-12-16-223715-3");
}

TEST(Preferences, EntriesThatDoNotDecodeAreKeptAsFound)
{
    TempDir tmp;
    const QByteArray path = tmp.file("kuvro.json");
    const struct {
        const char* content;
        const char* key;
    } cases[] = {
        {R"({"a": {"integer": "twelve"}})", "a"},
        {R"({"a": {"boolean": "yes"}})", "a"},
        {R"({"a": {"data": "!!notbase64"}})", "a"},
        {R"({"a": {"stringArray": ["x", 1]}})", "a"},
        {R"({"a": 5})", "a"},
    };
    for (const auto& c : cases) {
        QFile out(QFile::decodeName(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.content);
        out.close();
        const auto stored = QJsonDocument::fromJson(c.content).object().value(c.key);
        {
            JsonFilePreferences preferences(QFile::decodeName(path), {0, {}});
            EXPECT_FALSE(preferences.wasUnreadable()) << c.content;
            EXPECT_TRUE(preferences.contains(c.key)) << c.content;
            EXPECT_EQ(preferences.integer(c.key), std::nullopt) << c.content;
            EXPECT_EQ(preferences.boolean(c.key), std::nullopt) << c.content;
            EXPECT_EQ(preferences.data(c.key), std::nullopt) << c.content;
            EXPECT_EQ(preferences.stringArray(c.key), std::nullopt) << c.content;
            preferences.setInteger("other", 1);
        }
        EXPECT_EQ(QJsonDocument::fromJson(readFile(QFile::decodeName(path))).object().value(c.key), stored)
            << c.content;
    }
    // Good entries load beside bad ones.
    const auto values = JsonFilePreferences::decode(R"({"bad": {"integer": "x"}, "good": {"boolean": true}})");
    EXPECT_EQ(values.value("good"), PreferenceValue(true));
    EXPECT_EQ(values.value("bad"), PreferenceValue(UnreadablePreference{QJsonObject{{"integer", "x"}}}));
}
