/*
 * Copies file facts into the scan's own record, leaving its defaults in place when there are none.
 */
#include "FileResourceInfo.h"

FileResourceInfo FileResourceInfo::from(const std::optional<FileFacts>& facts)
{
    FileResourceInfo info;
    if (!facts)
        return info;
    info.logicalSize = facts->logicalSize;
    info.allocatedSize = facts->allocatedSize;
    // Stays empty when neither date is known.
    info.modifiedAt = facts->modifiedAt ? facts->modifiedAt : facts->createdAt;
    info.isRegularFile = facts->isRegularFile;
    info.isDirectory = facts->isDirectory;
    info.isSymbolicLink = facts->isSymbolicLink;
    info.isPackage = facts->isPackage;
    info.isHidden = facts->isHidden;
    return info;
}
