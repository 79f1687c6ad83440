/*
 * Keeps the full value in value_ and gives QLabel only the part that fits, cutting it anew
 * whenever the value or the width changes.
 */
#include "SelectableValueLabel.h"

#include "design/KVText.h"

#include <QFontMetrics>

SelectableValueLabel::SelectableValueLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QLabel(parent)
{
    KVText::style(this, font, color);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The width must not follow the text: a shortened text would otherwise change the size hint
    // that decides where it is cut.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setWordWrap(false);
    setValue(text);
}

void SelectableValueLabel::setValue(const QString& text)
{
    value_ = text;
    setAccessibleName(text);
    elide();
}

QSize SelectableValueLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

void SelectableValueLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void SelectableValueLabel::elide()
{
    const QString shown = fontMetrics().elidedText(value_, Qt::ElideMiddle, std::max(0, width()));
    if (shown != text())
        setText(shown);
    KVText::setPlainToolTip(this, shown == value_ ? QString() : value_);
}
