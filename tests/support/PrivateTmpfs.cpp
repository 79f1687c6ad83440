/*
 * Mounts a size-limited tmpfs as the preparation step of a forked child, then runs the body there.
 */
#include "PrivateTmpfs.h"

#include "ForkedChild.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

std::optional<std::string> inPrivateTmpfs(const QByteArray& mountPoint, int bytes,
                                          const std::function<std::string()>& body)
{
    const auto mountTmpfs = [&]() -> std::optional<std::string> {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        // Propagation is made private before the tmpfs is mounted; under a shared mount it would
        // appear in the parent's namespace too.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, options.constData()) != 0)
            return std::string(std::strerror(errno));
        return std::nullopt;
    };
    return inForkedChild(mountTmpfs, body);
}
