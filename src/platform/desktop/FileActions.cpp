/*
 * Hands paths to the desktop as percent-encoded file URLs, through QDesktopServices or a D-Bus
 * call to the file manager. reveal() falls back to openFolders() both when the bus is not
 * connected and when the call comes back with an error.
 */
#include "FileActions.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QStringList>

namespace {

void openFolders(const QList<FilePath>& paths)
{
    // Keeps the order of first appearance: /a/x, /b/y, /a/z opens /a, then /b.
    QList<FilePath> folders;
    for (const FilePath& path : paths) {
        const FilePath folder = path.parent();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    for (const FilePath& folder : folders)
        QDesktopServices::openUrl(FileActions::fileUrl(folder));
}

} // namespace

namespace FileActions {

QUrl fileUrl(const FilePath& path)
{
    return QUrl::fromEncoded("file://" + path.native().toPercentEncoding("/"), QUrl::StrictMode);
}

void open(const FilePath& path)
{
    QDesktopServices::openUrl(fileUrl(path));
}

void reveal(const QList<FilePath>& paths)
{
    reveal(paths, QDBusConnection::sessionBus());
}

void reveal(const QList<FilePath>& paths, const QDBusConnection& bus)
{
    if (paths.isEmpty())
        return;
    if (!bus.isConnected()) {
        openFolders(paths);
        return;
    }
    QStringList uris;
    for (const FilePath& path : paths)
        uris.append(QString::fromLatin1(fileUrl(path).toEncoded()));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    // Asynchronous: a file manager that has to start first must not freeze the window.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    // The reply arrives after reveal() has returned, so the lambda holds its own copy of the
    // paths. The watcher is deleted later, not at once, because it is still emitting the signal.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [paths](QDBusPendingCallWatcher* done) {
        if (done->isError())
            openFolders(paths);
        done->deleteLater();
    });
}

void copyPath(const FilePath& path)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(path.toString());
}

void openTrash()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("trash:///")));
}

} // namespace FileActions
