#pragma once

#include <QImage>
#include <QWidget>

// The application's icon, drawn from its scalable image at the widget's size
// in device pixels (crisp at any scale). The image is read through Qt's SVG
// image-format plugin, which is loaded only once an icon is drawn or checked.
// Decoration: hidden from accessibility.
class AppIconView : public QWidget {
    Q_OBJECT

public:
    explicit AppIconView(int side, QWidget* parent = nullptr);

    // Whether the icon's image could be read.
    bool isValid() const;

    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The icon drawn at the widget's size for a device pixel ratio, read
    // again only when the ratio changes.
    const QImage& pictureAt(qreal ratio) const;

    int side;
    mutable QImage picture;
};
