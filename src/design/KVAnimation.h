#pragma once

#include "design/KVMotion.h"

#include <QObject>

class QVariantAnimation;

// One number that moves to a new target along a KVMotion curve, reporting every
// step through valueChanged(). Views keep one per animated figure (a hover
// highlight, a progress fill) and repaint on each step.
//
// A new target starts from wherever the value is now. With
// KVMotion::animationsEnabled() false, every new target shows at once.
//
// Usage:
//   auto* fill = new KVAnimation(KVMotion::fill, 0.0, this);
//   connect(fill, &KVAnimation::valueChanged, this, qOverload<>(&QWidget::update));
//   fill->setTarget(0.5);
class KVAnimation : public QObject {
    Q_OBJECT

public:
    KVAnimation(KVMotion::Curve curve, double initial, QObject* parent = nullptr);

    double value() const { return current; }
    double target() const { return end; }
    bool isRunning() const;

    // Moves to `target` along the curve (at once when animations are off).
    void setTarget(double target);
    // Shows `value` at once and stops any motion.
    void jumpTo(double value);

signals:
    void valueChanged();
    // The value has arrived at its target: the motion ended, or a jump or an
    // instant change (animations off) put it there.
    void finished();

private:
    void step(double progress);

    KVMotion::Curve curve;
    QVariantAnimation* clock;
    double start;
    double end;
    double current;
};
