#pragma once

#include "engine/models/SkippedFolder.h"
#include "platform/DirectoryWalker.h"

#include <QList>

// Collects the folders one rule run could not read. Its handler serves as
// the error handler of the rule's walks; it refers to the log, which must
// outlive the walks that use it.
class SkippedFolderLog {
public:
    const QList<SkippedFolder>& folders() const { return folders_; }

    // Records each failure and lets the walk go on.
    DirectoryWalker::ErrorHandler handler();

    // Appends the folder with "no permission" for an access error and
    // "couldn't read" for any other. Nothing is merged: a folder that fails
    // twice is recorded twice.
    void record(const FilePath& url, const PlatformError& error);

private:
    QList<SkippedFolder> folders_;
};
