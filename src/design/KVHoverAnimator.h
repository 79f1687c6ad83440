#pragma once

#include <QColor>
#include <QObject>

class KVAnimation;
class QWidget;

// The hover highlight every hoverable view shares: follows the pointer over a
// widget (enter: hovered, leave: not) and eases a highlight amount between 0
// (at rest) and 1 (hovered) with KVMotion::hover, repainting the widget on every
// step.
//
// A view paints with mix(): its rest colour, its hover colour, or a colour in
// between while the highlight moves. Selection wins over hover: a selected view
// paints its selected colour and ignores the animator.
//
// Usage, in a widget's constructor and paintEvent:
//   hover = new KVHoverAnimator(this);
//   painter.fillPath(shape, hover->mix(KVColor::surface, KVColor::surfaceRaised));
class KVHoverAnimator : public QObject {
    Q_OBJECT

public:
    // Watches `target`'s enter and leave events; owned by `target`.
    explicit KVHoverAnimator(QWidget* target);

    // Whether the pointer is over the widget (while tracking).
    bool isHovered() const { return isHovered_; }
    // The highlight amount, 0 at rest ... 1 hovered, moving with KVMotion::hover.
    double amount() const;
    // `rest`, `hovered` or the colour between them for the current amount.
    QColor mix(const QColor& rest, const QColor& isHovered_) const;

    // Off: the pointer is ignored and the highlight is at rest (a panel that is
    // not hoverable). On by default.
    void setTracking(bool on);
    bool isTracking() const { return isTracking_; }

    // Sets the hover state as if the pointer entered or left.
    void setHovered(bool on);

signals:
    void hoveredChanged(bool isHovered_);
    // The highlight amount moved (a step of the motion, or a jump): the
    // widget has been asked to repaint.
    void amountChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* target;
    KVAnimation* highlight;
    bool isHovered_ = false;
    bool isTracking_ = true;
};
