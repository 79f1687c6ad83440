#pragma once

#include <QString>

// The button at the trailing end of a screen's header: its title, whether it
// takes the primary style (else the secondary one), whether it is enabled and
// its help text.
struct HeaderButton {
    QString title;
    bool primary = false;
    bool enabled = true;
    QString helpText;

    friend bool operator==(const HeaderButton&, const HeaderButton&) = default;
};
