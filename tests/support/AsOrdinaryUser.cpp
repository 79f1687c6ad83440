#include "AsOrdinaryUser.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr uid_t ordinaryUser = 65534;
constexpr gid_t ordinaryGroup = 65534;
// The exit status of a child that could not give up root.
constexpr int notAllowed = 77;
} // namespace

std::optional<std::string> asOrdinaryUser(const QByteArray& owned, const std::function<std::string()>& body)
{
    if (::geteuid() != 0)
        return body();
    if (::chown(owned.constData(), ordinaryUser, ordinaryGroup) != 0)
        return std::nullopt;
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return std::string("no pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0)
        return std::string("no fork: ") + std::strerror(errno);
    if (child == 0) {
        ::close(report[0]);
        std::string result;
        int status = 0;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(ordinaryGroup, ordinaryGroup, ordinaryGroup) != 0
            || ::setresuid(ordinaryUser, ordinaryUser, ordinaryUser) != 0 || ::geteuid() == 0) {
            result = std::strerror(errno);
            status = notAllowed;
        } else {
            result = body();
        }
        [[maybe_unused]] const ssize_t written = ::write(report[1], result.data(), result.size());
        ::_exit(status);
    }
    ::close(report[1]);
    std::string result;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(report[0], buffer, sizeof buffer);
        if (n > 0)
            result.append(buffer, size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(report[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (::chown(owned.constData(), 0, 0) != 0) {
        // The folder stays the ordinary user's; its removal works either way.
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == notAllowed)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended abnormally: " + result;
    return result;
}
