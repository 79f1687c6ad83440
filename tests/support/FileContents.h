#pragma once

#include <QByteArray>
#include <QFile>

// The bytes of the file at `path`; empty when it cannot be read.
inline QByteArray readFile(const QByteArray& path)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
