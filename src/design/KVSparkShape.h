#pragma once

#include "design/KVAnimatableVector.h"

#include <QPainterPath>
#include <QRectF>

// The line of a spark line through normalised points (0 = bottom edge, 1 = top
// edge; other values are held to that range, a value that is not a number
// counts as 0), spread evenly from the left edge to the right edge. One point
// draws a flat line across the whole width; no points draw nothing. A closed
// shape goes on down to the bottom corners to make the area under the line.
class KVSparkShape {
public:
    KVAnimatableVector points;
    bool closed = false;

    QPainterPath path(const QRectF& rect) const;
    // Moves the points of `path`, made by path() for as many points in the
    // same `rect`, to these points: the frames of a motion move one path
    // instead of building one each. False (and `path` unchanged) when it
    // was made for another number of points.
    bool place(QPainterPath& path, const QRectF& rect) const;
};
