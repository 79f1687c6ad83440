#pragma once

#include <QProxyStyle>

// Qt's Fusion style, except that the tool bar overflow icons, which every
// menu bar asks for when it is built, are made when first drawn: making
// them reads an image file, and the image readers of every format are
// loaded to recognise it.
class DeferredIconsStyle : public QProxyStyle {
    Q_OBJECT

public:
    DeferredIconsStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
