#include "design/KVBarGraph.h"

#include "design/KVAnimation.h"
#include "design/KVColor.h"
#include "design/KVPainter.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

KVBarGraph::KVBarGraph(std::vector<double> values, const QColor& color, int capacity,
                       const std::optional<QString>& accessibilityLabel, QWidget* parent)
    : KVChart(std::move(values), color, accessibilityLabel, parent), capacity_(capacity)
{
    fromHeights = toHeights = targetHeights();
}

double KVBarGraph::scale(const std::vector<double>& values)
{
    double largest = 0.0;
    for (double value : values)
        if (value > largest) // NaN never passes
            largest = value;
    return largest < 1.0 ? 1.0 : largest;
}

std::vector<std::optional<double>> KVBarGraph::slotValues(const std::vector<double>& values, int capacity)
{
    if (capacity <= 0)
        return {};
    const size_t count = static_cast<size_t>(capacity);
    const size_t shown = std::min(values.size(), count);
    std::vector<std::optional<double>> result(count - shown);
    result.insert(result.end(), values.end() - static_cast<std::ptrdiff_t>(shown), values.end());
    return result;
}

double KVBarGraph::barWidth(double width, int capacity)
{
    if (capacity <= 0)
        return 0.0;
    const double share = (width - (capacity - 1) * barSpacing) / capacity;
    return share >= 1.0 ? share : 1.0; // NaN gives 1 too
}

double KVBarGraph::barHeight(std::optional<double> value, double scale)
{
    if (!value)
        return minimumBarHeight;
    const double height = *value / scale * chartHeight;
    return height >= minimumBarHeight ? height : minimumBarHeight; // NaN gives 2 too
}

std::vector<KVBarGraph::Bar> KVBarGraph::bars(const std::vector<double>& values, int capacity, QSizeF size)
{
    const double s = scale(values);
    const double w = barWidth(size.width(), capacity);
    std::vector<Bar> result;
    double x = 0.0;
    for (const std::optional<double>& slot : slotValues(values, capacity)) {
        const double h = barHeight(slot, s);
        result.push_back({QRectF(x, size.height() - h, w, h), slot.has_value()});
        x += w + barSpacing;
    }
    return result;
}

std::vector<double> KVBarGraph::targetHeights() const
{
    std::vector<double> heights;
    for (const Bar& bar : bars(values_, capacity_, QSizeF(1.0, chartHeight)))
        heights.push_back(bar.rect.height());
    return heights;
}

void KVBarGraph::setValues(std::vector<double> values)
{
    if (!takeValues(std::move(values)))
        return;
    // The motion starts from the heights shown now.
    const double t = motion->value();
    for (size_t i = 0; i < fromHeights.size() && i < toHeights.size(); ++i)
        fromHeights[i] += (toHeights[i] - fromHeights[i]) * t;
    toHeights = targetHeights();
    fromHeights.resize(toHeights.size(), minimumBarHeight);
    // Only the bars that change height are repainted while they move.
    double largest = 0.0;
    QRectF moving;
    const std::vector<Bar> shown = bars(values_, capacity_, size());
    for (size_t i = 0; i < toHeights.size() && i < shown.size(); ++i) {
        const double shift = std::abs(toHeights[i] - fromHeights[i]);
        if (shift == 0.0)
            continue;
        largest = std::max(largest, shift);
        moving |= QRectF(shown[i].rect.left(), 0.0, shown[i].rect.width(), height());
    }
    startMotion(largest, moving.toAlignedRect().adjusted(-1, 0, 1, 0) & rect());
}

void KVBarGraph::setCapacity(int capacity)
{
    capacity_ = capacity;
    fromHeights = toHeights = targetHeights();
    motion->jumpTo(1.0);
    update();
}

void KVBarGraph::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    backdrop.fill(painter, exposed);
    const double t = motion->value();
    const std::vector<Bar> target = bars(values_, capacity_, size());
    for (size_t i = 0; i < target.size(); ++i) {
        QRectF rect = target[i].rect;
        // Bars never share a pixel: one outside the exposed area stays as drawn.
        if (rect.right() + 1.0 < exposed.left() || rect.left() - 1.0 > exposed.right() + 1.0)
            continue;
        if (i < fromHeights.size() && i < toHeights.size()) {
            const double h = fromHeights[i] + (toHeights[i] - fromHeights[i]) * t;
            rect.setTop(rect.bottom() - std::max(h, 0.0));
        }
        drawBar(painter, rect, target[i].holdsValue ? color() : KVColor::surfaceRaised, t < 1.0);
    }
}

namespace {
// While bars move, their tops are placed on eighths of a device pixel, so
// that the pictures of a few tops serve every frame; at rest every bar is
// filled exactly.
constexpr double movingTopSteps = 8.0;
// Pictures kept at most (a hover's changing surface makes new ones).
constexpr qsizetype keptPictures = 2048;
} // namespace

