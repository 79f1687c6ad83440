#pragma once

#include <QWidget>

// The hairline between rows of a list: 1 point of KVColor::border, as wide as
// its place. Lists put one after every row but the last.
class KVRowDivider : public QWidget {
    Q_OBJECT

public:
    explicit KVRowDivider(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(0, 1); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
