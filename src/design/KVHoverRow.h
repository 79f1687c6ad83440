#pragma once

#include <QWidget>

class KVHoverAnimator;

// One row of a list with the pointer highlight: KVColor::surfaceHover behind
// the row while the pointer is over it (eased with KVMotion::hover), clear
// otherwise, in a rounded rectangle of radius 7 that covers the whole row.
//
// The row's content fills it. The highlight is drawn with rounded corners;
// child widgets are clipped to the row's bounds (rows keep their content clear
// of the corners).
//
// Usage: list->addWidget(new KVHoverRow(rowContent));
class KVHoverRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int cornerRadius = 7;

    explicit KVHoverRow(QWidget* content = nullptr, QWidget* parent = nullptr);

    // Replaces the row's content (the old one is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    KVHoverAnimator* hover() const { return hover_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KVHoverAnimator* hover_;
    QWidget* content_ = nullptr;
};
