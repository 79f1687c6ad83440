#pragma once

#include "design/KVStaticTextWidget.h"

#include <QColor>

// A small tinted status label: `text` in KVFont::caption and the tone's colour
// on the tone's colour at 0.12, padded 4 above and below and 8 left and right,
// rounded with radius 7. Read as static text.
class KVStatusPill : public KVStaticTextWidget {
    Q_OBJECT

public:
    // The tones of pills and notices, in this order.
    enum class Tone { neutral, safe, warning, danger, accent };

    // The tone's colour: neutral KVColor::textSecondary, safe KVColor::safe,
    // warning KVColor::warning, danger KVColor::danger, accent KVColor::accent.
    static QColor color(Tone tone);
    // The symbol a notice of this tone shows.
    static QString noticeSymbol(Tone tone);

    KVStatusPill(const QString& text, Tone tone, QWidget* parent = nullptr);

    void setTone(Tone tone);
    Tone tone() const { return tone_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone tone_;
};
