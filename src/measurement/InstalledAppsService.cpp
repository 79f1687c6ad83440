/*
 * Finds application bundles in a list of folders and describes each from its path and property
 * list. discover() goes through the folders in order, skips repeats, calls describe() and sorts at
 * the end, leaving sizes absent. Sizes come separately from measureSize(), which hands the bundle
 * path to the walk function given at construction.
 */
#include "InstalledAppsService.h"

#include "measurement/StorageBreakdownService.h"
#include "platform/FolderListing.h"
#include "platform/HomeFolder.h"
#include "platform/PropertyList.h"

#include <QCollator>
#include <QSet>
#include <algorithm>

namespace {

std::optional<QString> stringValue(const QVariantMap& info, const QString& key)
{
    const auto found = info.constFind(key);
    // The type is checked because toString() would also convert a number, turning 12 into "12".
    if (found == info.cend() || found->typeId() != QMetaType::QString)
        return std::nullopt;
    return found->toString();
}

// The bundle's information dictionary: Contents/Info.plist, or Info.plist at
// the top of a bundle without a Contents folder.
std::optional<QVariantMap> bundleInfo(const FilePath& bundle)
{
    if (auto info = PropertyList::readDictionary(bundle.appending("Contents/Info.plist")))
        return info;
    return PropertyList::readDictionary(bundle.appending("Info.plist"));
}

} // namespace

// The home folder is looked up once, here; the folder list stays fixed for the life of the object.
InstalledAppsService::InstalledAppsService()
    : InstalledAppsService(defaultFolders(HomeFolder::path()), allocatedSizeWalk())
{
}

InstalledAppsService::InstalledAppsService(QList<FilePath> folders, SizeWalk sizeWalk)
    : folders_(std::move(folders)), walkSize(std::move(sizeWalk))
{
}

std::optional<QList<InstalledApp>> InstalledAppsService::discover(std::stop_token stop) const
{
    QList<InstalledApp> apps;
    // Keyed by canonical path, so a bundle reached twice (a folder of the
    // list that is a link to another, or named twice) is listed once.
    QSet<FilePath> listed;
    for (const FilePath& folder : folders_) {
        const std::optional<QList<FilePath>> bundles = FolderListing::foldersNamed(folder, ".app", stop);
        // One absent listing abandons the whole result, so a caller does not get a partial list.
        if (!bundles)
            return std::nullopt;
        for (const FilePath& bundle : *bundles) {
            if (stop.stop_requested())
                return std::nullopt;
            // The canonical path serves only to spot repeats; the record keeps the path as listed,
            // from the earliest folder that reaches the bundle.
            const FilePath canonical = bundle.canonical();
            if (listed.contains(canonical))
                continue;
            listed.insert(canonical);
            apps.append(describe(bundle));
        }
    }
    sortByName(apps);
    return apps;
}

std::optional<qint64> InstalledAppsService::measureSize(const InstalledApp& app, std::stop_token stop) const
{
    // walkSize must hold a function: calling an empty std::function throws.
    return walkSize(app.id_, stop);
}

InstalledAppsService::SizeWalk InstalledAppsService::allocatedSizeWalk()
{
    StorageBreakdownService::Options options;
    // Sizing runs beside everything else, one bundle at a time: it need not
    // take every core.
    options.threadCount = 2;
    // Shared ownership lets the returned function outlive this call, and its copies use the same
    // service.
    const auto storage = std::make_shared<const StorageBreakdownService>(std::move(options));
    return [storage](const FilePath& bundle, std::stop_token stop) -> std::optional<qint64> {
        const std::optional<StorageBreakdownService::WalkResult> walked = storage->allocatedSize(bundle, stop);
        if (!walked)
            return std::nullopt;
        return walked->bytes;
    };
}

QList<FilePath> InstalledAppsService::defaultFolders(const std::optional<FilePath>& home)
{
    QList<FilePath> folders = {FilePath("/Applications"), FilePath("/Applications/Utilities")};
    if (home)
        folders.append(home->appending("Applications"));
    return folders;
}

InstalledApp InstalledAppsService::describe(const FilePath& bundle)
{
    // Filled by position, so the order must follow the field declarations in InstalledApp.
    InstalledApp app{bundle, displayName(bundle), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    if (const std::optional<QVariantMap> info = bundleInfo(bundle)) {
        app.bundleIdentifier = stringValue(*info, QStringLiteral("CFBundleIdentifier"));
        app.version = stringValue(*info, QStringLiteral("CFBundleShortVersionString"));
    }
    return app;
}

QString InstalledAppsService::displayName(const FilePath& bundle)
{
    QByteArray name = bundle.lastComponent();
    const QByteArray extension = bundle.pathExtension();
    // The extra one is the dot: "Foo.app" loses 3 + 1 bytes and leaves "Foo".
    if (!extension.isEmpty())
        name.chop(extension.size() + 1);
    // Catches a doubled ending: "Foo.app.app" is "Foo.app" by now and becomes "Foo".
    if (name.endsWith(".app"))
        name.chop(4);
    return FilePath(name).toString();
}

void InstalledAppsService::sortByName(QList<InstalledApp>& apps)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // With a stable sort, equal names stay in discovery order, so the bundle from the earlier
    // folder comes first.
    std::stable_sort(apps.begin(), apps.end(), [&](const InstalledApp& a, const InstalledApp& b) {
        return collator.compare(a.name, b.name) < 0;
    });
}
