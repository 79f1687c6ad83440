#pragma once

#include "design/KVSelectableButton.h"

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
class KVChip : public KVSelectableButton {
    Q_OBJECT

public:
    static constexpr int chipHeight = 24;
    static constexpr int horizontalPadding = 10;
    static constexpr int cornerRadius = 7;

    explicit KVChip(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
