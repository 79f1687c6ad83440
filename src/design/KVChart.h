#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class KVAnimation;

// What the bar graph and the spark line share: recent samples (oldest first)
// drawn in one colour, 32 points high and as wide as their place, moving to new
// samples with KVMotion::chart. Hidden from screen readers unless given an
// accessibility label; with one, read as a chart named "label, N samples".
class KVChart : public QWidget {
    Q_OBJECT

public:
    static constexpr int chartHeight = 32;

    void setColor(const QColor& color);
    QColor color() const { return ink; }
    void setAccessibilityLabel(const std::optional<QString>& label);
    const std::vector<double>& values() const { return samples; }

    // The name a labelled chart is read by: the label, ", ", the number of
    // samples (all of them, not only those drawn) and " samples".
    static QString accessibilityText(const QString& label, qsizetype sampleCount);
    // Whether two sample lists are the same: equal lengths and values, a
    // value that is not a number matching one that is not a number.
    static bool sameSamples(const std::vector<double>& a, const std::vector<double>& b);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    KVChart(std::vector<double> values, const QColor& color,
            const std::optional<QString>& accessibilityLabel, QWidget* parent);

    // Keeps `values` as the samples; false when they are the samples shown
    // (sameSamples).
    bool takeValues(std::vector<double> values);

    std::vector<double> samples;
    // Runs from 0 to 1 while the chart moves to new samples.
    KVAnimation* motion;

private:
    void relabel();

    QColor ink;
    std::optional<QString> label;
};
