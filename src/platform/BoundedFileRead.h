#pragma once

#include "platform/FilePath.h"

#include <QByteArray>
#include <QString>

// What reading a small file of the program's own gave, read so that nothing
// put in its place can stop or sink the program: the entry is looked at
// without following a link and opened only when it is a regular file,
// without blocking (a pipe or a device is never opened) and without following
// a link; a file larger than the bound is not read.
struct BoundedFileRead {
    enum class Outcome {
        // Nothing at the path.
        missing,
        // `content` holds the whole file.
        read,
        // Something is there that is not read: `reason` says why (a link, a
        // pipe, a device or a folder; larger than the bound; an error).
        unusable,
    };

    Outcome outcome = Outcome::missing;
    QByteArray content;
    QString reason;
    // The errno of a failed read (0 otherwise).
    int errorNumber = 0;
    // What is there when it is no regular file (S_IFIFO, S_IFLNK...; 0 otherwise).
    unsigned entryType = 0;
    // A regular file larger than the bound.
    bool tooLarge = false;
    // The permission bits of the file read (`read` only).
    unsigned permissions = 0;

    // The file at `path` when it is a regular file of at most `bound` bytes.
    static BoundedFileRead read(const FilePath& path, qint64 bound);
    // True when the regular files at `a` and `b` hold the same bytes (read in
    // pieces, so large files cost no memory); false on any doubt.
    static bool sameContent(const FilePath& a, const FilePath& b);
    // True when `a` and `b` name one entry (links not followed).
    static bool sameEntry(const FilePath& a, const FilePath& b);
};
