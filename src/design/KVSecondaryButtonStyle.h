#pragma once

#include "design/KVButtonStyle.h"

// The button style of every other action: KVColor::surfaceRaised
// (KVColor::surface while pressed) with a 1-point KVColor::border outline and
// the title in KVColor::textPrimary. See KVButtonStyle.
//
// Usage: auto* cancel = new QPushButton("Cancel"); KVSecondaryButtonStyle::apply(cancel);
class KVSecondaryButtonStyle : public KVButtonStyle {
    Q_OBJECT

public:
    KVSecondaryButtonStyle();

    // The application's one instance.
    static KVSecondaryButtonStyle* shared();
    // Gives `button` this style.
    static void apply(QPushButton* button);
};
