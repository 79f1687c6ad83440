#include "settings/ApplicationStyle.h"

#include "design/KVTheme.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace ApplicationStyle {

bool install()
{
    if (qApp && QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
            QApplication::setStyle(fusion);
    }
    // After the style: changing the style resets the palette to the style's own.
    return KVTheme::install();
}

} // namespace ApplicationStyle
