#pragma once

#include "design/KVMotion.h"

#include <QObject>

class KVFrameClock;
class QVariantAnimation;
class QWidget;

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

    double value() const { return value_; }
    double target() const { return target_; }
    bool isRunning() const;

    // Moves to `target` along the curve (at once when animations are off).
    void setTarget(double target);
    // Shows `value` at once and stops any motion.
    void jumpTo(double value);

    // Steps every `milliseconds` on the clock motions of that rate share
    // (KVFrameClock), instead of at the screen's rate: a small motion can
    // move at a lower frame rate, with the same duration and curve. Its
    // first step shows it one interval in: at once when it opens the
    // clock's beat (valueChanged() comes from setTarget()), else at the next
    // tick. 0, the default, steps with the screen. Set before the first motion.
    void setFrameInterval(int milliseconds);

    // Whether a motion drawn in `widget` can be seen: false while the widget
    // is shown, laid out, and no part of it lies in what its window shows
    // (scrolled out of a viewport), where a motion would run its clock for
    // nothing. A widget that is not shown yet, or whose place is still to be
    // laid out (awaitsLayout), counts as seen: where it stands now is not
    // where it will show, and it may come into view while the motion runs.
    // So a figure set just before its screen lays out moves as it would
    // once laid out, whatever the order of the setting and the layout.
    static bool isSeen(const QWidget* widget);
    // Whether a layout that places `widget` (one of its ancestors' layouts,
    // up to its window) is to be redone: the widget's geometry is not final.
    static bool awaitsLayout(const QWidget* widget);

signals:
    void valueChanged();
    // The value has arrived at its target: the motion ended, or a jump or an
    // instant change (animations off) put it there.
    void finished();

private:
    void step(double progress);
    // A step of a motion on the shared frame clock, `now` by that clock.
    void frame(qint64 now);
    void stop();

    KVMotion::Curve curve;
    QVariantAnimation* clock;
    double start;
    double target_;
    double value_;
    // The shared clock a lower frame rate steps on, or none.
    KVFrameClock* frames = nullptr;
    QMetaObject::Connection frameSteps;
    qint64 startedAt = 0;
};
