/*
 * Reads the icon at the exact device pixel size and keeps the result for painting. Both isValid()
 * and paintEvent() go through pictureAt(), so whichever runs first does the read and the other
 * reuses it.
 */
#include "settings/AppIconView.h"

#include "settings/AppResources.h"

#include "design/KVAccessibility.h"

#include <QImageReader>
#include <QPainter>
#include <cmath>

namespace {

QString iconFile()
{
    AppResources::initialize();
    return QString::fromLatin1(AppResources::iconPath);
}

} // namespace

AppIconView::AppIconView(int sideLength, QWidget* parent) : QWidget(parent), side(sideLength)
{
    setFixedSize(sideLength, sideLength);
    KVAccessibility::hide(this);
}

bool AppIconView::isValid() const
{
    return !pictureAt(devicePixelRatioF()).isNull();
}

const QImage& AppIconView::pictureAt(qreal ratio) const
{
    // A failed read leaves a null picture, so the next call tries again.
    if (picture.isNull() || picture.devicePixelRatio() != ratio) {
        QImageReader reader(iconFile());
        // Rounded up so the image is never smaller than the widget: side 15 at ratio 1.25 is
        // 18.75, so 19 pixels.
        const int pixels = static_cast<int>(std::ceil(side * ratio));
        reader.setScaledSize(QSize(pixels, pixels));
        picture = reader.read();
        picture.setDevicePixelRatio(ratio);
    }
    return picture;
}

void AppIconView::paintEvent(QPaintEvent*)
{
    const QImage& drawn = pictureAt(devicePixelRatioF());
    if (drawn.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), drawn);
}
