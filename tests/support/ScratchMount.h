#pragma once

#include <QByteArray>
#include <sys/mount.h>

// A small tmpfs mounted on the folder `path` for as long as the value lives:
// another file system inside a test's tree. Mounting needs root (CI runs as
// root); mounted() says whether it worked.
class ScratchMount {
public:
    explicit ScratchMount(const QByteArray& path)
        : mountPoint(path), mounted_(::mount("kuvro-test", path.constData(), "tmpfs", 0, "size=1m") == 0)
    {
    }
    ~ScratchMount()
    {
        if (mounted_)
            ::umount2(mountPoint.constData(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return mounted_; }

private:
    QByteArray mountPoint;
    bool mounted_;
};
