#include "design/KVPainter.h"

#include "design/KVSymbol.h"

#include <QCache>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace KVPainter {

namespace {

// One pass of a box blur of `radius` pixels over the alpha bytes of `image`,
// along rows (horizontal) or columns.
void boxBlur(QImage& image, int radius, bool horizontal)
{
    if (radius < 1)
        return;
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int window = 2 * radius + 1;
    std::vector<uchar> source(static_cast<size_t>(length));
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> uchar& { return horizontal ? image.scanLine(line)[i] : image.scanLine(i)[line]; };
        for (int i = 0; i < length; ++i)
            source[static_cast<size_t>(i)] = at(i);
        auto value = [&](int i) -> int { return (i < 0 || i >= length) ? 0 : source[static_cast<size_t>(i)]; };
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += value(i);
        for (int i = 0; i < length; ++i) {
            at(i) = static_cast<uchar>((sum + window / 2) / window);
            sum += value(i + radius + 1) - value(i - radius);
        }
    }
}

// The width of one of the three box blurs that stand for a Gaussian of
// `sigma`: three box blurs of width w have the variance of a Gaussian of
// sigma^2 = 3 (w^2 - 1) / 12, so w = sqrt(4 sigma^2 + 1).
int boxRadius(qreal sigma)
{
    const double width = std::sqrt(4.0 * sigma * sigma + 1.0);
    return std::max(0, static_cast<int>(std::lround((width - 1.0) / 2.0)));
}

// `small`'s rows and columns with the middle one (`middle`, both ways)
// repeated until the image is `size`.
QImage stretched(const QImage& small, QSize size, QPoint middle)
{
    QImage large(size, QImage::Format_Alpha8);
    const int extraX = size.width() - small.width();
    const int extraY = size.height() - small.height();
    for (int y = 0; y < size.height(); ++y) {
        const int from = y < middle.y() ? y : std::max(y - extraY, middle.y());
        const uchar* in = small.constScanLine(from);
        uchar* out = large.scanLine(y);
        std::copy(in, in + middle.x(), out);
        std::fill(out + middle.x(), out + middle.x() + extraX + 1, in[middle.x()]);
        std::copy(in + middle.x() + 1, in + small.width(), out + middle.x() + extraX + 1);
    }
    return large;
}

// The key of a card's kept picture: everything its pixels depend on.
QString cardKey(int corner, qreal radius, int ratio, const QColor& fill, const QColor& outline)
{
    return QStringLiteral("%1 r%2 x%3 %4 %5")
        .arg(corner)
        .arg(radius)
        .arg(ratio)
        .arg(fill.rgba64(), 0, 16)
        .arg(outline.rgba64(), 0, 16);
}

} // namespace

QImage blurredShadowMask(QSize size, qreal radius, qreal sigma, int margin)
{
    QImage mask(size + QSize(2 * margin, 2 * margin), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(QRectF(margin, margin, size.width(), size.height()), radius), Qt::black);
    }
    const int box = boxRadius(sigma);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(mask, box, true);
        boxBlur(mask, box, false);
    }
    return mask;
}

QImage shadowMask(QSize size, qreal radius, qreal sigma, int margin)
{
    // Away from the corners, a straight edge blurs the same all along it:
    // a shape just long enough for its corners and the blur's reach is
    // blurred, and its middle row and column stand for the rest.
    const int reach = 3 * boxRadius(sigma);
    const int corner = static_cast<int>(std::ceil(std::max(radius, 0.0)));
    const int side = 2 * (corner + reach) + 1;
    if (size.width() <= side || size.height() <= side)
        return blurredShadowMask(size, radius, sigma, margin);
    const QImage small = blurredShadowMask(QSize(side, side), radius, sigma, margin);
    const int middle = margin + corner + reach;
    return stretched(small, size + QSize(2 * margin, 2 * margin), QPoint(middle, middle));
}

QPainterPath roundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2.0);
    path.addRoundedRect(rect, r, r);
    return path;
}

