#pragma once

#include "design/KVButtonStyle.h"

// The button style of main actions: KVColor::accent (KVColor::accentPressed
// while pressed) with the title in KVColor::onAccent. See KVButtonStyle.
//
// Usage: auto* scan = new QPushButton("Start scan"); KVPrimaryButtonStyle::apply(scan);
class KVPrimaryButtonStyle : public KVButtonStyle {
    Q_OBJECT

public:
    KVPrimaryButtonStyle();

    // The application's one instance.
    static KVPrimaryButtonStyle* shared();
    // Gives `button` this style.
    static void apply(QPushButton* button);
};
