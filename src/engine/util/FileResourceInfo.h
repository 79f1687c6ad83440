#pragma once

#include "platform/FileFacts.h"

#include <QDateTime>
#include <optional>

// The facts the cleanup scan judges an entry by. When the entry's facts
// cannot be read, every flag is false and the sizes are 0 or absent, so the
// entry fails every rule's regular-file test.
struct FileResourceInfo {
    qint64 logicalSize = 0;
    std::optional<qint64> allocatedSize;
    // The modification date, else the creation date.
    std::optional<QDateTime> modifiedAt;
    bool isRegularFile = false;
    bool isDirectory = false;
    bool isSymbolicLink = false;
    bool isPackage = false;
    bool isHidden = false;

    static FileResourceInfo from(const std::optional<FileFacts>& facts);
};
