#pragma once

#include "platform/FilePath.h"
#include "platform/StandardFolders.h"

#include <QList>
#include <optional>

// The protected folders of one home folder, each in canonical form, read
// from the disk once: a scan or a clean run builds one and checks every
// candidate against it, so the user-directories file is read and the
// folders' links are resolved once per run, not once per file.
class ProtectedFolders {
public:
    // One protected folder, and the standard folder it stands for (the
    // literal ~/Pictures and the user's own pictures folder are both
    // `pictures`); none for the Library, key and configuration folders.
    struct Folder {
        FilePath path;
        std::optional<StandardFolders::Kind> kind;

        friend bool operator==(const Folder&, const Folder&) = default;
    };

    // No folder: nothing is held.
    ProtectedFolders() = default;
    // The folders of ProtectedPaths::userProtectedPaths for `homeDirectory`,
    // canonical as they are now.
    explicit ProtectedFolders(const FilePath& homeDirectory);

    const QList<Folder>& folders() const { return folders_; }

    // Whether `canonicalPath` lies in (or is) a protected folder. The folders
    // of kind `opened` do not count, but a folder of another kind at the
    // same place or inside them still does: opening the pictures folder
    // never opens a documents folder that the user put there.
    bool holds(const FilePath& canonicalPath, std::optional<StandardFolders::Kind> opened = std::nullopt) const;

private:
    QList<Folder> folders_;
};
