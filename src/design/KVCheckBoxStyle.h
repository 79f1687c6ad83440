#pragma once

#include <QProxyStyle>

class QCheckBox;

// Labelled check boxes in the design system's look (the settings panes'
// switches): the box NativeCheckbox draws (14 points, radius 4, the accent
// with a white mark when on, KVColor::surfaceRaised with a borderStrong outline
// when off, surfaceHover under the pointer), drawn at opacity 0.4 when
// disabled; the title and focus stay the control's own.
//
// Usage: auto* box = new QCheckBox("Old Installers"); KVCheckBoxStyle::apply(box);
class KVCheckBoxStyle : public QProxyStyle {
    Q_OBJECT

public:
    KVCheckBoxStyle();

    // The application's one instance, deleted with the application.
    static KVCheckBoxStyle* shared();
    // Gives `box` this style.
    static void apply(QCheckBox* box);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
