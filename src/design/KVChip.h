#pragma once

#include <QAbstractButton>

class KVHoverAnimator;

// One chip of a KVChipPicker: `title` in KVFont::captionMedium, 10 points left
// and right, 24 points high, rounded with radius 7.
//
// | state            | fill                  | outline               | title         |
// | selected         | KVColor::accentSoft   | accent at 0.28        | textPrimary   |
// | hovered          | KVColor::surfaceHover | KVColor::border       | textSecondary |
// | neither          | KVColor::surfaceRaised| KVColor::border       | textSecondary |
//
// Selection wins over hover; hover changes ease with KVMotion::hover, a change
// of selection shows at once. A selected chip carries the selected trait.
class KVChip : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int chipHeight = 24;
    static constexpr int horizontalPadding = 10;
    static constexpr int cornerRadius = 7;

    explicit KVChip(const QString& title, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected; }

    KVHoverAnimator* hover() const { return hoverAnimator; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KVHoverAnimator* hoverAnimator;
    bool selected = false;
};
