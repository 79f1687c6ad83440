#pragma once

#include "design/KVMotion.h"

#include <QWidget>

class KVAnimation;

// A part of a screen's column that comes and goes: shown, it is as tall as
// `gap` points and its content under them; hidden, it takes no room (it is
// hidden, so the column adds no spacing for it either). Between the two it
// moves along a motion token: the room opens or closes, moving what lies
// below, while the content fades in or out at its place under the gap. With
// animations off, or without a motion, every change shows at once.
//
// The frame owns its content. It stands where the column would have put the
// content, with the column's spacing before it given as `gap` (so the column
// puts it right after the part above it, with no spacing of its own).
//
// Usage:
//   auto* removed = new RevealFrame(buildRemovedList(), 24);
//   block->addWidget(removed);               // after the summary card
//   removed->setShown(true, KVMotion::state);
class RevealFrame : public QWidget {
    Q_OBJECT

public:
    RevealFrame(QWidget* content, int gap, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // Whether the content is wanted (it may still be on its way).
    bool isShown() const;
    void setShown(bool shown, KVMotion::Curve motion);
    void setShown(bool shown);
    // How much of the room is open: 0 hidden ... 1 shown.
    double openPart() const;
    bool isMoving() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int contentHeight(int width) const;
    void placeContent();
    void step();
    // Lets every layout above take the frame's new height at once.
    void settleColumn();

    QWidget* content_;
    int gap;
    KVAnimation* motion = nullptr;
    double target = 0.0;
};
