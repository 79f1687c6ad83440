/*
 * Runs the listing, naming, sorting and sizing of application bundles, mostly against folder trees
 * built in a temporary directory. The service is given its root folders and a size walk; the
 * listing tests pass a dummy walk, and the sizing test calls the real one directly on a bundle. A
 * stop requested beforehand makes either the listing or the walk answer no value at all.
 */
#include "measurement/InstalledAppsService.h"
#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The entries go into the dict unescaped, so they must be well-formed key and value elements. A
// failed ASSERT here leaves only this helper, and the calling test runs on. The file is closed on
// return, so a later discover() reads it complete.
void writeInfo(const TempDir& dir, const QByteArray& bundle, const QByteArray& entries)
{
    const QByteArray path = dir.makeFile(bundle + "/Contents/Info.plist");
    QFile file(QFile::decodeName(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>)"
               R"(<plist version="1.0"><dict>)"
               + entries + "</dict></plist>");
}

QStringList names(const QList<InstalledApp>& apps)
{
    QStringList out;
    for (const InstalledApp& app : apps)
        out << app.name;
    return out;
}

// The result points into the given list, so it holds only while that list lives unchanged. With
// equal names the first one wins.
const InstalledApp* find(const QList<InstalledApp>& apps, const QString& name)
{
    for (const InstalledApp& app : apps) {
        if (app.name == name)
            return &app;
    }
    return nullptr;
}

// Answers 0 rather than nothing, so a listing that did call the walk would show up as a size that
// is set.
InstalledAppsService::SizeWalk noWalk()
{
    return [](const FilePath&, std::stop_token) { return std::optional<qint64>(0); };
}

} // namespace

