#pragma once

#include "platform/DirectoryWalker.h"

#include <QByteArray>
#include <map>

// A directory walker over the real file system whose folders named in
// `failures` cannot be opened, with the errno value given. (Tests run as
// root, so permissions cannot make a folder unreadable.)
class FaultyWalker : public DirectoryWalker {
public:
    std::map<QByteArray, int> failures;

protected:
    int openFolder(int parent, const char* name, const FilePath& path, bool followsLink) const override
    {
        const auto failure = failures.find(path.native());
        if (failure != failures.end())
            return -failure->second;
        return DirectoryWalker::openFolder(parent, name, path, followsLink);
    }
};
