#pragma once

#include <QSvgRenderer>
#include <QWidget>

// The application's icon, drawn from its scalable image at the widget's size
// (crisp at any scale). Decoration: hidden from accessibility.
class AppIconView : public QWidget {
    Q_OBJECT

public:
    explicit AppIconView(int side, QWidget* parent = nullptr);

    // Whether the icon's image could be read.
    bool isValid() const { return renderer.isValid(); }

    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int side;
    QSvgRenderer renderer;
};
