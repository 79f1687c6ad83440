/*
 * Binds the desktop requests to FileActions and guards each call, since calling an empty
 * std::function throws std::bad_function_call.
 */
#include "screens/common/DesktopActions.h"

#include "platform/desktop/FileActions.h"

DesktopActions DesktopActions::system()
{
    DesktopActions actions;
    actions.open = [](const FilePath& path) { FileActions::open(path); };
    actions.reveal = [](const QList<FilePath>& paths) { FileActions::reveal(paths); };
    actions.copyPath = [](const FilePath& path) { FileActions::copyPath(path); };
    actions.openTrash = [] { FileActions::openTrash(); };
    return actions;
}

void DesktopActions::callOpen(const FilePath& path) const
{
    if (open)
        open(path);
}

void DesktopActions::callReveal(const QList<FilePath>& paths) const
{
    // An empty list stops here, so a reveal function called through this helper can count on at
    // least one path.
    if (reveal && !paths.isEmpty())
        reveal(paths);
}

void DesktopActions::callCopyPath(const FilePath& path) const
{
    if (copyPath)
        copyPath(path);
}

void DesktopActions::callOpenTrash() const
{
    if (openTrash)
        openTrash();
}
