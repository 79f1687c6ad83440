#pragma once

#include <QColor>
#include <QString>

#include <optional>

// What one metric tile of a screen's grid shows: a medium KVMetricBlock and,
// under it, an optional line of text in the caption style.
struct MetricTile {
    QString label;
    QString systemImage;
    QString value;
    std::optional<QString> unit;
    QColor tint;
    // The text under the figure; none for a tile without one.
    std::optional<QString> caption;
    // How many lines that text may take (cut in the middle when it is one).
    int captionLines = 1;

    friend bool operator==(const MetricTile&, const MetricTile&) = default;
};
