#pragma once

class QWidget;

// How opaque a part of a screen is drawn while a motion fades it in or out.
// Below 1 the widget, with everything in it, is drawn through an opacity
// effect; at 1 the effect goes, so that at rest the widget draws itself
// directly, as before the motion (renderings of the screen included).
namespace WidgetOpacity {

// `opacity` is clamped to 0...1.
void set(QWidget* widget, double opacity);
// 1 while no motion fades the widget.
double of(const QWidget* widget);

} // namespace WidgetOpacity
