#pragma once

#include <QString>

#include <optional>

class QWidget;

// What the bar graph and the spark line share: their height and how they
// present themselves to screen readers.
namespace KVChart {

// Charts are 32 points high and as wide as their place.
inline constexpr int height = 32;

// The name a labelled chart is read by: the label, ", ", the number of
// samples (all of them, not only those drawn) and " samples".
QString accessibilityText(const QString& label, qsizetype sampleCount);

// Hides `chart` from screen readers when `label` is absent; otherwise makes it
// a chart element named accessibilityText(label, sampleCount).
void applyAccessibility(QWidget* chart, const std::optional<QString>& label,
                        qsizetype sampleCount);

} // namespace KVChart
