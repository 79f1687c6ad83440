#include "design/KVSparkShape.h"

namespace {

double clampedPoint(double value)
{
    if (!(value > 0.0)) // NaN too
        return 0.0;
    return value < 1.0 ? value : 1.0;
}

} // namespace

bool KVSparkShape::place(QPainterPath& path, const QRectF& rect) const
{
    const std::vector<double>& p = points.values;
    const size_t n = p.size();
    if (n == 0 || !(rect.width() > 0.0))
        return false;
    // The line's elements (two for one point). A closed shape adds three:
    // down to the bottom right corner, to the bottom left one and back to
    // the first point, where a path keeps only those that lead somewhere
    // else. So a closed shape whose first or last point lies on the bottom
    // edge is made anew.
    const size_t lineElements = n == 1 ? 2 : n;
    if (size_t(path.elementCount()) != lineElements + (closed ? 3 : 0))
        return false;
    if (closed && (!(clampedPoint(p.front()) > 0.0) || !(clampedPoint(p.back()) > 0.0)))
        return false;
    const double step = n > 1 ? rect.width() / static_cast<double>(n - 1) : rect.width();
    for (size_t i = 0; i < lineElements; ++i) {
        const double y = rect.bottom() - clampedPoint(p[n == 1 ? 0 : i]) * rect.height();
        const double x = n == 1 ? (i == 0 ? rect.left() : rect.right()) : rect.left() + static_cast<double>(i) * step;
        path.setElementPositionAt(int(i), x, y);
    }
    if (closed)
        path.setElementPositionAt(int(lineElements) + 2, rect.left(), path.elementAt(0).y);
    return true;
}

QPainterPath KVSparkShape::path(const QRectF& rect) const
{
    QPainterPath path;
    const std::vector<double>& p = points.values;
    if (p.empty())
        return path;
    const size_t n = p.size();
    const double step = n > 1 ? rect.width() / static_cast<double>(n - 1) : rect.width();
    auto y = [&](size_t i) { return rect.bottom() - clampedPoint(p[i]) * rect.height(); };
    path.moveTo(rect.left(), y(0));
    if (n == 1) {
        path.lineTo(rect.right(), y(0));
    } else {
        for (size_t i = 1; i < n; ++i)
            path.lineTo(rect.left() + static_cast<double>(i) * step, y(i));
    }
    if (closed) {
        path.lineTo(rect.right(), rect.bottom());
        path.lineTo(rect.left(), rect.bottom());
        path.closeSubpath();
    }
    return path;
}
