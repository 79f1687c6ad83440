/*
 * Turns the errors of a folder walk into skipped-folder records with a short reason, and tells the
 * walk to continue.
 */
#include "SkippedFolderLog.h"

#include <cerrno>

DirectoryWalker::ErrorHandler SkippedFolderLog::handler()
{
    return [this](const FilePath& url, const PlatformError& error) {
        record(url, error);
        return true;
    };
}

void SkippedFolderLog::record(const FilePath& url, const PlatformError& error)
{
    // A refusal can arrive as a Cocoa or a POSIX error, so both forms are tested.
    const bool noPermission = error.isCocoa(PlatformError::fileReadNoPermission) || error.isPosix(EACCES);
    folders_.append(
        SkippedFolder{url, noPermission ? QStringLiteral("no permission") : QStringLiteral("couldn't read")});
}
