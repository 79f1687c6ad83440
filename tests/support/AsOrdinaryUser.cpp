#include "AsOrdinaryUser.h"

#include "ForkedChild.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <unistd.h>

namespace {
constexpr uid_t ordinaryUser = 65534;
constexpr gid_t ordinaryGroup = 65534;

// Gives up root for good: no other groups, then the ordinary group and user.
std::optional<std::string> giveUpRoot()
{
    if (::setgroups(0, nullptr) != 0 || ::setresgid(ordinaryGroup, ordinaryGroup, ordinaryGroup) != 0
        || ::setresuid(ordinaryUser, ordinaryUser, ordinaryUser) != 0 || ::geteuid() == 0)
        return std::string(std::strerror(errno));
    return std::nullopt;
}
} // namespace

std::optional<std::string> asOrdinaryUser(const QByteArray& owned, const std::function<std::string()>& body)
{
    if (::geteuid() != 0)
        return body();
    if (::chown(owned.constData(), ordinaryUser, ordinaryGroup) != 0)
        return std::nullopt;
    const std::optional<std::string> result = inForkedChild(giveUpRoot, body);
    if (::chown(owned.constData(), 0, 0) != 0) {
        // The folder stays the ordinary user's; its removal works either way.
    }
    return result;
}
