#include "design/KVSparkShape.h"

namespace {

double clampedPoint(double value)
{
    if (!(value > 0.0)) // NaN too
        return 0.0;
    return value < 1.0 ? value : 1.0;
}

} // namespace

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
