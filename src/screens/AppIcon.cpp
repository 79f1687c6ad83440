/*
 * Builds a fixed-size label from the themed icon, or from a design symbol when the theme has none.
 */
#include "AppIcon.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVText.h"

#include <QIcon>
#include <QLabel>

namespace AppIcon {

QLabel* make(int side)
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    QLabel* label = nullptr;
    if (!themed.isNull()) {
        label = new QLabel;
        label->setPixmap(themed.pixmap(side, side));
        KVAccessibility::hide(label);
    } else {
        // Drawn at four fifths of the side, so a 40 point label gets a symbol of size 32.
        label = KVText::symbol(QStringLiteral("app"), side * 0.8, KVColor::categoryApplications);
    }
    label->setFixedSize(side, side);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace AppIcon
