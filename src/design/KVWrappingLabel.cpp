#include "design/KVWrappingLabel.h"

#include "design/KVText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

KVWrappingLabel::KVWrappingLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QLabel(parent)
{
    KVText::style(this, font, color);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setText(text);
}

int KVWrappingLabel::layoutText(int width, QPainter* painter, QPoint origin) const
{
    QString shown = text();
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal leading = std::max<qreal>(QFontMetricsF(font()).leading(), 0.0);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        line.setPosition(QPointF(0, y));
        y += line.height() + leading;
    }
    layout.endLayout();
    if (painter)
        layout.draw(painter, origin);
    return static_cast<int>(std::ceil(y - (y > 0 ? leading : 0)));
}

int KVWrappingLabel::textHeight(int width) const
{
    // Few widths are asked for while the text stays: a label in a resized
    // window starts over rather than keeping every width it had.
    constexpr qsizetype widthsKept = 8;
    if (heights.text != text() || heights.font != font() || heights.byWidth.size() >= widthsKept) {
        heights.text = text();
        heights.font = font();
        heights.byWidth.clear();
    }
    const auto found = heights.byWidth.constFind(width);
    if (found != heights.byWidth.constEnd())
        return *found;
    const int height = layoutText(width);
    heights.byWidth.insert(width, height);
    return height;
}

int KVWrappingLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right() - 2 * margin();
    const int height = text().isEmpty() ? 0 : textHeight(inner);
    return height + m.top() + m.bottom() + 2 * margin();
}

QSize KVWrappingLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int extra = m.left() + m.right() + 2 * margin();
    // As wide as the text on one line, but no wider than a plain wrapping
    // label would ask to be.
    const int width = std::min(KVText::textWidth(font(), text()), QLabel::sizeHint().width() - extra) + extra;
    return QSize(width, heightForWidth(width));
}

QSize KVWrappingLabel::minimumSizeHint() const
{
    // Any width will do, as the text wraps to fit; as with QLabel, the
    // height is that of the text on one line (layouts ask heightForWidth()).
    const QMargins m = contentsMargins();
    const int width = QFontMetrics(font()).maxWidth() + m.left() + m.right() + 2 * margin();
    return QSize(width, heightForWidth(QWIDGETSIZE_MAX));
}

void KVWrappingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    layoutText(area.width(), &painter, area.topLeft());
}
