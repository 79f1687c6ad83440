// Top-level windows open inside the screen and come forward when asked, on
// the offscreen platform's one screen (800x800, a frame of 2 all round).
#include "EventLoop.h"

#include "design/TopLevelWindow.h"
#include "platform/desktop/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A window asking for more than the screen holds opens within it, at the
// screen's size less the frame it assumes; one asking for less gets what it
// asks; its minimum holds either way.
TEST(TopLevelWindow, OpensWithinTheScreenAtItsPreferredSizeOrWhatFits)
{
    const QMargins assumed = WindowPlacement::assumedFrame;
    const QSize room = screenArea().size().shrunkBy(assumed);
    struct Case {
        QSize minimum;
        QSize preferred;
        QSize opened;
    };
    for (const Case c :
         {Case{QSize(300, 200), QSize(1100, 900), room}, Case{QSize(300, 200), QSize(556, 472), QSize(556, 472)},
          Case{QSize(900, 200), QSize(556, 472), QSize(900, 472)}}) {
        QWidget window;
        window.setMinimumSize(c.minimum);
        TopLevelWindow::place(window, c.preferred, nullptr);
        EXPECT_EQ(window.size(), c.opened) << c.preferred.width() << "x" << c.preferred.height();
        window.show();
        ASSERT_TRUE(EventLoop::spinUntil([&] { return window.isVisible(); }));
        if (c.minimum.width() <= room.width()) {
            EXPECT_TRUE(screenArea().contains(window.frameGeometry())) << c.preferred.width();
        } else {
            EXPECT_EQ(window.frameGeometry().left(), screenArea().left());
        }
    }
}

// A window asked for from another takes that window's frame, which the
// desktop has told, in place of the assumed one.
TEST(TopLevelWindow, TakesTheFrameOfTheWindowItWasAskedFrom)
{
    QWidget launcher;
    launcher.resize(400, 300);
    launcher.show();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return launcher.windowHandle() && launcher.windowHandle()->isExposed(); }));
    const QMargins frame = launcher.windowHandle()->frameMargins();
    ASSERT_FALSE(frame.isNull());
    ASSERT_NE(frame, WindowPlacement::assumedFrame);

    QWidget window;
    TopLevelWindow::place(window, QSize(2000, 2000), &launcher);
    EXPECT_EQ(window.size(), screenArea().size().shrunkBy(frame));
    window.show();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return window.isVisible(); }));
    EXPECT_EQ(window.frameGeometry(), screenArea());
}

// Records the transient parent the window had each time it was mapped.
class MapRecorder : public QWidget {
public:
    MapRecorder() : QWidget(nullptr, Qt::Dialog) {}
    QList<const QWindow*> parentsWhenMapped;

protected:
    void showEvent(QShowEvent* event) override
    {
        if (!event->spontaneous())
            parentsWhenMapped.append(windowHandle()->transientParent());
        QWidget::showEvent(event);
    }
};

void activate(QWidget& widget)
{
    widget.activateWindow();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return widget.isActiveWindow(); }));
}

// Either way a hidden or minimised window is shown and restored, and keeps
// no transient parent: a window with one would not count as open when the
// last main window closes, and the application would quit.
TEST(TopLevelWindow, BringsAHiddenOrMinimisedWindowBackWithoutKeepingAParent)
{
    for (const auto restacking : {TopLevelWindow::Restacking::raise, TopLevelWindow::Restacking::mapAgain}) {
        QWidget asker;
        asker.show();
        MapRecorder window;
        for (int round = 0; round < 3; ++round) {
            if (round == 1)
                window.hide();
            if (round == 2)
                window.showMinimized();
            TopLevelWindow::bringForward(window, &asker, restacking);
            EXPECT_TRUE(window.isVisible()) << round;
            EXPECT_FALSE(window.isMinimized()) << round;
            ASSERT_NE(window.windowHandle(), nullptr);
            EXPECT_EQ(window.windowHandle()->transientParent(), nullptr) << round;
        }
    }
}

// Where a window cannot be raised, one that is open behind the asker is
// mapped again with the asker as its parent; an active one is left as it
// is. Where it can be raised, it is never mapped again.
TEST(TopLevelWindow, MapsAnOpenWindowAgainAboveTheAskerOnlyWhereItCannotBeRaised)
{
    QWidget asker;
    asker.show();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return asker.windowHandle()->isExposed(); }));
    const QWindow* askerWindow = asker.windowHandle();
    {
        MapRecorder window;
        TopLevelWindow::bringForward(window, &asker, TopLevelWindow::Restacking::mapAgain);
        activate(window);
        TopLevelWindow::bringForward(window, &asker, TopLevelWindow::Restacking::mapAgain);
        EXPECT_EQ(window.parentsWhenMapped, (QList<const QWindow*>{askerWindow}));
        activate(asker);
        TopLevelWindow::bringForward(window, &asker, TopLevelWindow::Restacking::mapAgain);
        EXPECT_EQ(window.parentsWhenMapped, (QList<const QWindow*>{askerWindow, askerWindow}));
        EXPECT_TRUE(window.isVisible());
    }
    {
        MapRecorder window;
        TopLevelWindow::bringForward(window, &asker, TopLevelWindow::Restacking::raise);
        activate(asker);
        TopLevelWindow::bringForward(window, &asker, TopLevelWindow::Restacking::raise);
        EXPECT_EQ(window.parentsWhenMapped, (QList<const QWindow*>{nullptr}));
    }
}

// A window of fixed size asked to maximise returns to its normal state; where
// the compositor would hold it to the maximised size it is mapped again, in
// its normal state, and only there.
TEST(TopLevelWindow, AFixedSizeWindowReturnsFromMaximisedAndIsMappedAgainOnlyWhereItMustBe)
{
    for (const auto restacking : {TopLevelWindow::Restacking::raise, TopLevelWindow::Restacking::mapAgain}) {
        MapRecorder window;
        window.setFixedSize(300, 200);
        TopLevelWindow::refuseMaximize(window, restacking);
        window.show();
        window.windowHandle()->setWindowStates(Qt::WindowMaximized);
        ASSERT_TRUE(
            EventLoop::spinUntil([&] { return !(window.windowHandle()->windowStates() & Qt::WindowMaximized); }));
        QApplication::processEvents();
        EXPECT_FALSE(window.isMaximized());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.size(), QSize(300, 200));
        if (restacking == TopLevelWindow::Restacking::mapAgain) {
            EXPECT_GE(window.parentsWhenMapped.size(), 2);
        } else {
            EXPECT_EQ(window.parentsWhenMapped.size(), 1);
        }
    }
}

} // namespace
