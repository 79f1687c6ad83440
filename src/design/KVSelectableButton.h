#pragma once

#include <QAbstractButton>
#include <QColor>

class KVHoverAnimator;

// What chips and navigation tabs share: a plain, custom-painted button that
// follows the pointer (KVHoverAnimator) and can be shown selected. A selected
// button carries the selected trait for assistive technology. Selection wins
// over hover: fill() gives the selected colour whatever the pointer does;
// otherwise the rest or hover colour, eased with KVMotion::hover. A change of
// selection shows at once. The button is reached with Tab; a click takes no
// keyboard focus.
//
// Subclasses paint in paintEvent() with fill() and decide their own size.
class KVSelectableButton : public QAbstractButton {
    Q_OBJECT

public:
    void setSelected(bool isSelected_);
    bool isSelected() const { return isSelected_; }

    KVHoverAnimator* hover() const { return hover_; }

    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    explicit KVSelectableButton(QWidget* parent);

    // The background for the current state.
    QColor fill(const QColor& rest, const QColor& hovered, const QColor& selectedFill) const;

private:
    KVHoverAnimator* hover_;
    bool isSelected_ = false;
};
