/*
 * Builds and styles labels, measures text, makes tooltips that show their text literally, and
 * finds where a widget's first line of text sits. The label makers go through style(), so the
 * plain-text format and the colour rule are kept in one place. The baseline search tries a
 * published property first, then the known widget types, then descends into the widget's layout,
 * so its answer for a container depends on the children already being laid out.
 */
#include "design/KVText.h"

#include "design/KVAccessibility.h"
#include "design/KVSymbol.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QStyle>
#include <QTextDocument>

#include <cmath>

namespace KVText {

void style(QLabel* label, const QFont& font, const QColor& color)
{
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    // The application palette has a dimmer WindowText for disabled widgets, so setting only the
    // active group would let the colour change with the label's state.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    style(label, font, color);
    label->setText(text);
    return label;
}

QLabel* symbol(const QString& name, double size, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    style(label, KVSymbol::font(size), color);
    label->setText(KVSymbol::glyph(name));
    label->setAlignment(Qt::AlignCenter);
    KVAccessibility::hide(label);
    return label;
}

int textWidth(const QFont& font, const QString& text)
{
    // Rounding to nearest could lose part of the last character: an advance of 41.2 needs 42.
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

QString plainToolTip(const QString& text)
{
    // Qt turns even an empty text into paragraph tags, which would no longer count as "no
    // tooltip", so empty stays empty.
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void setPlainToolTip(QWidget* widget, const QString& text)
{
    widget->setToolTip(plainToolTip(text));
    // A screen reader reads the tooltip as the description: the text itself,
    // not the markup that keeps it plain on screen.
    widget->setAccessibleDescription(text);
}

namespace {

// Works out where QLabel would put its first line at the given height. With no margins, a height
// of 40, a text height of 16 and an ascent of 12, centred text starts at 12 and its baseline is at
// 24.
int labelBaseline(const QLabel* label, int height)
{
    const QFontMetrics metrics(label->font());
    const int margin = label->margin();
    const QMargins contents = label->contentsMargins();
    const int top = contents.top() + margin;
    const int available = height - top - contents.bottom() - margin;
    int textHeight = metrics.height();
    if (label->wordWrap()) {
        // Wrapped text is measured at the label's current width, so the result holds only once
        // that width is set. The floor of 1 keeps the rectangle valid for a label that has no
        // width yet.
        const int width = label->width() - contents.left() - contents.right() - 2 * margin;
        textHeight =
            metrics.boundingRect(QRect(0, 0, std::max(width, 1), 100000), Qt::TextWordWrap, label->text()).height();
    }
    const Qt::Alignment vertical = label->alignment() & Qt::AlignVertical_Mask;
    int y = top;
    if (vertical & Qt::AlignBottom)
        y = top + available - textHeight;
    else if (!(vertical & Qt::AlignTop))
        y = top + (available - textHeight) / 2;
    return y + metrics.ascent();
}

} // namespace

int firstBaseline(const QWidget* widget, int height)
{
    if (!widget)
        return -1;
    // Comes before the type checks, so a label or button that publishes a baseline overrides the
    // computed one.
    const QVariant published = widget->property(baselineProperty);
    if (published.isValid())
        return published.toInt();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text().isEmpty() ? -1 : labelBaseline(label, height);
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        const QFontMetrics metrics(button->font());
        return (height - metrics.height()) / 2 + metrics.ascent();
    }
    if (const QLayout* layout = widget->layout()) {
        // The first child widget that is not hidden decides: if it has no baseline the answer is
        // -1, and later children are not tried. Spacers and nested layouts have no widget and are
        // passed over.
        for (int i = 0; i < layout->count(); ++i) {
            const QWidget* child = layout->itemAt(i)->widget();
            if (!child || child->isHidden())
                continue;
            const int inner = firstBaseline(child, child->height());
            // The child's answer counts from its own top, so its position is added: a child at y 6
            // with a baseline of 12 gives 18.
            return inner < 0 ? -1 : child->y() + inner;
        }
    }
    return -1;
}

} // namespace KVText
