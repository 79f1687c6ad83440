/*
 * Walks a folder tree depth first without recursion, on a stack of open directory streams whose
 * top one is being listed. walk() opens the start folder and passes it to enter(); run() then
 * reads one entry at a time, shows it to the visitor and pushes a folder right after its visit, so
 * its contents come before its remaining siblings. Errors go to the handler, whose answer decides
 * whether the walk goes on.
 */
#include "DirectoryWalker.h"

#include "WalkRules.h"

#include <cerrno>
#include <dirent.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {
using WalkRules::FolderOpening;

struct OpenFolder {
    DIR* stream = nullptr;
    FilePath path;
    int depth = 0;
};

class Walk {
public:
    Walk(const DirectoryWalker::Options& options, const DirectoryWalker::Visitor& visit,
         const DirectoryWalker::ErrorHandler& onError)
        : walkOptions(options), visitor(visit), reportError(onError)
    {
    }

    // A walk that is stopped early returns with folders still on the stack; their streams are
    // closed here.
    ~Walk()
    {
        for (OpenFolder& folder : stack)
            ::closedir(folder.stream);
    }

    // Takes what opening a folder gave: an open folder goes on the stack, an
    // error is reported, the rest is passed over. Returns false when the walk
    // must end (stopped by the handler).
    bool enter(const FolderOpening& opening, FilePath path, int depth)
    {
        switch (opening.outcome) {
        case FolderOpening::Outcome::gone:
        case FolderOpening::Outcome::otherDevice:
            return true;
        case FolderOpening::Outcome::failed:
            return report(path, opening.error);
        case FolderOpening::Outcome::opened:
            break;
        }
        // On success the stream owns the descriptor and closedir() releases both. On failure the
        // descriptor is still open and has to be closed by hand, after errno is saved.
        DIR* stream = ::fdopendir(opening.descriptor);
        if (!stream) {
            const int error = errno;
            ::close(opening.descriptor);
            return report(path, error);
        }
        stack.push_back({stream, std::move(path), depth});
        return true;
    }

    bool report(const FilePath& path, int error)
    {
        // Without a handler an error never ends the walk.
        return !reportError || reportError(path, PlatformError::posix(error));
    }

    // `open` is the walker's openFolder() for the folder at a path.
    template <typename Open>
    bool run(const Open& open, dev_t device)
    {
        while (!stack.empty()) {
            OpenFolder& top = stack.back();
            // readdir() returns null both at the end and on an error; only an errno cleared
            // beforehand tells them apart.
            errno = 0;
            const dirent* raw = ::readdir(top.stream);
            if (!raw) {
                // The error and the path are copied first: closedir() may change errno, and
                // pop_back() destroys what `top` refers to.
                const int error = errno;
                const FilePath path = top.path;
                ::closedir(top.stream);
                stack.pop_back();
                if (error != 0 && !report(path, error))
                    return false;
                continue;
            }
            // `name` points into the stream's own buffer, valid until the next readdir() or
            // closedir() on it. It is used again for openChild(), before either happens.
            const char* name = raw->d_name;
            if (WalkRules::passesOver(name, walkOptions.skipsHiddenFiles))
                continue;

            const int folder = ::dirfd(top.stream);
            DirectoryEntry entry;
            entry.name = QByteArray(name);
            entry.path = top.path.appending(QByteArrayView(entry.name));
            // Some file systems list entries without a type, so the kind may have to be asked for
            // separately.
            const std::optional<DirectoryEntry::Kind> listed = WalkRules::kindOf(raw->d_type);
            entry.kind = listed ? *listed : WalkRules::kindByStatus(folder, name);
            // The start folder is entered at depth 0, which gives its own entries depth 1.
            entry.depth = top.depth + 1;
            entry.folderDescriptor = folder;

            const DirectoryWalker::Step step = visitor(entry);
            if (step == DirectoryWalker::Step::stop)
                return false;
            // A link to a folder is visited but not entered, since its kind is symbolicLink; this
            // also keeps links from leading the walk in circles.
            if (step == DirectoryWalker::Step::skipDescendants || entry.kind != DirectoryEntry::Kind::directory)
                continue;
            if (!WalkRules::entersFolderNamed(entry.name, walkOptions.skipsPackageDescendants))
                continue;
            const FolderOpening opening = WalkRules::openChild(
                folder, name, device, [&](int parent, const char* child) { return open(parent, child, entry.path); });
            // `top` may move when the stack grows.
            if (!enter(opening, std::move(entry.path), entry.depth))
                return false;
        }
        return true;
    }

private:
    DirectoryWalker::Options walkOptions;
    // Visitor and handler are held by reference, so they must outlive the Walk; walk() ensures
    // this by keeping it a local.
    const DirectoryWalker::Visitor& visitor;
    const DirectoryWalker::ErrorHandler& reportError;
    std::vector<OpenFolder> stack;
};
}

bool DirectoryWalker::walk(const FilePath& start, Options options, const Visitor& visit,
                           const ErrorHandler& onError) const
{
    if (start.isEmpty())
        return true;
    Walk walk(options, visit, onError);
    const FolderOpening opening = WalkRules::openStart(start.c_str(), [&](int parent, const char* name) {
        return openFolder(parent, name, start, options.followsStartLink);
    });
    if (!walk.enter(opening, start, 0))
        return false;
    // enter() also returns true for a start folder that is gone or whose error the handler let
    // pass. Nothing was pushed then, and the walk counts as completed.
    if (opening.outcome != FolderOpening::Outcome::opened)
        return true;
    // followsStartLink applies to the start alone; folders below it are opened with link following
    // off.
    return walk.run(
        [this](int parent, const char* name, const FilePath& path) { return openFolder(parent, name, path, false); },
        opening.device);
}

int DirectoryWalker::openFolder(int parent, const char* name, const FilePath&, bool followsLink) const
{
    return WalkRules::openFolder(parent, name, followsLink);
}

std::shared_ptr<const DirectoryWalker> DirectoryWalker::system()
{
    static const auto walker = std::make_shared<const DirectoryWalker>();
    return walker;
}
