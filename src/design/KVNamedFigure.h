#pragma once

#include <QString>

// A widget whose accessible name follows what it shows and changes often (a
// rolling value, a chart's samples): assistive technology reads the name
// from it when it asks, so nothing is set or sent while none listens
// (KVAccessibility::announceName tells an active one of a change). A name
// set with setAccessibleName() comes first.
class KVNamedFigure {
public:
    virtual ~KVNamedFigure() = default;

    // The name read now; empty for none.
    virtual QString figureName() const = 0;
};
