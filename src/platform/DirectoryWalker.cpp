#include "DirectoryWalker.h"

#include "FileFacts.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {
struct OpenFolder {
    DIR* stream = nullptr;
    FilePath path;
    int depth = 0;
};

// The device of the entry `name` inside `folder`, without triggering an
// automount or waiting on a network server for fresh attributes.
std::optional<dev_t> deviceOf(int folder, const char* name)
{
    struct statx sx {};
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, STATX_TYPE, &sx) != 0)
        return std::nullopt;
    return makedev(sx.stx_dev_major, sx.stx_dev_minor);
}

DirectoryEntry::Kind kindOf(unsigned char type)
{
    switch (type) {
    case DT_REG: return DirectoryEntry::Kind::regularFile;
    case DT_DIR: return DirectoryEntry::Kind::directory;
    case DT_LNK: return DirectoryEntry::Kind::symbolicLink;
    default: return DirectoryEntry::Kind::other;
    }
}

// For file systems whose listings carry no type.
DirectoryEntry::Kind kindByStatus(int folder, const char* name)
{
    struct stat st {};
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0)
        return DirectoryEntry::Kind::other;
    if (S_ISREG(st.st_mode))
        return DirectoryEntry::Kind::regularFile;
    if (S_ISDIR(st.st_mode))
        return DirectoryEntry::Kind::directory;
    if (S_ISLNK(st.st_mode))
        return DirectoryEntry::Kind::symbolicLink;
    return DirectoryEntry::Kind::other;
}

// A folder that vanished or turned into something else (a link, a file)
// since it was listed is passed over quietly: it is not unreadable.
bool isGoneOrReplaced(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

class Walk {
public:
    Walk(const DirectoryWalker::Options& options, const DirectoryWalker::Visitor& visit,
         const DirectoryWalker::ErrorHandler& onError)
        : walkOptions(options), visitor(visit), reportError(onError) {}

    ~Walk()
    {
        for (OpenFolder& folder : stack)
            ::closedir(folder.stream);
    }

    // Returns false when the walk must end (stopped by the handler).
    bool enter(int descriptor, FilePath path, int depth)
    {
        struct stat st {};
        if (::fstat(descriptor, &st) != 0 || !S_ISDIR(st.st_mode)) {
            ::close(descriptor);
            return true;
        }
        if (stack.empty())
            rootDevice = st.st_dev;
        else if (st.st_dev != rootDevice) {
            ::close(descriptor);
            return true;
        }
        DIR* stream = ::fdopendir(descriptor);
        if (!stream) {
            const int error = errno;
            ::close(descriptor);
            return report(path, error);
        }
        stack.push_back({stream, std::move(path), depth});
        return true;
    }

    bool report(const FilePath& path, int error)
    {
        return !reportError || reportError(path, PlatformError::posix(error));
    }

    template <typename Open>
    bool run(const Open& openFolder)
    {
        while (!stack.empty()) {
            OpenFolder& top = stack.back();
            errno = 0;
            const dirent* raw = ::readdir(top.stream);
            if (!raw) {
                const int error = errno;
                const FilePath path = top.path;
                ::closedir(top.stream);
                stack.pop_back();
                if (error != 0 && !report(path, error))
                    return false;
                continue;
            }
            const char* name = raw->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            if (walkOptions.skipsHiddenFiles && name[0] == '.')
                continue;

            const int folder = ::dirfd(top.stream);
            DirectoryEntry entry;
            entry.name = QByteArray(name);
            entry.path = top.path.appending(QByteArrayView(entry.name));
            entry.kind = raw->d_type == DT_UNKNOWN ? kindByStatus(folder, name) : kindOf(raw->d_type);
            entry.depth = top.depth + 1;
            entry.folderDescriptor = folder;

            const DirectoryWalker::Step step = visitor(entry);
            if (step == DirectoryWalker::Step::stop)
                return false;
            if (step == DirectoryWalker::Step::skipDescendants || entry.kind != DirectoryEntry::Kind::directory)
                continue;
            if (walkOptions.skipsPackageDescendants && FileFacts::isPackageDirectoryName(entry.name))
                continue;
            if (const std::optional<dev_t> device = deviceOf(folder, name); device && *device != rootDevice)
                continue;
            const int child = openFolder(folder, name, entry.path);
            if (child < 0) {
                if (!isGoneOrReplaced(-child) && !report(entry.path, -child))
                    return false;
                continue;
            }
            // `top` may move when the stack grows.
            if (!enter(child, std::move(entry.path), entry.depth))
                return false;
        }
        return true;
    }

private:
    DirectoryWalker::Options walkOptions;
    const DirectoryWalker::Visitor& visitor;
    const DirectoryWalker::ErrorHandler& reportError;
    std::vector<OpenFolder> stack;
    dev_t rootDevice = 0;
};
}

bool DirectoryWalker::walk(const FilePath& start, Options options, const Visitor& visit,
                           const ErrorHandler& onError) const
{
    if (start.isEmpty())
        return true;
    Walk walk(options, visit, onError);
    const int descriptor = openFolder(AT_FDCWD, start.c_str(), start, options.followsStartLink);
    if (descriptor < 0) {
        const int error = -descriptor;
        return isGoneOrReplaced(error) || walk.report(start, error);
    }
    if (!walk.enter(descriptor, start, 0))
        return false;
    return walk.run([this](int parent, const char* name, const FilePath& path) {
        return openFolder(parent, name, path, false);
    });
}

int DirectoryWalker::openFolder(int parent, const char* name, const FilePath&, bool followsLink) const
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followsLink ? 0 : O_NOFOLLOW);
    const int descriptor = ::openat(parent, name, flags);
    return descriptor >= 0 ? descriptor : -errno;
}

std::shared_ptr<const DirectoryWalker> DirectoryWalker::system()
{
    static const auto walker = std::make_shared<const DirectoryWalker>();
    return walker;
}
