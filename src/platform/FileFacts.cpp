/*
 * Classifies file names by their text alone, without touching the file system.
 */
#include "FileFacts.h"

#include <QSet>
#include <QString>

bool FileFacts::isHiddenName(QByteArrayView name)
{
    return name.startsWith('.');
}

bool FileFacts::isPackageDirectoryName(QByteArrayView name)
{
    static const QSet<QString> extensions = {
        QStringLiteral("app"),           QStringLiteral("bundle"),        QStringLiteral("framework"),
        QStringLiteral("plugin"),        QStringLiteral("kext"),          QStringLiteral("appex"),
        QStringLiteral("xpc"),           QStringLiteral("photoslibrary"), QStringLiteral("musiclibrary"),
        QStringLiteral("imovielibrary"), QStringLiteral("rtfd"),          QStringLiteral("pkg"),
        QStringLiteral("xcodeproj"),     QStringLiteral("xcworkspace"),   QStringLiteral("playground"),
    };
    // The dot must have text on both sides: "My.App" gives "app" and matches, while ".app" (dot at
    // 0) and "app." (dot at the last place) do not.
    const qsizetype dot = name.lastIndexOf('.');
    if (dot <= 0 || dot == name.size() - 1)
        return false;
    // The set holds lower-case text, so the extension is lowered before the lookup.
    return extensions.contains(QString::fromUtf8(name.sliced(dot + 1)).toLower());
}