void KVBarGraph::drawBar(QPainter& painter, const QRectF& rect, const QColor& fill, bool moving)
{
    const std::optional<QColor> surface = backdrop.colourNow();
    const qreal ratio = painter.device()->devicePixelRatioF();
    const double bottom = rect.bottom() * ratio;
    // Pictures are laid on whole device pixels: only where a logical pixel
    // is a whole number of them.
    if (!moving || !surface || fill.alpha() == 0 || rect.isEmpty() || ratio != std::round(ratio)
        || bottom != std::round(bottom) || painter.transform().type() > QTransform::TxTranslate) {
        KVPainter::fill(painter, rect, rect.width() / 2.0, fill);
        return;
    }
    // In device pixels, from the painter's origin (a whole pixel).
    const QPointF origin = painter.transform().map(QPointF(0, 0)) * ratio;
    const double left = rect.left() * ratio + origin.x();
    const double width = rect.width() * ratio;
    const double top = std::round((rect.top() * ratio + origin.y()) * movingTopSteps) / movingTopSteps;
    const int base = int(std::round(bottom + origin.y()));
    const int column = int(std::floor(left));
    const int firstRow = int(std::floor(top));
    const double radius = std::min(width, base - top) / 2.0;
    const int capRows = int(std::ceil(top - firstRow + radius));
    const int bottomRows = int(std::ceil(radius));
    const int middleRows = base - bottomRows - (firstRow + capRows);
    painter.save();
    painter.resetTransform();
    painter.scale(1.0 / ratio, 1.0 / ratio);
    if (middleRows < 0 || radius < width / 2.0) {
        // A bar too short for a row of middle is one picture of its own.
        const int heightSteps = int(std::round((base - top) * movingTopSteps));
        const QImage& whole = shortBarPicture(left - column, width, heightSteps, fill, *surface);
        painter.drawImage(QPoint(column, base - whole.height()), whole);
        painter.restore();
        return;
    }
    const int topStep = int(std::round((top - firstRow) * movingTopSteps));
    const QImage& picture = barPicture(left - column, width, topStep, fill, *surface);
    const int columns = picture.width();
    painter.drawImage(QPoint(column, firstRow), picture, QRect(0, 0, columns, capRows));
    if (middleRows > 0)
        painter.drawImage(QRect(column, firstRow + capRows, columns, middleRows), picture,
                          QRect(0, capRows, columns, 1));
    painter.drawImage(QPoint(column, base - bottomRows), picture,
                      QRect(0, picture.height() - bottomRows, columns, bottomRows));
    painter.restore();
}

const QImage& KVBarGraph::barPicture(double left, double width, int topStep, const QColor& fill, const QColor& surface)
{
    // Every bar of a graph is as wide as the others; its place in its first
    // column tells it from the others.
    const quint64 key =
        (quint64(std::llround(left * 4096.0)) << 32) | (quint64(std::llround(width * 64.0)) << 8) | quint64(topStep);
    const double top = topStep / movingTopSteps;
    const double radius = width / 2.0;
    // The rounded top, at least one row of middle, the rounded bottom.
    const int rows = int(std::ceil(top + radius)) + 1 + int(std::ceil(radius));
    return keptPicture(key, fill, surface, QSize(int(std::ceil(left + width)), rows),
                       QRectF(left, top, width, rows - top));
}

const QImage& KVBarGraph::shortBarPicture(double left, double width, int heightSteps, const QColor& fill,
                                          const QColor& surface)
{
    // Told from the tall bars' pictures by the top bit.
    const quint64 key = (quint64(1) << 63) | (quint64(std::llround(left * 4096.0)) << 32)
                        | (quint64(std::llround(width * 64.0)) << 12) | quint64(heightSteps);
    const double height = heightSteps / movingTopSteps;
    const int rows = std::max(int(std::ceil(height)), 1);
    return keptPicture(key, fill, surface, QSize(int(std::ceil(left + width)), rows),
                       QRectF(left, rows - height, width, height));
}

const QImage& KVBarGraph::keptPicture(quint64 key, const QColor& fill, const QColor& surface, QSize size,
                                      const QRectF& bar)
{
    const quint64 fillKey = (quint64(fill.rgba()) << 32) | quint64(surface.rgba());
    const auto found = barPictures.constFind({key, fillKey});
    if (found != barPictures.cend())
        return *found;
    if (barPictures.size() >= keptPictures)
        barPictures.clear();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(surface);
    {
        QPainter painter(&picture);
        KVPainter::fill(painter, bar, bar.width() / 2.0, fill);
    }
    return *barPictures.insert({key, fillKey}, picture);
}
