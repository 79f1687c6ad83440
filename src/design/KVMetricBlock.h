#pragma once

#include "design/KVBackdrop.h"
#include "design/KVColor.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class KVBaselineRow;
class KVElidedLabel;
class KVNumericText;
class QGridLayout;
class QLabel;
class QVBoxLayout;

// The labelled figure of tiles, panels and sheets, top to bottom, 12 apart:
//  - a caption row (6 apart): the symbol `systemImage` at 11 points, then
//    `label` in KVFont::caption and KVColor::textSecondary;
//  - 4 below it, the value row on one baseline (4 apart): `value` in the font
//    of `size`, coloured `tint`, then `unit` in KVFont::caption and
//    KVColor::textSecondary;
//  - the details (only when there are any): a grid of min(count, 3) equal
//    columns (8 apart, rows 8 apart), filled row by row; each cell is the
//    detail's label (KVFont::caption, KVColor::textTertiary) over its value
//    (KVFont::body, the detail's tint or KVColor::textPrimary), 2 apart, each
//    one line cut with "…";
//  - the chart (any widget, for example a KVSparkLine), unchanged.
//
// The symbol takes the tint, except that an untinted block (tint equal to
// KVColor::textPrimary) draws it in KVColor::textSecondary. A new value, and
// a new value of a detail with the same label, rolls into place with
// KVMotion::fade (digits of the UI face are tabular); other changes show at
// once.
//
// A screen reader reads the block as one element: caption, value, unit, the
// detail texts and whatever the chart exposes.
//
// Usage:
//   auto* cpu = new KVMetricBlock("CPU", QString("cpu"), "23", QString("%"), KVColor::textPrimary,
//                                 KVMetricBlock::Size::medium, {}, new KVSparkLine(history, KVColor::accent));
class KVMetricBlock : public QWidget {
    Q_OBJECT

public:
    // The value's font: large KVFont::display, medium KVFont::title.
    enum class Size { large, medium };

    // One pair under the value, identified by its label (labels within one
    // block are distinct).
    struct Detail {
        QString label;
        QString value;
        // None draws the value in KVColor::textPrimary.
        std::optional<QColor> tint;

        friend bool operator==(const Detail&, const Detail&) = default;
    };

    static constexpr int spacing = 12;
    static constexpr int headerSpacing = 4;
    static constexpr int captionSpacing = 6;
    static constexpr int valueSpacing = 4;
    static constexpr int gridSpacing = 8;
    static constexpr int cellSpacing = 2;

    KVMetricBlock(const QString& label, const std::optional<QString>& systemImage, const QString& value,
                  const std::optional<QString>& unit, const QColor& tint = KVColor::textPrimary,
                  Size size = Size::large, std::vector<Detail> details = {}, QWidget* chart = nullptr,
                  QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setSystemImage(const std::optional<QString>& systemImage);
    // Rolls to the new value.
    void setValue(const QString& value);
    // Shows the new value at once, ending any roll.
    void showValue(const QString& value);
    void setUnit(const std::optional<QString>& unit);
    void setTint(const QColor& tint);
    QColor tint() const { return tint_; }
    void setSize(Size size);
    // Details whose label was shown before roll to their new value.
    void setDetails(std::vector<Detail> details);
    // Replaces the chart (the old one is deleted); nullptr for none.
    void setChart(QWidget* chart);
    // The surface the block stands on: its value, the detail values and a
    // KVChart chart paint it under themselves (KVBackdrop), now and after
    // any change.
    void setBackdrop(const KVBackdrop& backdrop);

    QString value() const;
    const std::vector<Detail>& details() const { return details_; }
    QWidget* chart() const { return chart_; }

    // The parts, for layout and tests.
    QLabel* symbolLabel() const { return symbolLabel_; }
    QLabel* captionLabel() const { return captionLabel_; }
    KVNumericText* valueText() const { return valueText_; }
    QLabel* unitLabel() const { return unitLabel_; }
    QWidget* detailGrid() const { return detailGrid_; }
    // The value of the detail labelled `label`, or nullptr.
    KVNumericText* detailValue(const QString& label) const;

    // The value's font for `size`.
    static const QFont& valueFont(Size size);
    // The symbol's colour for `tint`.
    static QColor symbolColor(const QColor& tint);
    // The number of detail columns for `count` details: 1, 2 or 3.
    static int detailColumns(int count);

private:
    struct Cell {
        QWidget* widget;
        KVElidedLabel* label;
        KVNumericText* value;
    };
    Cell makeCell(const Detail& detail);
    void placeCells();

    QVBoxLayout* column;
    QLabel* symbolLabel_;
    QLabel* captionLabel_;
    KVBaselineRow* valueRow;
    KVNumericText* valueText_;
    QLabel* unitLabel_;
    QWidget* detailGrid_;
    QGridLayout* gridLayout;
    QWidget* chart_ = nullptr;
    QColor tint_;
    KVBackdrop backdrop;
    std::vector<Detail> details_;
    QList<Cell> cells;
    // The cells' widgets as the grid holds them, in order.
    QList<QWidget*> placed;
};
