#pragma once

class QWidget;
class TabScreenInputsProtocol;

// A screen of a main window's tab, as the root view holds it: fed in place
// with the values of the moment, and built ahead as a spare before its tab
// is chosen. A screen that watches its own sources (Cleanup) is fed nothing.
class TabScreenProtocol {
public:
    virtual ~TabScreenProtocol() = default;

    // The widget that is the screen.
    virtual QWidget* screenWidget() = 0;
    // Takes its values from `inputs`, changing what it shows in place. A
    // switch feeds the screen just before it shows.
    virtual void feed(TabScreenInputsProtocol& inputs) = 0;
    // After feed, on a screen that shows: opens or closes what only a shown
    // screen opens (the focused category's sheet).
    virtual void feedShown(TabScreenInputsProtocol& inputs);
    // For a spare, never shown yet: builds ahead what feed(inputs) would
    // build (rows, legend entries), leaving every shown figure as it is.
    virtual void prepare(TabScreenInputsProtocol& inputs);
};
