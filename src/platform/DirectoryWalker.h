#pragma once

#include "DirectoryEntry.h"
#include "FilePath.h"
#include "PlatformError.h"

#include <functional>
#include <memory>

// A depth-first walk of a folder tree that visits each entry before what is
// below it, one folder at a time on the calling thread. It keeps the walk
// rules (WalkRules): every folder is opened relative to its parent's
// descriptor and never through a symbolic link, so a folder swapped for a
// link while the walk runs cannot lead it elsewhere; the walk stays on the
// file system of its start folder (a mount inside the tree is visited but
// neither entered nor triggered); a folder gone since it was listed is
// passed over quietly.
class DirectoryWalker {
public:
    struct Options {
        bool skipsHiddenFiles = false;        // entries whose name starts with "."
        bool skipsPackageDescendants = false; // the contents of package directories
        bool followsStartLink = true;         // a symbolic link at the start is followed
    };

    // What the visitor wants next.
    enum class Step { proceed, skipDescendants, stop };

    using Visitor = std::function<Step(const DirectoryEntry&)>;
    // Called with each folder that cannot be read, the start folder included;
    // returning false ends the walk.
    using ErrorHandler = std::function<bool(const FilePath&, const PlatformError&)>;

    virtual ~DirectoryWalker() = default;

    // Walks the tree below `start`. The visitor may throw: the folders the
    // walk holds open are closed as the exception passes.
    // A start folder that does not exist, or is not a folder, yields nothing
    // and no error. Returns false when the visitor or the handler stopped it.
    bool walk(const FilePath& start, Options options, const Visitor& visit, const ErrorHandler& onError) const;

    // The walker over the real file system, shared by everything that does
    // not inject its own.
    static std::shared_ptr<const DirectoryWalker> system();

protected:
    // The last step of opening a folder (WalkRules::Opener): opens the
    // folder `name` inside the open folder `parent` for reading and returns
    // its descriptor, or minus the errno value; a symbolic link is followed
    // only when `followsLink`. For the start folder `parent` is AT_FDCWD and
    // `name` the whole path. Tests override it to make folders unreadable.
    virtual int openFolder(int parent, const char* name, const FilePath& path, bool followsLink) const;
};
