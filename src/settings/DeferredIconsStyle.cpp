#include "settings/DeferredIconsStyle.h"

#include "design/DeferredIconEngine.h"

#include <QPointer>
#include <QStyleFactory>

DeferredIconsStyle::DeferredIconsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QIcon DeferredIconsStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // Fusion's overflow icons depend on neither the option nor the widget
    // (which may be gone when the icon is drawn).
    return QIcon(new DeferredIconEngine(
        [style = QPointer<QStyle>(baseStyle()), icon] { return style ? style->standardIcon(icon) : QIcon(); }));
}