void fill(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color)
{
    if (color.alpha() == 0 || rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRect(rect, radius), color);
    painter.restore();
}

bool fillInterior(QPainter& painter, const QRect& rect, const QRect& exposed, qreal radius, const QColor& color)
{
    const int corner =
        static_cast<int>(std::ceil(std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2.0)));
    const int outline = 1;
    const bool inColumn = rect.adjusted(outline, corner, -outline, -corner).contains(exposed);
    const bool inRow = rect.adjusted(corner, outline, -corner, -outline).contains(exposed);
    if (exposed.isEmpty() || !(inColumn || inRow))
        return false;
    if (color.alpha() != 0)
        painter.fillRect(exposed, color);
    return true;
}

void stroke(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width)
{
    if (color.alpha() == 0 || rect.isEmpty())
        return;
    const qreal half = width / 2.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRect(rect.adjusted(half, half, -half, -half), radius - half));
    painter.restore();
}

namespace {

// The breadth, in points, of a corner of the picture card() keeps of a card
// with corners of `radius`: one point more than the radius, so that the
// straight parts between the corners lie clear of the curve's smoothing.
int cardCorner(qreal radius)
{
    return static_cast<int>(std::ceil(std::max(radius, 0.0))) + 1;
}

} // namespace

bool drawsCardFromPicture(const QPainter& painter, const QRect& rect, qreal radius)
{
    // Whole device pixels a point, and a painter that only moves.
    if (!painter.device())
        return false;
    const qreal deviceRatio = painter.device()->devicePixelRatioF();
    const QTransform& transform = painter.worldTransform();
    const bool moves = transform.type() <= QTransform::TxTranslate && transform.dx() == std::round(transform.dx())
                       && transform.dy() == std::round(transform.dy());
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2.0);
    const int side = 2 * cardCorner(r) + 1;
    return moves && deviceRatio >= 1.0 && deviceRatio == std::round(deviceRatio) && rect.width() >= side
           && rect.height() >= side;
}

