#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>

class QPainter;
class QString;
class QWidget;

// The drawing every view shares: rounded shapes, their 1-point outlines,
// soft shadows and symbols. Views call these from paintEvent() with colours
// from KVColor, so every card, control and highlight is drawn the same way.
//
// Shapes: rounded rectangles with circular corners of the given radius.
// Outlines: 1-point strokes (butt caps, miter joins, no dash) drawn after the
// fill and never clipped by the shape. Widgets cannot paint outside their own
// bounds, so an outline of a shape that fills its widget is drawn just inside
// the edge: its outer side lies on the shape's edge and it stays a crisp,
// whole line.
//
// Usage, in paintEvent():
//   QPainter p(this);
//   KVPainter::fill(p, rect(), 12, KVColor::surface);
//   KVPainter::stroke(p, rect(), 12, KVColor::border);
namespace KVPainter {

// The rounded rectangle `rect` with corner radius `radius`.
QPainterPath roundedRect(const QRectF& rect, qreal radius);

// Fills the rounded rectangle with `color` (antialiased).
void fill(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);

// When `exposed` lies where the rounded rectangle `rect`, outlined with a
// 1-point line, is flat `color` (inside the outline and clear of the
// corners), fills `exposed` with `color` and answers true; else draws nothing
// and answers false. Lets a card repaint a small area without its shape.
bool fillInterior(QPainter& painter, const QRect& rect, const QRect& exposed, qreal radius, const QColor& color);

// Outlines the rounded rectangle with a `width`-point line of `color`, the
// line's outer side on the shape's edge.
void stroke(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width = 1.0);

// fill() with `fill` then stroke() with a 1-point line of `outline`, the
// same pixels (a smoothed corner's to within one step of a channel) drawn
// from a kept picture of the shape's corners and edges:
// the interior is one flat fill. Given an `exposed` area (a paint event's),
// only the corners and the pieces of the sides that reach into it are laid,
// so a card as long as a list of a hundred thousand rows costs what its
// exposed part does; pixels outside `exposed` may then be left as they were.
// Where the picture cannot stand for the shape (a painter that scales or
// rotates, a fractional device pixel ratio, a shape too small for its
// corners), the shape is drawn as fill() and stroke() draw it.
void card(QPainter& painter, const QRect& rect, qreal radius, const QColor& fill, const QColor& outline,
          const QRect& exposed = {});
// Whether card() draws `rect` from its kept picture with this painter.
bool drawsCardFromPicture(const QPainter& painter, const QRect& rect, qreal radius);

// The shadow the rounded rectangle casts: `color` (black at some opacity)
// blurred by `blur` points (a Gaussian whose spread reaches about `blur` points
// past the edge) and moved by `offset`. Draw it before the shape; the painter
// must have room around the shape for the blur. Rendered shadows are cached.
void shadow(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal blur, QPointF offset);

// The alpha mask of a rounded rectangle of `size` device pixels with corners
// of `radius`, blurred with a Gaussian of `sigma` device pixels, with
// `margin` pixels of room on every side: blurredShadowMask blurs the whole
// shape, shadowMask only as much of it as its corners and the blur need,
// whatever its size (the same pixels, a small part of the work).
QImage blurredShadowMask(QSize size, qreal radius, qreal sigma, int margin);
QImage shadowMask(QSize size, qreal radius, qreal sigma, int margin);

// The symbol `name` (KVSymbol) at nominal size `size`, coloured `color`,
// centred in `rect`. Unknown names draw nothing.
void symbol(QPainter& painter, const QRectF& rect, const QString& name, double size, const QColor& color);

// The ring that shows keyboard focus on a control shaped like `rect`: a
// 2-point outline just inside the shape.
void focusRing(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);

// Whether `widget` has focus that came from the keyboard (Tab), the only focus
// a focus ring shows.
bool hasKeyboardFocus(const QWidget* widget);

} // namespace KVPainter
