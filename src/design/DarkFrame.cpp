/*
 * Writes the window properties that ask an X11 desktop for dark title bars. One event filter on
 * the application sees each widget's change of native window id and hands top-level widgets to
 * mark(), which sets the properties.
 */
#include "design/DarkFrame.h"

#include "platform/desktop/X11Properties.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

namespace {

QPointer<DarkFrame>& installed()
{
    // The application owns the filter and deletes it; the QPointer then turns null, so install()
    // can run again for a new application.
    static QPointer<DarkFrame> filter;
    return filter;
}

} // namespace

void DarkFrame::install()
{
    if (installed() || !qApp || !X11Properties::isAvailable())
        return;
    installed() = new DarkFrame(qApp);
    qApp->installEventFilter(installed());
}

QByteArray DarkFrame::darkColorScheme()
{
    // Looked up once: the installed schemes do not change while Kuvro runs.
    static const QByteArray scheme = QFile::encodeName(
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("color-schemes/BreezeDark.colors")));
    return scheme;
}

void DarkFrame::mark(QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    if (!handle || !X11Properties::isAvailable())
        return;
    X11Properties::setText(*handle, gtkVariantProperty, QByteArrayLiteral("dark"));
    if (const QByteArray scheme = darkColorScheme(); !scheme.isEmpty())
        X11Properties::setText(*handle, kdeColorSchemeProperty, scheme);
}

bool DarkFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Qt also sends this when it recreates a native window, so the replacement, which starts
    // without the properties, is marked too.
    if (event->type() == QEvent::WinIdChange && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow())
            mark(*widget);
    }
    return QObject::eventFilter(watched, event);
}
