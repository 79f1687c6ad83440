#pragma once

#include "design/KVNavTab.h"
#include "design/KVSelectableButton.h"

// One tab of the navigation bar: the tab's symbol and title in
// KVFont::captionMedium, 6 points apart, 12 points left and right, 28 points
// high, rounded with radius 7; the tab's explanation is its tooltip.
//
// | state                 | background            | symbol       | title         |
// | selected              | KVColor::accentSoft   | accent       | textPrimary   |
// | not selected, hovered | KVColor::surfaceHover | textTertiary | textSecondary |
// | not selected          | clear                 | textTertiary | textSecondary |
//
// Selection wins over hover; hover changes ease with KVMotion::hover, a change
// of selection shows at once. A selected tab carries the selected trait.
class KVNavTabButton : public KVSelectableButton {
    Q_OBJECT

public:
    static constexpr int tabHeight = 28;
    static constexpr int horizontalPadding = 12;
    static constexpr int symbolSpacing = 6;
    static constexpr int cornerRadius = 7;

    explicit KVNavTabButton(KVNavTab tab, QWidget* parent = nullptr);

    KVNavTab tab() const { return tab_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int symbolWidth() const;

    KVNavTab tab_;
};
