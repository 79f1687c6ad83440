#pragma once

#include <QRect>
#include <QWidget>

// The reading column of a screen: wraps the screen's content (the widget
// inside its vertical scroll area) so that it is padded by 24 points on every
// edge, at most 1120 - 48 points wide, and the 1120-point column is centred in
// wider windows. The content gets the column's whole width and lays itself out
// from its leading edge.
//
// Usage: scrollArea->setWidget(new KVContentColumn(screenContent));
//        scrollArea->setWidgetResizable(true);
class KVContentColumn : public QWidget {
    Q_OBJECT

public:
    static constexpr int maximumColumnWidth = 1120;
    static constexpr int padding = 24;

    explicit KVContentColumn(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

    // Where the content sits in an area of `offered` size.
    static QRect contentRect(const QSize& offered);

private:
    QWidget* content_;
};
