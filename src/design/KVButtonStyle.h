#pragma once

#include <QColor>
#include <QProxyStyle>

#include <optional>

class QPushButton;

// What the two text-button styles share: a QPushButton drawn as a rounded
// rectangle of radius 7, 28 points high, its title in KVFont::headline with
// 16 points left and right; the pressed fill shows at once (no animation) and
// nothing reacts to hover; a disabled button is drawn at opacity 0.4. The
// button is reached with Tab (a click takes no focus), and keyboard focus shows
// a 2-point ring inside the shape.
//
// The style decides only the look: the action, keyboard shortcut and enabled
// state belong to the button. As everywhere in Qt, a '&' in the title marks a
// mnemonic: write "Scan && free up space" to show "Scan & free up space".
//
// Use KVPrimaryButtonStyle::apply() or KVSecondaryButtonStyle::apply().
class KVButtonStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int buttonHeight = 28;
    static constexpr int horizontalPadding = 16;
    static constexpr int cornerRadius = 7;
    static constexpr double disabledOpacity = 0.4;

    struct Look {
        QColor fill;
        QColor pressedFill;
        QColor label;
        std::optional<QColor> stroke;
        QColor focusRing;
    };

    explicit KVButtonStyle(const Look& look);

    const Look& look() const { return look_; }

    void polish(QWidget* widget) override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;

private:
    Look look_;
};
