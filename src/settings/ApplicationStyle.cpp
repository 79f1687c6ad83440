#include "settings/ApplicationStyle.h"

#include "design/KVTheme.h"
#include "settings/DeferredIconsStyle.h"

#include <QApplication>

namespace ApplicationStyle {

bool install()
{
    if (qApp && !qobject_cast<DeferredIconsStyle*>(QApplication::style()))
        QApplication::setStyle(new DeferredIconsStyle);
    // After the style: changing the style resets the palette to the style's own.
    return KVTheme::install();
}

} // namespace ApplicationStyle
