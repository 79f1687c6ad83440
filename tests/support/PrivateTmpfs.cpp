#include "PrivateTmpfs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The exit status of a child that could not make its mount.
constexpr int notAllowed = 77;
} // namespace

std::optional<std::string> inPrivateTmpfs(const QByteArray& mountPoint, int bytes,
                                          const std::function<std::string()>& body)
{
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
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, options.constData()) != 0) {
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
    if (WIFEXITED(status) && WEXITSTATUS(status) == notAllowed)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended abnormally: " + result;
    return result;
}
