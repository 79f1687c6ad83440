/*
 * Checks how file paths become URLs and reach the desktop, by opening, copying or revealing them.
 * URLs meant for the desktop are caught inside the process by a handler registered per scheme, so
 * no real application starts. Revealing is tried against a dead connection, a private bus where
 * nobody owns the file manager's name, and the same bus once a fake owns it. Calls and replies on
 * the bus arrive through the event loop, so those checks wait while it runs.
 */
#include "platform/desktop/FileActions.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Receives what QDesktopServices::openUrl would hand to the desktop.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the slot name given as text, so renaming the slot compiles but
    // breaks delivery. Handlers are registered for the whole process, which is why the destructor
    // takes back each scheme registered here.
    explicit OpenedUrls(const QStringList& schemes) : watchedSchemes(schemes)
    {
        for (const QString& scheme : watchedSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~OpenedUrls() override
    {
        for (const QString& scheme : watchedSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList urls;

public slots:
    // The encoded form is plain ASCII, so reading it as Latin-1 loses nothing and escapes such as
    // %E9 stay visible to the checks.
    void open(const QUrl& url) { urls.append(QString::fromLatin1(url.toEncoded())); }

private:
    QStringList watchedSchemes;
};

// Stands in for a file manager on a private bus.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // One entry per call received, so its size counts the calls and each entry holds that call's
    // URIs.
    QList<QStringList> shown;

public slots:
    // The slot is exported as the D-Bus method, so its name and parameter types must match what a
    // caller of the interface sends: a list of strings and one string.
    void ShowItems(const QStringList& uris, const QString&) { shown.append(uris); }
};

// A dbus-daemon of our own, stopped when the value goes away.
class PrivateBus {
public:
    // Leaves the address empty when the daemon is not installed or does not answer in time. With
    // --nofork the daemon stays the direct child, so the destructor's kill reaches it. It prints
    // its address on standard output, and the trim removes the line end.
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        daemonProcess.start(
            daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        // Seconds on a loaded machine; without its address the test is skipped.
        if (daemonProcess.waitForStarted(60'000) && daemonProcess.waitForReadyRead(60'000))
            address_ = QString::fromLatin1(daemonProcess.readLine().trimmed());
    }
    ~PrivateBus()
    {
        daemonProcess.kill();
        daemonProcess.waitForFinished();
    }
    const QString& address() const { return address_; }

private:
    QProcess daemonProcess;
    QString address_;
};

// Runs the event loop until the condition holds or a minute has passed. The condition is checked
// once more at the end, so something that arrived in the last round still counts.
bool waitFor(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

} // namespace

TEST(DesktopFileActions, FileUrlsKeepEveryByteOfThePath)
{
    // The paths are raw bytes and need not be valid UTF-8: a lone 0xE9 becomes %E9, while the
    // two-byte form becomes %C3%A9. A literal percent sign must become %25, and # and ? are
    // escaped so that they do not start a fragment or a query.
    const struct {
        QByteArray path;
        QByteArray url;
    } cases[] = {
        {"/home/ada/My File.txt", "file:///home/ada/My%20File.txt"},
        {"/a/100%", "file:///a/100%25"},
        {"/a/caf\xe9/\xff", "file:///a/caf%E9/%FF"},
        {"/a/caf\xc3\xa9", "file:///a/caf%C3%A9"},
        {"/a/#?x=1", "file:///a/%23%3Fx%3D1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileActions::fileUrl(FilePath(c.path)).toEncoded().toStdString(), c.url.toStdString());
}

TEST(DesktopFileActions, OpensFilesAndTheTrash)
{
    OpenedUrls opened({QStringLiteral("file"), QStringLiteral("trash")});

    FileActions::open(FilePath("/home/ada/Movies/clip one.mov"));
    FileActions::openTrash();

    EXPECT_EQ(opened.urls, (QStringList{"file:///home/ada/Movies/clip%20one.mov", "trash:///"}));
}

TEST(DesktopFileActions, CopiesThePathAsPlainText)
{
    // Other text goes in first, so the check cannot pass on what an earlier run left in the
    // clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));

    FileActions::copyPath(FilePath("/home/ada/Downloads/setup 2.dmg"));

    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("/home/ada/Downloads/setup 2.dmg"));
}

TEST(DesktopFileActions, RevealOpensTheFoldersWithoutABus)
{
    OpenedUrls opened({QStringLiteral("file")});
    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("kuvro-no-bus"));
    ASSERT_FALSE(none.isConnected());

    // Three files in two folders open two URLs: /a is opened once although it holds two of the
    // files, and the folders keep the order in which they first appear.
    FileActions::reveal({FilePath("/a/one.txt"), FilePath("/b/two.txt"), FilePath("/a/three.txt")}, none);

    EXPECT_EQ(opened.urls, (QStringList{"file:///a", "file:///b"}));
    QDBusConnection::disconnectFromBus(QStringLiteral("kuvro-no-bus"));
}

TEST(DesktopFileActions, RevealAsksTheFileManagerOrFallsBack)
{
    PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "needs dbus-daemon";
    OpenedUrls opened({QStringLiteral("file")});
    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("kuvro-client"));
    ASSERT_TRUE(client.isConnected());

    // Nobody owns the file manager's name yet: the folder opens instead.
    FileActions::reveal({FilePath("/a/one.txt")}, client);
    EXPECT_TRUE(waitFor([&] { return !opened.urls.isEmpty(); }));
    EXPECT_EQ(opened.urls, QStringList{"file:///a"});

    // The service has its own connection, so the call passes through the daemon as it would
    // between two processes. The object is registered before the name, so whoever finds the name
    // also finds the object.
    QDBusConnection service = QDBusConnection::connectToBus(bus.address(), QStringLiteral("kuvro-service"));
    FakeFileManager fileManager;
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    FileActions::reveal({FilePath("/a/caf\xe9.txt"), FilePath("/b/two.txt")}, client);
    EXPECT_TRUE(waitFor([&] { return !fileManager.shown.isEmpty(); }));
    ASSERT_EQ(fileManager.shown.size(), 1);
    EXPECT_EQ(fileManager.shown.first(), (QStringList{"file:///a/caf%E9.txt", "file:///b/two.txt"}));
    // The list still holds just the folder from the first reveal: once the file manager takes the
    // call, no folder has been opened as well.
    EXPECT_EQ(opened.urls, QStringList{"file:///a"});

    QDBusConnection::disconnectFromBus(QStringLiteral("kuvro-service"));
    QDBusConnection::disconnectFromBus(QStringLiteral("kuvro-client"));
}

#include "FileActionsTest.moc"
