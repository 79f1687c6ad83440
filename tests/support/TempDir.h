#pragma once

#include <QByteArray>

// A fresh folder under the system's temporary folder, removed with everything
// in it when the value goes away. Paths are native bytes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const QByteArray& path() const { return path_; }
    // path() + "/" + relative
    QByteArray file(const QByteArray& relative) const;
    // Creates the parent folders and a file of `size` bytes; returns its path.
    QByteArray makeFile(const QByteArray& relative, qint64 size = 0) const;
    // Creates the folder and its parents; returns its path.
    QByteArray makeDir(const QByteArray& relative) const;

private:
    QByteArray path_;
};