void card(QPainter& painter, const QRect& rect, qreal radius, const QColor& fill, const QColor& outline,
          const QRect& exposed)
{
    if (rect.isEmpty())
        return;
    if (!drawsCardFromPicture(painter, rect, radius)) {
        KVPainter::fill(painter, rect, radius, fill);
        stroke(painter, rect, radius, outline);
        return;
    }
    // The picture is a card whose corners are the corners of every card of
    // that radius and whose straight middle, `length` points long, is what
    // each side repeats, piece by piece at its own size.
    constexpr int length = 32;
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2.0);
    const int c = cardCorner(r);
    const int side = 2 * c + length;
    const int ratio = static_cast<int>(std::lround(painter.device()->devicePixelRatioF()));

    // Few are ever in use at once (a panel's resting and hovered looks; a
    // hover under way makes one per frame): the cache holds a few of a few
    // dozen kilobytes each. The fill and the outline are kept apart (the
    // fill on the left, the outline on the right), each over nothing: laid
    // one after the other, they blend with what lies under them as the
    // shape's own fill and outline do.
    static QCache<QString, QImage> cache(256);
    const QString key = cardKey(c, r, ratio, fill, outline);
    QImage* picture = cache.object(key);
    if (!picture) {
        picture = new QImage(2 * side * ratio, side * ratio, QImage::Format_ARGB32_Premultiplied);
        picture->setDevicePixelRatio(ratio);
        picture->fill(Qt::transparent);
        QPainter p(picture);
        KVPainter::fill(p, QRect(0, 0, side, side), r, fill);
        stroke(p, QRect(side, 0, side, side), r, outline);
        p.end();
        cache.insert(key, picture, std::max<qsizetype>(1, picture->sizeInBytes() / 1024));
    }

    // Source rectangles in the picture's pixels, targets in points.
    const int w = rect.width() - 2 * c;
    const int h = rect.height() - 2 * c;
    const int cornerPixels = c * ratio;
    const int far = (c + length) * ratio;
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.left() + c + w;
    const int bottom = rect.top() + c + h;
    // The pieces of a side, `length` apart from `start`, that reach into the
    // exposed span [low, high]: all of them when nothing is said exposed.
    const bool limited = !exposed.isEmpty();
    const auto firstPiece = [&](int start, int low) {
        return limited && low > start ? (low - start) / length * length : 0;
    };
    const auto reaches = [&](int start, int at, int high) { return !limited || start + at <= high; };
    const int firstAcross = firstPiece(left + c, exposed.left());
    const int firstDown = firstPiece(top + c, exposed.top());
    const QRect inside = QRect(left + c, top + c, w, h);
    for (int layer = 0; layer < 2; ++layer) {
        if ((layer == 0 ? fill : outline).alpha() == 0)
            continue;
        const int x = layer * side * ratio;
        const auto part = [&](const QRect& target, const QRect& source) {
            painter.drawImage(target, *picture, source.translated(x, 0));
        };
        part(QRect(left, top, c, c), QRect(0, 0, cornerPixels, cornerPixels));
        part(QRect(right, top, c, c), QRect(far, 0, cornerPixels, cornerPixels));
        part(QRect(left, bottom, c, c), QRect(0, far, cornerPixels, cornerPixels));
        part(QRect(right, bottom, c, c), QRect(far, far, cornerPixels, cornerPixels));
        for (int at = firstAcross; at < w && reaches(left + c, at, exposed.right()); at += length) {
            const int piece = std::min(length, w - at);
            part(QRect(left + c + at, top, piece, c), QRect(cornerPixels, 0, piece * ratio, cornerPixels));
            part(QRect(left + c + at, bottom, piece, c), QRect(cornerPixels, far, piece * ratio, cornerPixels));
        }
        for (int at = firstDown; at < h && reaches(top + c, at, exposed.bottom()); at += length) {
            const int piece = std::min(length, h - at);
            part(QRect(left, top + c + at, c, piece), QRect(0, cornerPixels, cornerPixels, piece * ratio));
            part(QRect(right, top + c + at, c, piece), QRect(far, cornerPixels, cornerPixels, piece * ratio));
        }
        // The inside, clear of the outline, is the fill alone.
        if (layer == 0)
            painter.fillRect(limited ? inside & exposed : inside, fill);
    }
}

void shadow(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal blur, QPointF offset)
{
    if (color.alpha() == 0 || rect.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize size = (rect.size() * ratio).toSize();
    const qreal sigma = blur / 2.0 * ratio;
    const int margin = static_cast<int>(std::ceil(sigma * 3.0)) + 1;

    static QCache<QString, QImage> cache(48);
    const QString key = QStringLiteral("%1x%2 r%3 s%4 c%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(radius * ratio)
                            .arg(sigma)
                            .arg(color.name(QColor::HexArgb));
    QImage* image = cache.object(key);
    if (!image) {
        const QImage mask = shadowMask(size, radius * ratio, sigma, margin);
        auto* tinted = new QImage(mask.size(), QImage::Format_ARGB32_Premultiplied);
        tinted->fill(Qt::transparent);
        QPainter p(tinted);
        p.drawImage(0, 0, mask);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted->rect(), color);
        p.end();
        tinted->setDevicePixelRatio(ratio);
        cache.insert(key, tinted);
        image = tinted;
    }
    const QPointF origin = rect.topLeft() + offset - QPointF(margin, margin) / ratio;
    painter.drawImage(origin, *image);
}

void symbol(QPainter& painter, const QRectF& rect, const QString& name, double size, const QColor& color)
{
    const QString glyph = KVSymbol::glyph(name);
    if (glyph.isEmpty())
        return;
    painter.save();
    painter.setFont(KVSymbol::font(size));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, glyph);
    painter.restore();
}

void focusRing(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color)
{
    stroke(painter, rect.adjusted(1, 1, -1, -1), std::max(radius - 1, 0.0), color, 2.0);
}

bool hasKeyboardFocus(const QWidget* widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace KVPainter
