#pragma once

#include "platform/FilePath.h"

#include <QIcon>
#include <QString>

// The icon of a file, folder or application in a list row.
//
// A file's icon is the icon theme's icon for its MIME type, found from the
// name alone (QMimeDatabase by extension: no file is opened or stat'ed), then
// the type's generic icon; a folder's is the theme's "folder", an
// application's the theme's "application-x-executable". Where the theme has
// none (no icon theme installed: tests, minimal desktops) the design symbol
// stands in: "doc", "folder" or "app", drawn in KVColor::textSecondary at any
// size.
//
// Icons are kept per MIME type (per kind for folders and applications), so a
// list of a thousand videos looks the theme up once. Main thread only.
//
// Usage: label->setPixmap(FileIcons::icon(file.url, FileIcons::Kind::file).pixmap(22, 22));
namespace FileIcons {

enum class Kind { file, folder, app };

QIcon icon(const FilePath& path, Kind kind);

// The MIME type a file's icon is chosen by (from its name).
QString mimeTypeName(const FilePath& path);

// The design symbol drawn for `kind` when the theme has no icon.
QIcon symbolIcon(Kind kind);
// Whether `icon` is one of the design symbols (no theme icon was found).
bool isSymbol(const QIcon& icon);

// Forgets the icons found so far (after the icon theme changed).
void clearCache();

} // namespace FileIcons
