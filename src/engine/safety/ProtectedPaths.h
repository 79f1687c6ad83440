#pragma once

#include "engine/safety/ProtectedFolders.h"
#include "platform/FilePath.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

// The fixed lists of what a cleanup must never touch.
namespace ProtectedPaths {

// System folders: a path equal to one of them or below it is never touched.
const QList<FilePath>& systemRoots();

// Lower-case extensions (without the dot) of keys, credentials, databases,
// media libraries and source code.
const QSet<QString>& blockedExtensions();

// Exact, case-sensitive file names: shell and tool configuration, secrets,
// version-control folders, and the usual SSH private key files, which carry
// no extension.
const QSet<QByteArray>& blockedExactNames();

// The personal and system-managed folders of `homeDirectory` (Documents,
// Pictures, Music, the protected Library folders, .ssh, .gnupg, .aws,
// .config), then the user's own documents, pictures and music folders where
// the user-directories file names others strictly inside home (~/Dokumente,
// ~/Bilder, ~/Musik); computed afresh on every call. Each comes with the
// standard folder it stands for: a user's own folder that is also a literal
// one (pictures kept in ~/Documents) is listed under both kinds.
QList<ProtectedFolders::Folder> userProtectedPaths(const FilePath& homeDirectory);

}
