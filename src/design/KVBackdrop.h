#pragma once

#include <QColor>

#include <functional>
#include <optional>

class QPainter;
class QRect;
class QWidget;

// The flat colour a figure stands on (the inside of a panel), for a figure
// that changes often (a rolling value, a moving chart) to paint under
// itself. A widget with a backdrop is opaque: a frame of it repaints the
// figure alone, not every widget beneath it as well. The colour is asked
// for at every paint, so it follows a surface that changes (a panel's hover).
// Without a colour (the default) a widget stays transparent.
//
// Usage:
//   backdrop = KVBackdrop([panel] { return panel->surfaceColor(); });
//   backdrop.applyTo(this);            // when it is set
//   backdrop.fill(painter, event->rect()); // first thing in paintEvent
class KVBackdrop {
public:
    KVBackdrop() = default;
    explicit KVBackdrop(std::function<QColor()> colour);

    bool isSet() const { return bool(colour); }
    // The colour now; none without one.
    std::optional<QColor> colourNow() const;
    // Makes `widget` opaque with a colour, transparent without one.
    void applyTo(QWidget* widget) const;
    // Fills `area` with the colour; nothing without one.
    void fill(QPainter& painter, const QRect& area) const;

private:
    std::function<QColor()> colour;
};
