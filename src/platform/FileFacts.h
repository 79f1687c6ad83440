#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QtGlobal>
#include <optional>

// What the file system says about one entry, read without following a
// symbolic link: the flags describe the entry itself, not its target.
struct FileFacts {
    qint64 logicalSize = 0;              // st_size
    std::optional<qint64> allocatedSize; // st_blocks × 512, when reported
    std::optional<QDateTime> modifiedAt; // mtime
    std::optional<QDateTime> createdAt;  // birth time, where the file system keeps one
    // When the entry arrived in its folder. Linux keeps no such date; the
    // status-change time stands in for it, as it moves forward whenever a
    // file is moved, copied or downloaded in.
    std::optional<QDateTime> addedAt;
    bool isRegularFile = false;
    bool isDirectory = false;
    bool isSymbolicLink = false;
    bool isPackage = false; // a directory with a package extension
    bool isHidden = false;  // the name starts with "."

    friend bool operator==(const FileFacts&, const FileFacts&) = default;

    // True for a name starting with ".".
    static bool isHiddenName(QByteArrayView name);
    // True for a directory name whose extension marks a package (app, bundle,
    // framework...): a folder shown and handled as one document.
    static bool isPackageDirectoryName(QByteArrayView name);
};
