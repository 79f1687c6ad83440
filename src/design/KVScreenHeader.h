#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;

// The title row at the top of a screen: `title` in KVFont::title, and under it
// (only when given) `subtitle` in KVFont::body and KVColor::textSecondary,
// 4 points apart; `trailing` (buttons, usually) at the right end, top-aligned,
// at least 16 points away.
//
// Usage: new KVScreenHeader("Cleanup", QString("Find files you don't need anymore."), startButton);
class KVScreenHeader : public QWidget {
    Q_OBJECT

public:
    KVScreenHeader(const QString& title, const std::optional<QString>& subtitle, QWidget* trailing = nullptr,
                   QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const std::optional<QString>& subtitle);
    // Replaces the trailing view (the old one is deleted); nullptr for none.
    void setTrailing(QWidget* trailing);

    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* subtitleLabel() const { return subtitleLabel_; }
    QWidget* trailing() const { return trailing_; }

private:
    QHBoxLayout* row;
    QLabel* titleLabel_;
    QLabel* subtitleLabel_;
    QWidget* trailing_ = nullptr;
};
