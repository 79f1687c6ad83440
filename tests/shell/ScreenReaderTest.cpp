// The main window used while a screen reader listens: the keys that act on
// deliberate presses only (Shift+F10 and the Menu key, Space, Escape) still
// act when Qt's accessibility bridge hands every key to the reader first and
// posts it back to the application afterwards.
#include "DesignTestSupport.h"
#include "EventLoop.h"
#include "ScreenReaderKeyRoundTrip.h"
#include "TestEnvironment.h"

#include "design/DeliberateKeys.h"
#include "design/KVMotion.h"
#include "design/KVTheme.h"
#include "screens/common/RowListView.h"
#include "screens/largefiles/LargeFilesListModel.h"
#include "screens/largefiles/LargeFilesView.h"
#include "shell/AppRootView.h"
#include "shell/CrossScreenActions.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"

#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

namespace {

class ScreenReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KVTheme::install();
        KVMotion::setAnimationsEnabled(false);
        DeliberateKeys::install();
        DeliberateKeys::forgetHeldKeys();
        for (const char* name : {"trip.mkv", "dive.mkv", "talk.mkv"}) {
            const QByteArray path = env.home.makeFile(QByteArray("Videos/") + name, 1000);
            env.largeFilesService->files << LargeFile(FilePath(path), std::nullopt, 6'000'000'000, std::nullopt,
                                                      LargeFileKind::video);
        }
        env.build();
    }

    void TearDown() override
    {
        reader.reset();
        if (!window)
            return;
        env.environment->actions().finishPendingMoves();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void open(KVNavTab tab)
    {
        window = std::make_unique<MainWindow>(*env.environment, AppConfiguration(), commands, tab);
        window->move(0, 0);
        window->resize(1100, 760);
        window->show();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
        // The reader starts listening once the window is up: the bridge's
        // filter comes after every other, as in the application.
        reader = std::make_unique<ScreenReaderKeyRoundTrip>();
    }

    // A key pressed and released as the window system delivers it: to the
    // window, through the shortcuts, stamped and with its scan code (as X
    // gives them); then the reader's copies.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const bool shift = modifiers.testFlag(Qt::ShiftModifier);
        if (shift)
            deliver(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
        deliver(QEvent::KeyPress, key, modifiers);
        deliver(QEvent::KeyRelease, key, modifiers);
        if (shift)
            deliver(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    }

    void deliver(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
    {
        // X's key codes of the keys used here.
        static const QHash<int, quint32> scanCodes = {
            {Qt::Key_Shift, 50}, {Qt::Key_F10, 76}, {Qt::Key_Menu, 135}, {Qt::Key_Escape, 9}, {Qt::Key_Space, 65}};
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QWindowSystemInterface::handleExtendedKeyEvent(window->windowHandle(), timestamp += 40, type, key, modifiers,
                                                       scanCodes.value(key), 0, 0, text);
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    LargeFilesView* largeFiles() const { return qobject_cast<LargeFilesView*>(window->rootView()->currentScreen()); }

    TestEnvironment env;
    MenuCommands commands;
    std::unique_ptr<MainWindow> window;
    ulong timestamp = 100000;
    std::unique_ptr<ScreenReaderKeyRoundTrip> reader;
};

} // namespace

// Large Files with a reader listening: Shift+F10 and the Menu key open the
// focused row's menu and Escape closes it; Space ticks the focused row.
TEST_F(ScreenReaderTest, TheRowKeysActWhileAReaderListens)
{
    open(KVNavTab::largeFiles);
    LargeFilesView* view = largeFiles();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return view->listModel()->rowCount() == 3; }));
    RowListView* list = view->list();
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentIndex(view->listModel()->index(1, 0));
    ASSERT_EQ(QApplication::focusWidget(), list);
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        const int takenBefore = reader->keysTaken();
        press(key, modifiers);
        EXPECT_GT(reader->keysTaken(), takenBefore) << "the key went by way of the reader";
        QPointer<QMenu> menu = list->openMenu();
        ASSERT_NE(menu, nullptr) << QKeySequence(QKeyCombination(modifiers, key)).toString().toStdString();
        EXPECT_TRUE(menu->isVisible());
        press(Qt::Key_Escape);
        EXPECT_TRUE(!menu || !menu->isVisible()) << "Escape closes the menu";
    }

    ASSERT_EQ(QApplication::focusWidget(), list);
    press(Qt::Key_Space);
    EXPECT_EQ(env.environment->largeFiles().selection(), QSet<FilePath>{view->listModel()->fileAt(1).id_});
}
