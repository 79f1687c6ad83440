/*
 * Builds a column of caption, value, detail grid and chart, and updates those parts in place. The
 * constructor creates the fixed parts and then runs the same setters that callers use later.
 * Details are matched by label, so a known one keeps its widgets and only its value and colour
 * change; the grid is refilled when the set or order of cells differs. The backdrop is kept as
 * shared state, because cells and charts that arrive later need it too.
 */
#include "design/KVMetricBlock.h"

#include "design/KVAccessibility.h"
#include "design/KVBaselineRow.h"
#include "design/KVChart.h"
#include "design/KVElidedLabel.h"
#include "design/KVEqualColumns.h"
#include "design/KVFont.h"
#include "design/KVNumericText.h"
#include "design/KVSlot.h"
#include "design/KVSymbol.h"
#include "design/KVText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr double symbolSize = 11.0;
constexpr int maximumColumns = 3;
} // namespace

// Members are initialised in declaration order, so detailGrid_ must stay declared before
// gridLayout, which is built on it.
KVMetricBlock::KVMetricBlock(const QString& label, const std::optional<QString>& systemImage, const QString& value,
                             const std::optional<QString>& unit, const QColor& tint, Size size,
                             std::vector<Detail> details, QWidget* chart, QWidget* parent)
    : QWidget(parent), column(new QVBoxLayout(this)),
      symbolLabel_(KVText::symbol(QString(), symbolSize, symbolColor(tint))),
      captionLabel_(KVText::label(label, KVFont::caption(), KVColor::textSecondary)), valueRow(new KVBaselineRow),
      valueText_(new KVNumericText(value, valueFont(size), tint)),
      unitLabel_(KVText::label(QString(), KVFont::caption(), KVColor::textSecondary)), detailGrid_(new QWidget),
      gridLayout(new QGridLayout(detailGrid_)), tint_(tint)
{
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(headerSpacing);
    auto* captionRow = new QHBoxLayout;
    captionRow->setContentsMargins(0, 0, 0, 0);
    captionRow->setSpacing(captionSpacing);
    captionRow->addWidget(symbolLabel_);
    captionRow->addWidget(captionLabel_);
    captionRow->addStretch(1);
    header->addLayout(captionRow);
    valueRow->setSpacing(valueSpacing);
    valueRow->addWidget(valueText_);
    valueRow->addWidget(unitLabel_);
    header->addLayout(valueRow);
    column->addLayout(header);

    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setHorizontalSpacing(gridSpacing);
    gridLayout->setVerticalSpacing(gridSpacing);
    column->addWidget(detailGrid_);

    // The symbol and unit labels were created empty; these two setters give them their text, or
    // hide them when the optional is empty.
    setSystemImage(systemImage);
    setUnit(unit);
    // Hides the still empty grid. With no details, setDetails finds nothing changed and skips
    // placeCells, so without this call the grid would stay visible and take up its spacing in the
    // column.
    placeCells();
    setDetails(std::move(details));
    setChart(chart);
    KVAccessibility::combine(this);
}

const QFont& KVMetricBlock::valueFont(Size size)
{
    return size == Size::large ? KVFont::display() : KVFont::title();
}

QColor KVMetricBlock::symbolColor(const QColor& tint)
{
    return tint == KVColor::textPrimary ? KVColor::textSecondary : tint;
}

int KVMetricBlock::detailColumns(int count)
{
    // Clamps to 1...3: a count of 0 gives 1, 2 gives 2 and 7 gives 3, with the rest wrapping into
    // further rows.
    return std::min(std::max(count, 1), maximumColumns);
}

void KVMetricBlock::setLabel(const QString& label)
{
    captionLabel_->setText(label);
}

void KVMetricBlock::setSystemImage(const std::optional<QString>& systemImage)
{
    symbolLabel_->setText(systemImage ? KVSymbol::glyph(*systemImage) : QString());
    symbolLabel_->setVisible(systemImage.has_value());
}

void KVMetricBlock::setValue(const QString& value)
{
    valueText_->setText(value);
}

void KVMetricBlock::showValue(const QString& value)
{
    valueText_->showText(value);
}

QString KVMetricBlock::value() const
{
    return valueText_->text();
}

