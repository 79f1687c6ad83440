#include "SafetyPolicy.h"

#include "engine/models/CleanItem.h"
#include "engine/safety/ProtectedPaths.h"
#include "platform/FileChecks.h"
#include "platform/FileManager.h"

#include <algorithm>

namespace {
// "/" (or nothing) holds every path: as a home folder or an allowed root it
// would admit the whole disk, so it admits nothing.
bool isUsableFolder(const FilePath& folder)
{
    return !folder.isEmpty() && folder.native() != "/";
}
}

SafetyPolicy::SafetyPolicy(const FilePath& homeDirectory, const std::optional<QList<FilePath>>& customAllowedRoots)
    : homeDirectory_(homeDirectory.canonical())
{
    if (customAllowedRoots) {
        QList<FilePath> roots;
        roots.reserve(customAllowedRoots->size());
        for (const FilePath& root : *customAllowedRoots)
            roots.append(root.canonical());
        customAllowedRoots_ = std::move(roots);
    } else if (isUsableFolder(homeDirectory_)) {
        protectedFolders_ = ProtectedFolders(homeDirectory_);
    }
}

bool SafetyPolicy::passesFolderRules(const FilePath& path, CleanCategory category) const
{
    if (customAllowedRoots_) {
        return std::any_of(customAllowedRoots_->cbegin(), customAllowedRoots_->cend(),
                           [&](const FilePath& root) { return isUsableFolder(root) && path.isInside(root); });
    }
    // Inside the home folder the home rules judge, wherever the home lives
    // (homes under /var, with /home a link to /var/home): the system folders
    // are refused with everything else outside it.
    if (!isUsableFolder(homeDirectory_) || !path.isInside(homeDirectory_))
        return false;
    return !protectedFolders_.holds(path, category.protectedFolderException());
}

bool SafetyPolicy::mayRecommend(const FilePath& url, CleanCategory category) const
{
    return mayRecommendCanonical(url.canonical(), category);
}

bool SafetyPolicy::mayRecommendListedFile(const FilePath& canonicalFolder, QByteArrayView name,
                                          CleanCategory category) const
{
    // A listing never gives these; anything unusual takes the full check.
    if (!canonicalFolder.isAbsolute() || name.isEmpty() || name == "." || name == ".." || name.contains('/'))
        return mayRecommend(canonicalFolder.appending(name), category);
    return admitsCanonical(canonicalFolder.appending(name), category);
}

bool SafetyPolicy::mayRecommendCanonical(const FilePath& path, CleanCategory category) const
{
    return admitsCanonical(path, category) && FileManager::defaultManager().fileExists(path);
}

bool SafetyPolicy::admitsCanonical(const FilePath& path, CleanCategory category) const
{
    if (path.isEmpty() || path.native() == "/")
        return false;
    if (!passesFolderRules(path, category))
        return false;
    if (ProtectedPaths::blockedExactNames().contains(path.lastComponent()))
        return false;
    const QString extension = path.lowercasedExtension();
    return extension.isEmpty() || !ProtectedPaths::blockedExtensions().contains(extension);
}

bool SafetyPolicy::mayClean(const CleanItem& item) const
{
    return item.isSelected() && mayRecommend(item.url(), item.category())
           && FileChecks::isDeletable(item.url().canonical());
}
