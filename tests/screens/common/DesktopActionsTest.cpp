/*
 * Follows a set of desktop actions to where they end up: the system set to the URL handlers and
 * clipboard of the running application, an injected set to a recorder that logs each call. The
 * system test invokes the actions directly, while the other tests go through the call wrappers,
 * which skip an unset action and a reveal without paths. The handlers and the clipboard are shared
 * by the whole process, and UrlSink holds its handlers only for as long as it lives.
 */
#include "screens/common/DesktopActions.h"

#include "DesktopActionsRecorder.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Receives what QDesktopServices::openUrl would hand to the desktop.
class UrlSink : public QObject {
    Q_OBJECT
public:
    UrlSink()
    {
        // Qt finds the handler by its name at run time, so open has to stay a slot that takes one
        // QUrl.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("trash"), this, "open");
    }
    ~UrlSink() override
    {
        // Both schemes are given back here, so later tests do not reach a sink that is gone.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("trash"));
    }
    QStringList urls;

public slots:
    void open(const QUrl& url) { urls << QString::fromLatin1(url.toEncoded()); }
};

} // namespace

TEST(DesktopActions, TheSystemActionsReachTheDesktop)
{
    UrlSink sink;
    const DesktopActions actions = DesktopActions::system();
    actions.open(FilePath("/home/ada/Movies/clip one.mov"));
    actions.openTrash();
    EXPECT_EQ(sink.urls, (QStringList{"file:///home/ada/Movies/clip%20one.mov", "trash:///"}));

    // A different text goes in first, so a path left from earlier cannot pass the check.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    actions.copyPath(FilePath("/home/ada/Downloads/setup 2.deb"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("/home/ada/Downloads/setup 2.deb"));
}

TEST(DesktopActions, InjectedActionsAreCalledWithThePathsGiven)
{
    DesktopActionsRecorder desktop;
    const DesktopActions actions = desktop.actions();
    const FilePath file("/home/ada/Downloads/setup.deb");
    const FilePath folder("/home/ada/Projects");
    actions.callOpen(file);
    actions.callReveal({file, folder});
    actions.callCopyPath(folder);
    actions.callOpenTrash();
    EXPECT_EQ(desktop.opened, QList<FilePath>{file});
    EXPECT_EQ(desktop.revealed, (QList<QList<FilePath>>{{file, folder}}));
    EXPECT_EQ(desktop.copied, QList<FilePath>{folder});
    EXPECT_EQ(desktop.trashOpened, 1);
}

TEST(DesktopActions, AnEmptyActionOrNothingToRevealDoesNothing)
{
    DesktopActionsRecorder desktop;
    DesktopActions actions = desktop.actions();
    actions.callReveal({});
    // Had the action been called, this would hold one entry, an empty list.
    EXPECT_TRUE(desktop.revealed.isEmpty());

    const DesktopActions none;
    none.callOpen(FilePath("/tmp/x"));
    none.callReveal({FilePath("/tmp/x")});
    none.callCopyPath(FilePath("/tmp/x"));
    none.callOpenTrash();
    SUCCEED() << "an empty action is not called";
}

#include "DesktopActionsTest.moc"
