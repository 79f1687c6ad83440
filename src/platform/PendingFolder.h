#pragma once

#include <QByteArray>
#include <sys/types.h>

struct HeldFolder;

// A folder of a parallel walk waiting to be read.
struct PendingFolder {
    HeldFolder* parent = nullptr; // its parent, held open; none: opened by the whole path
    QByteArray path;              // the root (as given, standardized) followed by the relative path
    qsizetype nameOffset = 0;     // where the last component starts in `path`
    int root = 0;                 // index into the roots of the walk
    int topLevel = -1;            // index into the walk's folders directly below a root; -1 for a root
    dev_t device = 0;             // the file system of its root; a root learns it when opened
    bool isRoot = false;
};
