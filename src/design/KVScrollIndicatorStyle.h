#pragma once

#include <QProxyStyle>

class QScrollBar;

// The look of quiet scroll bars (see KVScrollIndicators): `thickness` points
// across, no arrow buttons, no track, and a handle inset by `handleInset`
// on every side with corners of `handleRadius`, in KVColor::borderStrong,
// KVColor::textTertiary while the pointer is over it. The handle is at least
// `minimumHandleLength` long (inset included: its drawn shape is 2 ×
// `handleInset` shorter); with nothing to scroll it fills the whole bar.
//
// Everything but the scroll bars' looks and geometry (hints such as where a
// click on the page moves to, hover tracking) is the Fusion style's, as
// everywhere in the application. One instance serves every scroll bar.
//
// Usage: KVScrollIndicatorStyle::apply(area->verticalScrollBar());
class KVScrollIndicatorStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int thickness = 8;
    static constexpr int handleInset = 1;
    static constexpr double handleRadius = 3;
    static constexpr int minimumHandleLength = 26;

    KVScrollIndicatorStyle();

    // The application's one instance, deleted with the application.
    static KVScrollIndicatorStyle* shared();
    // Gives `bar` this style.
    static void apply(QScrollBar* bar);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
};
