#pragma once

#include <QRectF>
#include <QWidget>

class QPainter;
class QVBoxLayout;

// The card every in-window sheet is drawn in: a fixed width (padding
// included), the content padded by 24 on every edge, as high as the content
// needs, on KVColor::surface with a 1-point KVColor::borderStrong outline,
// rounded with radius 16. Its shadow (black at 0.4, blur 24, 12 down) falls on
// what lies under the card, so KVSheetPresenter draws it there.
//
// Clicks on the card stay on the card: they never reach the dimmer behind it.
//
// Usage: auto* card = new KVSheetCard(556, detailContent);
class KVSheetCard : public QWidget {
    Q_OBJECT

public:
    static constexpr int defaultWidth = 460;
    static constexpr int padding = 24;
    static constexpr int cornerRadius = 16;

    explicit KVSheetCard(int width = defaultWidth, QWidget* content = nullptr, QWidget* parent = nullptr);

    void setCardWidth(int width);
    // Replaces the content (the old one is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    // Draws the shadow of a card lying at `card` (in the painter's
    // coordinates).
    static void paintShadow(QPainter& painter, const QRectF& card);

    // The card's width, and the height its content needs at that width.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QVBoxLayout* box;
    QWidget* content_ = nullptr;
};
