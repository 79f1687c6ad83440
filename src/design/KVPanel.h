#pragma once

#include <QColor>
#include <QWidget>

class KVHoverAnimator;
class QVBoxLayout;

// The card that groups content: the content padded by `padding` on all edges,
// spanning the full width offered, on KVColor::surface with a 1-point
// KVColor::border outline, rounded with radius 12. A hoverable panel changes to
// KVColor::surfaceRaised with a KVColor::borderStrong outline while the pointer
// is over it (eased with KVMotion::hover); one that is not hoverable never
// changes. Figures on it that paint its surface under themselves (KVBackdrop)
// are repainted with it at every step of the change.
//
// Usage: auto* panel = new KVPanel(false, 16, listWidget);
class KVPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int cornerRadius = 12;

    KVPanel(bool hoverable, int padding, QWidget* content = nullptr, QWidget* parent = nullptr);

    // Replaces the content (the old one is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    void setHoverable(bool hoverable);
    bool isHoverable() const;
    void setPadding(int padding);

    KVHoverAnimator* hover() const { return hover_; }
    // The colour of the inside now (the hover's mix while it changes): the
    // backdrop of figures drawn on the panel (KVBackdrop).
    QColor surfaceColor() const;

    // The part of a panel of `rect` to draw for a repaint of `exposed`: the
    // panel itself, cut short one corner's breadth and more beyond the
    // exposed area (so its cut edges and false corners fall outside it). A
    // panel many screens tall (a long list's) is drawn for the screenful
    // shown, not along its whole length.
    static QRect paintedShape(const QRect& rect, const QRect& exposed, int radius = cornerRadius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Repaints the opaque widgets inside the panel, which paint its surface
    // under themselves.
    void repaintOpaqueContent();

    KVHoverAnimator* hover_;
    QVBoxLayout* box;
    QWidget* content_ = nullptr;
};
