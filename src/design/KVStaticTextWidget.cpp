/*
 * Keeps one line of text and, when it changes, stores it before telling accessibility, layout and
 * painting, so that figureName() already gives the new text.
 */
#include "design/KVStaticTextWidget.h"

#include "design/KVAccessibility.h"
#include "design/KVText.h"

KVStaticTextWidget::KVStaticTextWidget(const QString& text, const QFont& font, int baseline, QWidget* parent)
    : QWidget(parent), text_(text)
{
    setFont(font);
    setProperty(KVText::baselineProperty, baseline);
    KVAccessibility::setRole(this, QAccessible::StaticText);
}

QString KVStaticTextWidget::figureName() const
{
    return text();
}

void KVStaticTextWidget::setText(const QString& text)
{
    // Setting the same text again causes no announcement or relayout.
    if (text == text_)
        return;
    text_ = text;
    KVAccessibility::announceName(this);
    updateGeometry();
    update();
}
