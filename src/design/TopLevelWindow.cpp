#include "design/TopLevelWindow.h"

#include "platform/desktop/QtPlatform.h"
#include "platform/desktop/WindowPlacement.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace TopLevelWindow {

namespace {

QScreen* screenFor(const QWidget* launcher)
{
    if (launcher && launcher->isVisible())
        return launcher->screen();
    if (QScreen* underPointer = QGuiApplication::screenAt(QCursor::pos()))
        return underPointer;
    return QGuiApplication::primaryScreen();
}

// The frame the desktop gave another open window of the kind of `window`.
QMargins frameFor(const QWidget& window)
{
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible() || other->metaObject() != window.metaObject())
            continue;
        if (const QWindow* handle = other->windowHandle(); handle && !handle->frameMargins().isNull())
            return handle->frameMargins();
    }
    return WindowPlacement::assumedFrame;
}

} // namespace

void place(QWidget& window, QSize preferred, const QWidget* launcher, Overflow overflow)
{
    QScreen* screen = screenFor(launcher);
    if (!screen) {
        window.resize(preferred);
        return;
    }
    const QMargins frame = frameFor(window);
    const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
    const bool scrolls = overflow == Overflow::scroll;
    const WindowPlacement::Request request{preferred, minimum, frame, scrolls};
    const QRect content = WindowPlacement::contentGeometry(request, WindowPlacement::usableArea(*screen));
    if (scrolls)
        window.setMinimumSize(minimum.boundedTo(content.size()));
    window.setScreen(screen);
    window.resize(content.size());
    // A top-level widget's position is its frame's.
    window.move(content.topLeft() - QPoint(frame.left(), frame.top()));
}

void refuseMaximize(QWidget& window)
{
    refuseMaximize(window, restackingOf(QGuiApplication::platformName()));
}

void refuseMaximize(QWidget& window, Restacking restacking)
{
    window.winId();
    QWindow* handle = window.windowHandle();
    QObject::connect(handle, &QWindow::windowStateChanged, &window,
                     [&window, handle, restacking](Qt::WindowState state) {
                         if (state != Qt::WindowMaximized)
                             return;
                         QMetaObject::invokeMethod(
                             &window,
                             [&window, handle, restacking] {
                                 handle->setWindowStates(handle->windowStates() & ~Qt::WindowMaximized);
                                 // A compositor that maximised the window all the same holds
                                 // it to the maximised size, which a window of fixed size
                                 // cannot take: its next frame would be refused and the
                                 // connection closed. Mapped again, it starts afresh.
                                 if (restacking == Restacking::mapAgain && window.isVisible()) {
                                     window.hide();
                                     window.show();
                                 }
                             },
                             Qt::QueuedConnection);
                     });
}

Restacking restackingOf(const QString& platformName)
{
    return QtPlatform::isWayland(platformName) ? Restacking::mapAgain : Restacking::raise;
}

void bringForward(QWidget& window, const QWidget* asker)
{
    bringForward(window, asker, restackingOf(QGuiApplication::platformName()));
}

void bringForward(QWidget& window, const QWidget* asker, Restacking restacking)
{
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    const bool mapAgain = restacking == Restacking::mapAgain;
    if (mapAgain && window.isVisible() && !window.isActiveWindow())
        window.hide();
    if (!window.isVisible()) {
        QWindow* parent = nullptr;
        if (mapAgain && asker && asker->window() != &window)
            parent = asker->window()->windowHandle();
        window.winId();
        window.windowHandle()->setTransientParent(parent);
        window.show();
        // The compositor was told the parent as the window was mapped. Qt
        // keeps no parent: a window with one would not count as open when the
        // last main window closes, and the application would quit.
        window.windowHandle()->setTransientParent(nullptr);
    }
    window.raise();
    window.activateWindow();
}

} // namespace TopLevelWindow