void KVMetricBlock::setUnit(const std::optional<QString>& unit)
{
    unitLabel_->setText(unit.value_or(QString()));
    unitLabel_->setVisible(unit.has_value());
}

void KVMetricBlock::setTint(const QColor& tint)
{
    tint_ = tint;
    valueText_->setColor(tint);
    // The symbol does not simply copy the tint, so its colour is derived again through
    // symbolColor, with its font kept.
    KVText::style(symbolLabel_, symbolLabel_->font(), symbolColor(tint));
}

void KVMetricBlock::setSize(Size size)
{
    valueText_->setFont(valueFont(size));
}

KVMetricBlock::Cell KVMetricBlock::makeCell(const Detail& detail)
{
    Cell cell;
    cell.widget = new QWidget;
    KVEqualColumns::makeCell(cell.widget);
    auto* stack = new QVBoxLayout(cell.widget);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(cellSpacing);
    cell.label = new KVElidedLabel(detail.label, KVFont::caption(), KVColor::textTertiary);
    cell.value = new KVNumericText(detail.value, KVFont::body(), detail.tint.value_or(KVColor::textPrimary));
    // setBackdrop reaches only the cells that exist when it is called, so a new cell takes the
    // stored surface here.
    cell.value->setBackdrop(backdrop);
    stack->addWidget(cell.label);
    stack->addWidget(cell.value);
    return cell;
}

void KVMetricBlock::setDetails(std::vector<Detail> details)
{
    QList<Cell> next;
    for (const Detail& detail : details) {
        // Reused cells are moved out of `cells`, so one cell serves at most one detail and
        // whatever remains afterwards is no longer wanted. Going from details A, B to B, C keeps
        // the cell of B, makes one for C and leaves A behind.
        const auto reused = std::find_if(cells.begin(), cells.end(),
                                         [&](const Cell& cell) { return cell.label->text() == detail.label; });
        if (reused == cells.end()) {
            next << makeCell(detail);
            continue;
        }
        Cell cell = *reused;
        cells.erase(reused);
        cell.value->setText(detail.value);
        cell.value->setColor(detail.tint.value_or(KVColor::textPrimary));
        next << cell;
    }
    // The grid is filled again only when its cells changed: new values of
    // the same details leave the layout alone.
    const bool sameCells = cells.isEmpty()
                           && std::equal(next.begin(), next.end(), placed.begin(), placed.end(),
                                         [](const Cell& a, QWidget* b) { return a.widget == b; });
    // `placed` still points at these widgets after they are deleted. That holds only because a
    // leftover cell also makes sameCells false, so placeCells rebuilds the list below.
    for (const Cell& unused : cells)
        delete unused.widget;
    // Must come before placeCells, which reads the new order from `cells`. A mere reordering has
    // no leftovers but still fails the comparison with `placed`, so it refills the grid.
    cells = next;
    details_ = std::move(details);
    if (!sameCells)
        placeCells();
}

void KVMetricBlock::placeCells()
{
    placed.clear();
    for (const Cell& cell : cells)
        placed << cell.widget;
    KVEqualColumns::fill(gridLayout, placed, detailColumns(static_cast<int>(cells.size())));
    detailGrid_->setVisible(!cells.isEmpty());
}

KVNumericText* KVMetricBlock::detailValue(const QString& label) const
{
    for (const Cell& cell : cells)
        if (cell.label->text() == label)
            return cell.value;
    return nullptr;
}

void KVMetricBlock::setChart(QWidget* chart)
{
    KVSlot::replace(chart_, chart, [this](QWidget* w) { column->addWidget(w); });
    // The cast gives null for no chart and for a widget that is not a KVChart, so neither is
    // handed a backdrop.
    if (auto* figure = qobject_cast<KVChart*>(chart_))
        figure->setBackdrop(backdrop);
}

void KVMetricBlock::setBackdrop(const KVBackdrop& surface)
{
    // Stored first, so that cells and charts created later start on the same surface.
    backdrop = surface;
    valueText_->setBackdrop(backdrop);
    for (const Cell& cell : std::as_const(cells))
        cell.value->setBackdrop(backdrop);
    if (auto* figure = qobject_cast<KVChart*>(chart_))
        figure->setBackdrop(backdrop);
}
