#pragma once

#include "design/KVMotion.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class KVAnimation;

// Shows one child at a time (one per state of a screen) and cross-fades from
// the old child to the new along a motion token.
//
//  - The old child is pictured as laid out for its last values: the layouts
//    a change made in the same turn of the event loop still owes are done
//    first (a figure that grew shows whole, not cut short).
//  - Only the part of the old child on screen is pictured (the frame may sit
//    in a scrolling area, its child many screens tall): a change costs the
//    same for a short view as for a long one. The picture's memory (a
//    screenful) is kept for the next change.
//  - The old child is hidden at once, so it takes no more clicks, keys or
//    focus and its shortcuts (ScreenKey) go dead with it: what fades out is a
//    picture of it, laid over the new child, which is live from the start.
//  - The old child is removed with deleteLater(), so a state view may ask
//    for the next state from inside its own click handler.
//  - With animations off (KVMotion::animationsEnabled()), or with setChild()
//    given no curve, the new child shows at once.
//
// The container owns its child. The child fills the container; the
// container's size hints are the child's.
//
// Usage:
//   auto* frame = new StateCrossFade;
//   frame->setChild(new IdleView(...));                    // at once
//   frame->setChild(new ResultsView(...), KVMotion::reveal); // cross-fade
class StateCrossFade : public QWidget {
    Q_OBJECT

public:
    explicit StateCrossFade(QWidget* parent = nullptr);
    ~StateCrossFade() override;

    // Shows `child` in place of the current one, at once.
    void setChild(QWidget* child);
    // Shows `child` in place of the current one, cross-fading along `motion`.
    void setChild(QWidget* child, KVMotion::Curve motion);

    QWidget* child() const { return child_; }
    // Whether a picture of an old child is still fading out.
    bool isFading() const;
    // How much of the old child's picture still shows, 1 to 0 (0 when none).
    double fadingOpacity() const;
    // Where the fading picture lies in the frame (empty when none), and the
    // size of that picture in points.
    QRect fadingArea() const;
    QSize fadingPictureSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Snapshot;

    void replace(QWidget* child, const KVMotion::Curve* motion);
    void endFade();

    QPointer<QWidget> child_;
    Snapshot* snapshot;
    // The memory of the last picture, reused while large enough.
    QPixmap buffer;
    KVAnimation* fade = nullptr;
};
