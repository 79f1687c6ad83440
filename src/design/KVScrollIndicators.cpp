#include "design/KVScrollIndicators.h"

#include "design/KVColor.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace KVScrollIndicators {

namespace {

QString styleSheet()
{
    const QString handle = KVColor::borderStrong.name(QColor::HexArgb);
    const QString hovered = KVColor::textTertiary.name(QColor::HexArgb);
    return QStringLiteral(
               "QScrollBar { background: transparent; border: none; margin: 0; }"
               "QScrollBar:vertical { width: 8px; }"
               "QScrollBar:horizontal { height: 8px; }"
               "QScrollBar::handle { background: %1; border-radius: 3px; margin: 1px; }"
               "QScrollBar::handle:vertical { min-height: 24px; }"
               "QScrollBar::handle:horizontal { min-width: 24px; }"
               "QScrollBar::handle:hover { background: %2; }"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(handle, hovered);
}

} // namespace

void apply(QAbstractScrollArea* area)
{
    static const QString sheet = styleSheet();
    area->verticalScrollBar()->setStyleSheet(sheet);
    area->horizontalScrollBar()->setStyleSheet(sheet);
}

} // namespace KVScrollIndicators
