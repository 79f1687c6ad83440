/*
 * Paints the bar's surface on the outer widget and lays the texts and actions out in a child on
 * top of it. The layout belongs to that child, so sizes are carried across by hand: the size hints
 * add the outer margins, and resizeEvent takes them off again through barRect, which painting uses
 * too. Each change of a text ends in relabel, which keeps the accessible name in step.
 */
#include "design/KVActionBar.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVNumericText.h"
#include "design/KVPainter.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int partSpacing = 12;
constexpr int paddingX = 16;
constexpr int paddingY = 12;
constexpr double shadowOpacity = 0.4;
constexpr qreal shadowBlur = 12.0;
constexpr qreal shadowDrop = 8.0;
} // namespace

KVActionBar::KVActionBar(const QString& title, const QString& detail, QWidget* parent)
    : QWidget(parent), bar(new QWidget(this)), row(new QHBoxLayout(bar)),
      titleText(new KVNumericText(title, KVFont::headline(), KVColor::textPrimary)),
      detailText(new KVNumericText(detail, KVFont::body(), KVColor::textSecondary))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->setContentsMargins(paddingX, paddingY, paddingX, paddingY);
    row->setSpacing(partSpacing);
    row->addWidget(titleText);
    row->addWidget(detailText);
    // Takes the spare width, so widgets that addAction appends later end up at the right.
    row->addStretch(1);
    // The label can stay empty here because relabel sets the name from the texts.
    KVAccessibility::contain(this, QString());
    relabel();
}

void KVActionBar::setTitle(const QString& title)
{
    titleText->setText(title);
    relabel();
}

void KVActionBar::setDetail(const QString& detail)
{
    detailText->setText(detail);
    relabel();
}

void KVActionBar::showTexts(const QString& title, const QString& detail)
{
    titleText->showText(title);
    detailText->showText(detail);
    relabel();
}

bool KVActionBar::isRolling() const
{
    return titleText->isRolling() || detailText->isRolling();
}

QString KVActionBar::title() const
{
    return titleText->text();
}

QString KVActionBar::detail() const
{
    return detailText->text();
}

void KVActionBar::addAction(QWidget* action)
{
    row->addWidget(action, 0, Qt::AlignVCenter);
    // The layout sits on the child, so this call tells a layout around the widget that its size
    // hint has grown.
    updateGeometry();
}

QString KVActionBar::accessibilityLabel(const QString& title, const QString& detail)
{
    return title + QStringLiteral(", ") + detail;
}

void KVActionBar::relabel()
{
    setAccessibleName(accessibilityLabel(titleText->text(), detailText->text()));
}

QRect KVActionBar::barRect(const QSize& size)
{
    // A widget 1200 wide leaves 1152, capped to 1072 and placed at x = 64; one narrower than 48
    // gets a bar of width 0 instead of a negative one.
    const int available = std::max(size.width() - 2 * outerMargin, 0);
    const int width = std::min(available, maximumBarWidth);
    const int left = (size.width() - width) / 2;
    return QRect(left, 0, width, std::max(size.height() - outerMargin, 0));
}

QSize KVActionBar::sizeHint() const
{
    const QSize inner = row->sizeHint();
    // One margin in height, since the bar touches the top edge and keeps space only beneath it.
    return QSize(inner.width() + 2 * outerMargin, inner.height() + outerMargin);
}

QSize KVActionBar::minimumSizeHint() const
{
    const QSize inner = row->minimumSize();
    return QSize(inner.width() + 2 * outerMargin, inner.height() + outerMargin);
}

void KVActionBar::resizeEvent(QResizeEvent*)
{
    bar->setGeometry(barRect(size()));
}

void KVActionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF shape = barRect(size());
    KVPainter::shadow(painter, shape, cornerRadius, KVColor::withOpacity(Qt::black, shadowOpacity), shadowBlur,
                      QPointF(0, shadowDrop));
    KVPainter::fill(painter, shape, cornerRadius, KVColor::surfaceRaised);
    KVPainter::stroke(painter, shape, cornerRadius, KVColor::borderStrong);
}
