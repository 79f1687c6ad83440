/*
 * Reads file facts through WalkRules::readFacts, by full path or by name within an already open
 * folder.
 */
#include "SystemFileFacts.h"

#include "WalkRules.h"

#include <fcntl.h>

std::optional<FileFacts> SystemFileFacts::facts(const FilePath& path) const
{
    if (path.isEmpty())
        return std::nullopt;
    return WalkRules::readFacts(AT_FDCWD, path.c_str(), path.lastComponent());
}

std::optional<FileFacts> SystemFileFacts::facts(const DirectoryEntry& entry) const
{
    // Without an open folder the full path is used; otherwise the name is looked up relative to
    // the descriptor.
    if (entry.folderDescriptor < 0)
        return facts(entry.path);
    return WalkRules::readFacts(entry.folderDescriptor, entry.name.constData(), entry.name);
}

std::shared_ptr<const FileFactsSource> FileFactsSource::system()
{
    static const auto source = std::make_shared<const SystemFileFacts>();
    return source;
}
