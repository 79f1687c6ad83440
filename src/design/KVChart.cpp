#include "design/KVChart.h"

#include "design/KVAccessibility.h"

#include <QWidget>

namespace KVChart {

QString accessibilityText(const QString& label, qsizetype sampleCount)
{
    return label + QStringLiteral(", ") + QString::number(sampleCount) + QStringLiteral(" samples");
}

void applyAccessibility(QWidget* chart, const std::optional<QString>& label, qsizetype sampleCount)
{
    KVAccessibility::hide(chart, !label.has_value());
    if (label) {
        KVAccessibility::setRole(chart, QAccessible::Chart);
        chart->setAccessibleName(accessibilityText(*label, sampleCount));
    } else {
        chart->setAccessibleName(QString());
    }
}

} // namespace KVChart
