#pragma once

#include "measurement/InstalledApp.h"
#include "measurement/LargeFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Values for the rows of the Large Files and Apps lists in screen tests.

// A file at `path`, without a modification date.
inline LargeFile largeFile(const char* path, qint64 size, LargeFileKind kind)
{
    return LargeFile(FilePath(path), std::nullopt, size, std::nullopt, kind);
}

// An application in /Applications measured at `size` bytes.
inline InstalledApp installedApp(const char* name, qint64 size)
{
    InstalledApp app;
    app.id_ = FilePath(QByteArray("/Applications/") + name + ".app");
    app.name = QString::fromUtf8(name);
    app.sizeBytes = size;
    return app;
}
