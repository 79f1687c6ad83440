/*
 * Looks for a session bus in the environment, then as a socket on disk, and overwrites the address
 * variable only when neither is there.
 */
#include "platform/desktop/SessionBus.h"

#include <QtGlobal>
#include <sys/stat.h>
#include <unistd.h>

namespace SessionBus {

namespace {

bool isOwnSocket(const QByteArray& path)
{
    struct stat facts {};
    return ::stat(path.constData(), &facts) == 0 && S_ISSOCK(facts.st_mode) && facts.st_uid == ::getuid();
}

} // namespace

bool isOffered(const QByteArray& address, const QByteArray& runtimeFolder)
{
    if (!address.isEmpty())
        return true;
    // An unset runtime folder arrives empty and fails the leading slash test, so no relative path
    // is probed.
    return runtimeFolder.startsWith('/') && isOwnSocket(runtimeFolder + "/bus");
}

bool isOffered()
{
    return isOffered(qgetenv(addressVariable), qgetenv("XDG_RUNTIME_DIR"));
}

void keepFromAutoLaunching()
{
    if (!isOffered())
        qputenv(addressVariable, noBusAddress);
}

} // namespace SessionBus
