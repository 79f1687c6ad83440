#pragma once

#include "platform/FilePath.h"

#include <QDBusConnection>
#include <QList>
#include <QUrl>

// The file actions that need the desktop session: open, reveal in the file
// manager, copy a path, show the Trash. Main thread only; none of them
// reports anything, and what the desktop cannot do simply does not happen.
// (The moves to the Trash and their failure texts are in engine/clean/FileActions.h.)
namespace FileActions {

// The file:// URL of a path, every byte but A-Z a-z 0-9 - . _ ~ / percent-
// encoded, so a name that is not UTF-8 reaches the file manager intact.
QUrl fileUrl(const FilePath& path);

// Opens the file or folder with its default application.
void open(const FilePath& path);

// Shows the items selected in the file manager (org.freedesktop.FileManager1
// ShowItems on the session bus). When no file manager answers, opens the
// folders that hold them instead, each once.
void reveal(const QList<FilePath>& paths);
void reveal(const QList<FilePath>& paths, const QDBusConnection& bus);

// Puts the path, as plain text, on the clipboard in place of what it held.
void copyPath(const FilePath& path);

// Shows the Trash (trash:///) in the file manager.
void openTrash();

} // namespace FileActions
