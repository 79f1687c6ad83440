#include "design/KVSelectableButton.h"

#include "design/KVAccessibility.h"
#include "design/KVHoverAnimator.h"

KVSelectableButton::KVSelectableButton(QWidget* parent)
    : QAbstractButton(parent), hoverAnimator(new KVHoverAnimator(this))
{
    KVAccessibility::setSelected(this, false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Reached with Tab; a click does not take focus from a text field.
    setFocusPolicy(Qt::TabFocus);
}

void KVSelectableButton::setSelected(bool isSelected)
{
    if (selected == isSelected)
        return;
    selected = isSelected;
    KVAccessibility::setSelected(this, selected);
    update();
}

QColor KVSelectableButton::fill(const QColor& rest, const QColor& hovered,
                                const QColor& selectedFill) const
{
    return selected ? selectedFill : hoverAnimator->mix(rest, hovered);
}
