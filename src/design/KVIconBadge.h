#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

// The small tinted symbol tile of notices, empty states and rows: the symbol
// at 11 points in `tint`, centred in 22 x 22 points on `tint` at 0.12, rounded
// with radius 6. Decoration: hidden from accessibility.
class KVIconBadge : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 22;

    KVIconBadge(const QString& systemImage, const QColor& tint, QWidget* parent = nullptr);

    void setSystemImage(const QString& systemImage);
    void setTint(const QColor& tint);
    QString systemImage() const { return systemImage_; }
    QColor tint() const { return tint_; }

    QSize sizeHint() const override { return QSize(side, side); }

    // Paints a badge into `rect` (side x side), as the widget does; for lists
    // that paint their rows.
    static void paint(QPainter& painter, const QRectF& rect, const QString& systemImage, const QColor& tint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString systemImage_;
    QColor tint_;
};
