#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class KVIconBadge;
class QLabel;
class QVBoxLayout;

// The placeholder where a list has nothing to show: a KVIconBadge with
// `systemImage` in `tint` and `title` in KVFont::headline side by side (8
// apart), `message` under them in KVFont::body and KVColor::textSecondary
// (wrapping), then `action` when given; 12 points between the three. Title and
// message wrap, also inside a word wider than the view (a long search text),
// so they never widen it. It has no background or padding: put it in a KVPanel.
class KVEmptyState : public QWidget {
    Q_OBJECT

public:
    KVEmptyState(const QString& systemImage, const QColor& tint, const QString& title, const QString& message,
                 QWidget* action = nullptr, QWidget* parent = nullptr);

    // Replaces the action view (the old one is deleted); nullptr for none.
    void setAction(QWidget* action);

    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* messageLabel() const { return messageLabel_; }

private:
    QVBoxLayout* column;
    QLabel* titleLabel_;
    QLabel* messageLabel_;
    QWidget* actionView = nullptr;
};
