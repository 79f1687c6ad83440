#pragma once

#include "platform/FilePath.h"

#include <QList>

#include <functional>

// What rows and screens ask of the desktop: open a file or folder, show items
// in the file manager, copy a path, show the Trash. A plain value of
// functions, so a screen is given it like any other input and a widget test
// hands in functions that record the calls instead of starting the file
// manager.
//
// Usage: DesktopActions actions = DesktopActions::system();
//        actions.reveal({item.path});
// A member left empty does nothing when called through the call* helpers.
struct DesktopActions {
    std::function<void(const FilePath&)> open;
    std::function<void(const QList<FilePath>&)> reveal;
    std::function<void(const FilePath&)> copyPath;
    std::function<void()> openTrash;

    // The actions of the running desktop session (FileActions).
    static DesktopActions system();

    // Calls the member when it is set; an empty member does nothing.
    void callOpen(const FilePath& path) const;
    void callReveal(const QList<FilePath>& paths) const;
    void callCopyPath(const FilePath& path) const;
    void callOpenTrash() const;
};
