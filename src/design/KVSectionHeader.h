#pragma once

#include <QString>
#include <QWidget>

class KVBaselineRow;
class QLabel;

// The title row above a section: `title` in KVFont::headline and
// KVColor::textPrimary, `trailing` (a caption, a pill, a row of them) at the
// right end, at least 8 points away, both on the same text baseline.
class KVSectionHeader : public QWidget {
    Q_OBJECT

public:
    KVSectionHeader(const QString& title, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // Replaces the trailing view (the old one is deleted); nullptr for none.
    void setTrailing(QWidget* trailing);

    QLabel* titleLabel() const { return titleLabel_; }
    QWidget* trailing() const { return trailing_; }

private:
    KVBaselineRow* row;
    QLabel* titleLabel_;
    QWidget* trailing_ = nullptr;
};
