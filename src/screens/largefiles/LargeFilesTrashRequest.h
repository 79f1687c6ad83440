#pragma once

#include "measurement/LargeFile.h"

#include <QList>
#include <QUuid>

// A move of large files waiting for the user's confirmation. Every request
// has an identifier of its own, so asking twice for the same files presents
// a fresh confirmation each time; two requests are equal only when their
// identifiers are.
struct LargeFilesTrashRequest {
    QUuid id = QUuid::createUuid();
    // In the order they were listed when the request was made.
    QList<LargeFile> files;

    friend bool operator==(const LargeFilesTrashRequest& a, const LargeFilesTrashRequest& b) { return a.id == b.id; }
};
