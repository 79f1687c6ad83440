#pragma once

class QAbstractScrollArea;

// Quiet scroll bars for scrolling areas inside cards and panels: 8 points
// wide, no arrows, no track, a rounded handle in KVColor::borderStrong that
// brightens to KVColor::textTertiary under the pointer. They show only while
// there is something to scroll. Every scroll bar shares one style object
// (KVScrollIndicatorStyle).
namespace KVScrollIndicators {

void apply(QAbstractScrollArea* area);

} // namespace KVScrollIndicators