TEST(InstalledAppsService, ListsTopLevelBundlesOnceSortedByName)
{
    TempDir dir;
    writeInfo(dir, "Applications/zoom.app",
              "<key>CFBundleIdentifier</key><string>us.zoom.xos</string>"
              "<key>CFBundleShortVersionString</key><string>5.17.1</string>");
    writeInfo(dir, "Applications/Apple.app",
              "<key>CFBundleIdentifier</key><string>com.example.apple</string>"
              "<key>CFBundleShortVersionString</key><integer>3</integer>");
    dir.makeDir("Applications/Utilities/adobe.app");
    // None of the next four may be listed: the suffix is in capitals, the name starts with a dot,
    // the bundle sits in a subfolder that is no root, and the last is a plain file. The link to
    // zoom.app is left out as well.
    dir.makeDir("Applications/Upper.APP");
    dir.makeDir("Applications/.Hidden.app");
    dir.makeDir("Applications/Games/Inner.app");
    dir.makeFile("Applications/NotABundle.app", 10);
    ASSERT_EQ(::symlink(dir.file("Applications/zoom.app").constData(), dir.file("Applications/Link.app").constData()),
              0);
    // ~/Applications is a link to /Applications: its bundles are the same bundles.
    dir.makeDir("home");
    ASSERT_EQ(::symlink(dir.file("Applications").constData(), dir.file("home/Applications").constData()), 0);

    // Utilities is a root of its own, which is how adobe gets listed. The missing root adds
    // nothing and does not fail the listing, and the repeated and linked roots must not list a
    // bundle twice.
    const InstalledAppsService service({FilePath(dir.file("Applications")),
                                        FilePath(dir.file("Applications/Utilities")), FilePath(dir.file("Missing")),
                                        FilePath(dir.file("home/Applications")), FilePath(dir.file("Applications"))},
                                       noWalk());
    const QList<InstalledApp> apps = service.discover({}).value();

    // The order ignores case: by character code "Apple" would come before "adobe".
    EXPECT_EQ(names(apps), QStringList({"adobe", "Apple", "zoom"}));
    const InstalledApp* zoom = find(apps, "zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->id_, FilePath(dir.file("Applications/zoom.app")));
    EXPECT_EQ(zoom->bundleIdentifier, QStringLiteral("us.zoom.xos"));
    EXPECT_EQ(zoom->version, QStringLiteral("5.17.1"));
    // A version that is not a string is no version.
    EXPECT_EQ(find(apps, "Apple")->bundleIdentifier, QStringLiteral("com.example.apple"));
    EXPECT_FALSE(find(apps, "Apple")->version.has_value());
    // A bundle without an Info.plist is listed without identifier and version.
    EXPECT_FALSE(find(apps, "adobe")->bundleIdentifier.has_value());
    for (const InstalledApp& app : apps) {
        EXPECT_FALSE(app.sizeBytes.has_value());
        EXPECT_FALSE(app.lastOpenedAt.has_value());
    }
}

TEST(InstalledAppsService, AFifoInPlaceOfInfoPlistDoesNotHang)
{
    TempDir dir;
    dir.makeDir("Applications/Odd.app/Contents");
    // Opening a FIFO for reading blocks until a writer appears, and none ever does here, so a
    // plain open of Info.plist would hang the test. The bundle is still listed, without an
    // identifier.
    ASSERT_EQ(::mkfifo(dir.file("Applications/Odd.app/Contents/Info.plist").constData(), 0644), 0);
    const InstalledAppsService service({FilePath(dir.file("Applications"))}, noWalk());
    const QList<InstalledApp> apps = service.discover({}).value();
    ASSERT_EQ(apps.size(), 1);
    EXPECT_FALSE(apps[0].bundleIdentifier.has_value());
}

TEST(InstalledAppsService, NamesABundleAfterItsFolder)
{
    // Repeated .app endings all go, while other dots stay, as in "Version 2.0".
    const std::pair<const char*, const char*> cases[] = {
        {"/Applications/Preview.app", "Preview"},
        {"/Applications/Twice.app.app", "Twice"},
        {"/Applications/Caf\xc3\xa9 Au Lait.app", "Café Au Lait"},
        {"/Applications/Version 2.0.app", "Version 2.0"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(InstalledAppsService::displayName(FilePath(path)), QString::fromUtf8(name)) << path;
}

TEST(InstalledAppsService, NamesThatCompareEqualKeepTheirOrder)
{
    auto app = [](const char* path, const char* name) {
        return InstalledApp{FilePath(path), QString::fromUtf8(name), {}, {}, {}, {}};
    };
    // "Notes" and "notes" are equal when case is ignored, so /A must stay ahead of /C as in the
    // input; an unstable sort could swap them.
    QList<InstalledApp> apps = {app("/A/Notes.app", "Notes"), app("/B/zebra.app", "zebra"),
                                app("/C/notes.app", "notes"), app("/D/Atlas.app", "Atlas")};
    InstalledAppsService::sortByName(apps);
    QStringList paths;
    for (const InstalledApp& a : apps)
        paths << a.id_.toString();
    EXPECT_EQ(paths, QStringList({"/D/Atlas.app", "/A/Notes.app", "/C/notes.app", "/B/zebra.app"}));
}

TEST(InstalledAppsService, SizesABundleByAllocatedBytesOfEverythingInside)
{
    TempDir dir;
    // Writes real bytes (a sparse file would allocate nothing) and answers the
    // file's allocated size.
    const auto write = [&](const QByteArray& relative) -> qint64 {
        QFile file(QFile::decodeName(dir.makeFile(relative)));
        if (!file.open(QIODevice::WriteOnly))
            return -1;
        file.write(QByteArray(20'000, 'x'));
        // Closing first hands the buffered bytes to the system, so that stat sees the finished
        // file.
        file.close();
        struct stat facts {};
        ::stat(dir.file(relative).constData(), &facts);
        // st_blocks counts units of 512 bytes whatever the file system's own block size. With
        // 4096-byte blocks, 20,000 bytes take five of them: 40 units, or 20,480 bytes.
        return qint64(facts.st_blocks) * 512;
    };
    qint64 expected = 0;
    for (const char* relative : {"Big.app/Contents/MacOS/Big", "Big.app/Contents/.hidden-cache",
                                 "Big.app/Contents/Frameworks/Kit.framework/Kit", "Big.app/Contents/Info.plist"})
        expected += write(relative);
    // A link inside the bundle counts as nothing, whatever it points to.
    ASSERT_GT(write("Elsewhere/huge"), 0);
    ASSERT_EQ(::symlink(dir.file("Elsewhere").constData(), dir.file("Big.app/Contents/Resources").constData()), 0);

    const InstalledAppsService::SizeWalk walk = InstalledAppsService::allocatedSizeWalk();
    ASSERT_GT(expected, 0);
    // The expected sum holds the four files only, the hidden one included, so blocks taken by the
    // folders themselves must not be counted.
    EXPECT_EQ(walk(FilePath(dir.file("Big.app")), {}), expected);
    // A missing bundle is an answer of 0, unlike a stopped walk, which has no answer.
    EXPECT_EQ(walk(FilePath(dir.file("Gone.app")), {}), 0);
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_FALSE(walk(FilePath(dir.file("Big.app")), stopped.get_token()).has_value());
}

TEST(InstalledAppsService, AStoppedListingAnswersNothing)
{
    TempDir dir;
    dir.makeDir("Applications/One.app");
    const InstalledAppsService service({FilePath(dir.file("Applications"))}, noWalk());
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_FALSE(service.discover(stopped.get_token()).has_value());
    // The same service lists normally with a fresh token, so a stop belongs to one call and leaves
    // nothing behind.
    EXPECT_EQ(service.discover({}).value().size(), 1);
}
