/*
 * Keeps the selected flag, its accessibility trait and the painted colour in step, leaving the
 * drawing itself to subclasses.
 */
#include "design/KVSelectableButton.h"

#include "design/KVAccessibility.h"
#include "design/KVHoverAnimator.h"

KVSelectableButton::KVSelectableButton(QWidget* parent) : QAbstractButton(parent), hover_(new KVHoverAnimator(this))
{
    // Set directly: isSelected_ already starts false, so setSelected(false) would return before it
    // reached the trait.
    KVAccessibility::setSelected(this, false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Reached with Tab; a click does not take focus from a text field.
    setFocusPolicy(Qt::TabFocus);
}

void KVSelectableButton::setSelected(bool isSelected)
{
    if (isSelected_ == isSelected)
        return;
    isSelected_ = isSelected;
    KVAccessibility::setSelected(this, isSelected_);
    update();
}

QColor KVSelectableButton::fill(const QColor& rest, const QColor& hovered, const QColor& selectedFill) const
{
    return isSelected_ ? selectedFill : hover_->mix(rest, hovered);
}
