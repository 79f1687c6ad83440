#include "settings/AppIconView.h"

#include "settings/AppResources.h"

#include "design/KVAccessibility.h"

#include <QPainter>

namespace {

QString iconFile()
{
    AppResources::initialize();
    return QString::fromLatin1(AppResources::iconPath);
}

} // namespace

AppIconView::AppIconView(int sideLength, QWidget* parent) : QWidget(parent), side(sideLength), renderer(iconFile())
{
    setFixedSize(sideLength, sideLength);
    KVAccessibility::hide(this);
}

void AppIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(rect()));
}
