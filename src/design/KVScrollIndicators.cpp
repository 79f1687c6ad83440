/*
 * Styles both scroll bars the area has now; one installed later with setVerticalScrollBar needs
 * another call.
 */
#include "design/KVScrollIndicators.h"

#include "design/KVScrollIndicatorStyle.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace KVScrollIndicators {

void apply(QAbstractScrollArea* area)
{
    KVScrollIndicatorStyle::apply(area->verticalScrollBar());
    KVScrollIndicatorStyle::apply(area->horizontalScrollBar());
}

} // namespace KVScrollIndicators
