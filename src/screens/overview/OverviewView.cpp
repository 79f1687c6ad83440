/*
 * Builds the Overview's widgets once and then feeds them new figures in place. The constructor
 * runs the make functions, which create mostly empty labels, charts and rows, and ends in setData,
 * which stores the new data and calls the update functions for the parts whose inputs changed.
 * Those functions read data_ and turn it into texts through OverviewRules, so data_ must be
 * replaced before they run. Column counts follow a separate path: a resize of the content widget
 * reaches eventFilter, which calls updateColumns. Clicks leave as signals, and those on rows and
 * segments first pass the selectable flag in selectRow.
 */
#include "OverviewView.h"

#include "design/FocusKeeper.h"
#include "design/KVElidedLabel.h"
#include "design/KVAccessibility.h"
#include "design/KVAnimation.h"
#include "design/KVBarGraph.h"
#include "design/KVBaselineRow.h"
#include "design/KVColor.h"
#include "design/KVContentColumn.h"
#include "design/KVEmptyState.h"
#include "design/KVFont.h"
#include "design/KVMetricBlock.h"
#include "design/KVNumericText.h"
#include "design/KVBackdrop.h"
#include "design/KVPanel.h"
#include "design/KVPrimaryButtonStyle.h"
#include "design/KVProgressBar.h"
#include "design/KVRowDivider.h"
#include "design/KVScrollIndicators.h"
#include "design/KVSecondaryButtonStyle.h"
#include "design/KVSectionHeader.h"
#include "design/KVSegmentedStorageBar.h"
#include "design/KVSparkLine.h"
#include "design/KVStatusPill.h"
#include "design/KVStorageComposition.h"
#include "design/KVText.h"
#include "design/KVWrappingLabel.h"
#include "engine/models/CleanCategory.h"
#include "engine/util/ByteFormatter.h"
#include "screens/common/ColumnGrid.h"
#include "screens/common/FreeSpaceLevel.h"
#include "screens/common/ScreenKey.h"
#include "screens/common/ScreenLayout.h"
#include "screens/common/TabScreenInputsProtocol.h"
#include "screens/overview/OverviewRules.h"
#include "screens/overview/StorageCategoryRow.h"
#include "screens/overview/StorageRowList.h"

#include <QEvent>
#include <utility>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Rules = OverviewRules;

namespace {

constexpr int sectionSpacing = 24;
constexpr int tilePadding = 16;
// The memory and CPU charts get this fixed range for their shares; the free-space trend passes
// std::nullopt instead.
constexpr KVSparkLine::Domain unitDomain{0.0, 1.0};
const QString trendSentence = QStringLiteral("Free-space trend builds while Kuvro is open.");

// The charts take a std::vector while the data holds QLists, so the readings are copied.
std::vector<double> values(const QList<double>& list)
{
    return std::vector<double>(list.begin(), list.end());
}

} // namespace

// The order matters: the make functions fill the widget pointers that setData and updateColumns
// use without a null check.
OverviewView::OverviewView(const OverviewData& data, QWidget* parent) : QScrollArea(parent), data_(data)
{
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width. With the horizontal scroll bar off, a narrow
    // window is met by fewer columns, not by scrolling sideways.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KVScrollIndicators::apply(this);
    // No focus stop of its own: Tab reaches the controls inside, which scroll into view.
    setFocusPolicy(Qt::NoFocus);
    // This is a copy of the viewport's palette, so the new colour counts only once it is set back.
    // Auto-fill then makes Qt paint it behind the content.
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, KVColor::background);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);

    content = new QWidget;
    QVBoxLayout* column = ScreenLayout::columnLayout(content, sectionSpacing);
    column->addWidget(makeStorageSection());
    column->addWidget(makeScanRow());
    column->addWidget(makeTiles());
    column->addWidget(makePanels());
    column->addStretch(1);
    // Installed after the sections are made, since a resize leads to updateColumns, which needs
    // both grids and the storage bar.
    content->installEventFilter(this);
    auto* contentColumn = new KVContentColumn(content);
    contentColumn->setAutoFillBackground(false);
    setWidget(contentColumn);
    // A row that goes or stops opening anything leaves the focus on the
    // screen, on its scan button.
    new FocusKeeper(this, [this] { return QList<QWidget*>{scanButton_}; });

    // data_ already equals this value, so comparing old with new would find no change; it is the
    // unset fed flag that makes this first call fill each part.
    setData(data);
}

// Lays out the headline block, the bar and the usage line with empty texts; updateStorage fills
// them.
QWidget* OverviewView::makeStorageSection()
{
    headlineText_ = new KVNumericText(QString(), KVFont::display(), KVColor::textPrimary);
    auto* headlineRow = new QWidget;
    auto* baseline = new KVBaselineRow(headlineRow);
    baseline->setSpacing(8);
    baseline->addWidget(headlineText_);
    baseline->addWidget(KVText::label(QStringLiteral("available"), KVFont::title(), KVColor::textSecondary));
    baseline->addStretch(0);
    verdictLabel_ = KVText::label(QString(), KVFont::body(), KVColor::textSecondary);

    volumeLabel_ = KVText::label(QString(), KVFont::caption(), KVColor::textSecondary);
    auto* volume = new QWidget;
    auto* volumeRow = new QHBoxLayout(volume);
    volumeRow->setContentsMargins(0, 4, 0, 0);
    volumeRow->setSpacing(6);
    volumeRow->addWidget(KVText::symbol(QStringLiteral("internaldrive"), 11, KVColor::textTertiary), 0,
                         Qt::AlignVCenter);
    volumeRow->addWidget(volumeLabel_, 0, Qt::AlignVCenter);

    auto* top = new QWidget;
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(0);
    topRow->addWidget(ScreenLayout::column({headlineRow, verdictLabel_}, 4), 0, Qt::AlignTop);
    topRow->addSpacing(16);
    topRow->addStretch(1);
    topRow->addWidget(volume, 0, Qt::AlignTop);

    storageBar_ = new KVSegmentedStorageBar({}, 0, KVSegmentedStorageBar::Height::regular, true, 1);
    // The segment carries only a label, so the row's identifier is looked up in the data held at
    // the moment of the click. A segment without a row of the same title does nothing.
    connect(storageBar_, &KVSegmentedStorageBar::segmentSelected, this, [this](const KVStorageSegment& segment) {
        if (const std::optional<QString> id = Rules::rowForSegment(data_.composition.rows(), segment.label))
            selectRow(*id);
    });

    usageLabel_ = KVText::label(QString(), KVFont::caption(), KVColor::textSecondary);
    dot = KVText::label(QStringLiteral("·"), KVFont::caption(), KVColor::textTertiary);
    noteLabel_ = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    // A new note fades in.
    auto* noteOpacity = new QGraphicsOpacityEffect(noteLabel_);
    // The label takes ownership of the effect. The animation is a child of the label too, and the
    // label is the connection's context, so the handler cannot run after the label is gone.
    noteLabel_->setGraphicsEffect(noteOpacity);
    // Starts at 1.0, fully opaque; updateStorage drops it to 0 when the note's text changes.
    noteFade = new KVAnimation(KVMotion::fade, 1.0, noteLabel_);
    connect(noteFade, &KVAnimation::valueChanged, noteLabel_,
            [this, noteOpacity] { noteOpacity->setOpacity(noteFade->value()); });
    auto* usage = new QWidget;
    auto* usageRow = new QHBoxLayout(usage);
    usageRow->setContentsMargins(0, 0, 0, 0);
    usageRow->setSpacing(8);
    usageRow->addWidget(usageLabel_, 0, Qt::AlignVCenter);
    usageRow->addWidget(dot, 0, Qt::AlignVCenter);
    usageRow->addWidget(noteLabel_, 0, Qt::AlignVCenter);
    usageRow->addStretch(1);

    return ScreenLayout::column({top, storageBar_, usage}, 12);
}

QWidget* OverviewView::makeScanRow()
{
    // The doubled ampersand shows as a single one; alone it would mark a keyboard mnemonic.
    scanButton_ = new QPushButton(QStringLiteral("Scan && free up space"));
    KVPrimaryButtonStyle::apply(scanButton_);
    scanButton_->setAccessibleName(QStringLiteral("Scan your home folders for files that can be cleaned"));
    // Connected signal to signal: a click is passed on as scanRequested, and the view starts no
    // scan itself.
    connect(scanButton_, &QPushButton::clicked, this, &OverviewView::scanRequested);
    ScreenKey::defaultAction(scanButton_, this);
    lastScanLabel_ = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(scanButton_, 0, Qt::AlignVCenter);
    layout->addWidget(lastScanLabel_, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

// Builds the four tiles from absent samples, so they show placeholder figures until setData runs.
// shownTiles stays empty here, which makes the first applyTile set each figure.
QWidget* OverviewView::makeTiles()
{
    QWidget* placeholder = makeFreeSpacePlaceholder();

    memoryChart = new KVSparkLine({}, KVColor::purple, unitDomain);
    cpuChart = new KVSparkLine({}, KVColor::blue, unitDomain);
    diskPlaceholder = new KVSparkLine({}, KVColor::warning, unitDomain);

    // The order fixes the indices used later: 0 storage, 1 memory, 2 CPU, 3 disk activity.
    // updateTiles addresses tiles_ and shownTiles by these numbers, so a reordering must change
    // both places.
    const std::array<std::pair<Rules::Tile, QWidget*>, 4> tiles = {{
        {Rules::storageTile({}), placeholder},
        {Rules::memoryTile(std::nullopt), memoryChart},
        {Rules::cpuTile(std::nullopt), cpuChart},
        {Rules::diskTile(std::nullopt), diskPlaceholder},
    }};
    QList<QWidget*> cells;
    for (const auto& [tile, chart] : tiles) {
        auto* block = new KVMetricBlock(tile.label, tile.symbol, tile.value, tile.unit, tile.tint,
                                        KVMetricBlock::Size::large, tile.details, chart);
        tiles_.append(block);
        // The block goes into the grid inside its panel, while tiles_ keeps the block itself,
        // because later updates address the block.
        auto* panel = new KVPanel(true, tilePadding, block);
        // The figures that change every second paint the tile's surface
        // under themselves: their frames repaint them alone.
        block->setBackdrop(KVBackdrop([panel] { return panel->surfaceColor(); }));
        cells.append(panel);
    }
    tileGrid_ = new ColumnGrid(cells);
    return tileGrid_;
}

// Called by makeTiles, and again by updateTiles when the history drops below two readings. Each
// call points freeBar at the newly made bar.
QWidget* OverviewView::makeFreeSpacePlaceholder()
{
    freeBar = new KVProgressBar(0, KVColor::safe);
    // Kept in step with the new bar's colour, as updateTiles compares against this copy to decide
    // whether to recolour.
    freeBarTint = KVColor::safe;
    auto* placeholder = new QWidget;
    QVBoxLayout* column = ScreenLayout::columnLayout(placeholder, 4);
    // The stretch takes the spare height above, so the bar and the sentence sit at the bottom.
    column->addStretch(1);
    column->addWidget(freeBar);
    // One line where the tile is wide enough; where it is not, the tile grows
    // for a second line rather than cutting the sentence short.
    column->addWidget(new KVWrappingLabel(trendSentence, KVFont::caption(), KVColor::textTertiary));
    // Keeps the placeholder at least as tall as a chart even when the bar and the sentence need
    // less.
    placeholder->setMinimumHeight(KVChart::chartHeight);
    return placeholder;
}

QWidget* OverviewView::makePanels()
{
    panelGrid_ = new ColumnGrid({makeSpacePanel(), makePotentialPanel()});
    return panelGrid_;
}

// The header note repeats the storage section's breakdown note; updateStorage sets both. A
// selected row goes through selectRow, as a clicked segment does.
QWidget* OverviewView::makeSpacePanel()
{
    breakdownHeaderNote_ = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    rowList = new StorageRowList(true);
    connect(rowList, &StorageRowList::rowSelected, this, &OverviewView::selectRow);
    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("Where your space goes"), breakdownHeaderNote_),
                                 new KVPanel(false, 8, rowList)},
                                8);
}

// Builds both states of the panel, the scan result and the "Not scanned yet" view, in one column.
// updatePotential shows exactly one of them, so switching needs no rebuilding.
QWidget* OverviewView::makePotentialPanel()
{
    potentialPill_ = new KVStatusPill(QString(), KVStatusPill::Tone::neutral);

    reclaimableBlock_ = new KVMetricBlock(QStringLiteral("Safe to remove"), QStringLiteral("sparkles"), QString(),
                                          QString(), KVColor::safe, KVMetricBlock::Size::large);
    reclaimableSentence_ = new KVWrappingLabel(QString(), KVFont::caption(), KVColor::textSecondary);
    auto* lines = new QWidget;
    // Keeps the layout, not the widget, because updatePotential adds the category lines to it
    // later.
    lineList = ScreenLayout::columnLayout(lines, 0);
    reviewButton_ = new QPushButton(QStringLiteral("Review cleanup"));
    KVPrimaryButtonStyle::apply(reviewButton_);
    connect(reviewButton_, &QPushButton::clicked, this, &OverviewView::reviewRequested);
    auto* review = new QWidget;
    auto* reviewRow = new QHBoxLayout(review);
    reviewRow->setContentsMargins(0, 0, 0, 0);
    reviewRow->addWidget(reviewButton_);
    reviewRow->addStretch(1);
    reclaimableView_ = ScreenLayout::column({reclaimableBlock_, reclaimableSentence_, lines, review}, 12);

    startScanButton_ = new QPushButton(QStringLiteral("Start scan"));
    KVSecondaryButtonStyle::apply(startScanButton_);
    // Emits the same signal as the main scan button, so a listener handles both alike.
    connect(startScanButton_, &QPushButton::clicked, this, &OverviewView::scanRequested);
    notScannedView_ = new KVEmptyState(QStringLiteral("sparkles"), KVColor::accent, QStringLiteral("Not scanned yet"),
                                       QStringLiteral("Run Kuvro's scan to find %1 that are safe to remove. "
                                                      "The scan is read-only.")
                                           .arg(CleanCategory::findList()),
                                       startScanButton_);

    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("Cleanup potential"), potentialPill_),
                                 new KVPanel(false, 16, ScreenLayout::column({reclaimableView_, notScannedView_}, 0))},
                                8);
}

void OverviewView::setData(const OverviewData& data)
{
    // Each part is set only when its own inputs changed: the monitor's
    // update every second leaves the storage section, the rows and the
    // cleanup potential untouched (no relayout, no repaint).
    const bool first = !fed;
    // Set before the updates run; from the next call on, only the comparisons decide.
    fed = true;
    // Stores the new data and hands back the old in one step. The update functions read data_, so
    // this must come before them, and the old value is needed for the comparisons below.
    const OverviewData previous = std::exchange(data_, data);
    if (first || !(previous.composition == data.composition) || previous.breakdownNote != data.breakdownNote
        || previous.lastScanLine != data.lastScanLine)
        updateStorage();
    // Runs on each call, since the samples change all the time; applyTile then skips the figures
    // that stayed the same.
    updateTiles();
    // Rows built ahead by prepare force a pass through setRows even when the data's rows are
    // unchanged.
    if (first || rowList->hasPreparedRows() || !(previous.composition.rows() == data.composition.rows()))
        updateRows();
    if (first || previous.reclaimable != data.reclaimable)
        updatePotential();
}

// Only the rows are set again, because they are told whether they can be selected. The bar needs
// no update: its clicks are checked against the flag in selectRow.
void OverviewView::setSegmentsSelectable(bool selectable)
{
    segmentsSelectable_ = selectable;
    updateRows();
}

void OverviewView::updateStorage()
{
    const DiskSpaceInfo& disk = data_.composition.diskSpace();
    const FreeSpaceLevel level = FreeSpaceLevel::of(disk.freeBytes, disk.totalBytes);
    headlineText_->setText(Rules::headline(disk));
    verdictLabel_->setText(level.verdict);
    volumeLabel_->setText(Rules::volumeLabel(disk));
    storageBar_->setSegments(KVStorageComposition::segments(data_.composition));
    storageBar_->setTotal(disk.totalBytes);
    usageLabel_->setText(Rules::usageLine(disk));
    const QString note = data_.breakdownNote.value_or(QString());
    // Compared with the text on the label, so an update that repeats the same note does not
    // restart the fade.
    if (note != noteLabel_->text()) {
        noteLabel_->setText(note);
        // The jump to 0 must come first: the animation rests at 1.0, and a target of 1.0 alone
        // would leave nothing to fade.
        noteFade->jumpTo(0.0);
        noteFade->setTarget(1.0);
    }
    // The dot separates the usage line from the note, so it goes when the note goes.
    dot->setVisible(data_.breakdownNote.has_value());
    noteLabel_->setVisible(data_.breakdownNote.has_value());
    lastScanLabel_->setText(data_.lastScanLine);
    breakdownHeaderNote_->setText(data_.breakdownNote.value_or(QString()));
    breakdownHeaderNote_->setVisible(data_.breakdownNote.has_value());
}

// Sets one tile's figures and remembers them in shownTiles. The index must be 0 to 3, as neither
// list is checked. Label and symbol are not compared, because makeTiles sets them once for good.
void OverviewView::applyTile(int index, const Rules::Tile& tile)
{
    // Only what changed is set: a new tint restyles the block.
    KVMetricBlock* block = tiles_[index];
    // Empty until the tile's first call, which therefore sets all four properties.
    std::optional<Rules::Tile>& shown = shownTiles[size_t(index)];
    if (!shown || shown->value != tile.value)
        block->setValue(tile.value);
    if (!shown || shown->unit != tile.unit)
        block->setUnit(tile.unit);
    if (!shown || shown->tint != tile.tint)
        block->setTint(tile.tint);
    if (!shown || shown->details != tile.details)
        block->setDetails(tile.details);
    // Recorded last, by reference into shownTiles, so that the comparisons above still see the
    // earlier figures.
    shown = tile;
}

// Updates the figures and charts of all four tiles. Storage and disk activity also change their
// kind of chart; for each of them one pointer is set and the other null, and the null one tells
// that a swap is due.
void OverviewView::updateTiles()
{
    const DiskSpaceInfo& disk = data_.composition.diskSpace();
    applyTile(0, Rules::storageTile(disk));
    if (Rules::showsFreeSpaceTrend(data_.freeSpaceHistory)) {
        // Reached with the second reading: the trend replaces the placeholder, and freeBar is
        // cleared because its bar is no longer the tile's chart. Later calls only set new values.
        if (!freeTrend) {
            freeTrend = new KVSparkLine({}, KVColor::safe, std::nullopt, QStringLiteral("Free space history"));
            tiles_[0]->setChart(freeTrend);
            freeBar = nullptr;
        }
        freeTrend->setValues(values(data_.freeSpaceHistory));
    } else {
        // Reached when the history falls back below two readings after a trend was shown. The
        // placeholder is built anew, which also sets freeBar for the lines below.
        if (!freeBar) {
            QWidget* placeholder = makeFreeSpacePlaceholder();
            tiles_[0]->setChart(placeholder);
            freeTrend = nullptr;
        }
        const double used = Rules::usedFraction(disk);
        // An exact comparison is enough, since the same byte counts give the same fraction. With
        // 300 of 400 used the bar is set to 0.75 once and then left alone.
        if (freeBar->fraction() != used)
            freeBar->setFraction(used);
        const QColor tint = FreeSpaceLevel::of(disk.freeBytes, disk.totalBytes).tint();
        if (freeBarTint != tint) {
            freeBarTint = tint;
            freeBar->setColor(tint);
        }
    }

    applyTile(1, Rules::memoryTile(data_.memory));
    // Without a current sample the line is emptied even if the history still holds readings, to
    // match the placeholder figure. Its accessibility label goes too, so no history is announced
    // for an empty chart.
    memoryChart->setValues(data_.memory ? values(data_.memoryHistory) : std::vector<double>{});
    memoryChart->setAccessibilityLabel(data_.memory ? std::optional(QStringLiteral("Memory used history"))
                                                    : std::nullopt);

    applyTile(2, Rules::cpuTile(data_.cpu));
    cpuChart->setValues(data_.cpu ? values(data_.cpuHistory) : std::vector<double>{});
    cpuChart->setAccessibilityLabel(data_.cpu ? std::optional(QStringLiteral("CPU usage history")) : std::nullopt);

    applyTile(3, Rules::diskTile(data_.disk));
    if (data_.disk) {
        // The first sample swaps the placeholder line for a bar graph; clearing diskPlaceholder
        // lets the branch below build a new one if the samples stop.
        if (!diskChart) {
            diskChart = new KVBarGraph({}, KVColor::warning, KVBarGraph::defaultCapacity,
                                       QStringLiteral("Disk throughput history"));
            tiles_[3]->setChart(diskChart);
            diskPlaceholder = nullptr;
        }
        diskChart->setValues(values(data_.diskHistory));
    } else if (!diskPlaceholder) {
        // A fresh line is needed here, as the earlier one was given up when the bar graph took its
        // place.
        diskPlaceholder = new KVSparkLine({}, KVColor::warning, unitDomain);
        tiles_[3]->setChart(diskPlaceholder);
        diskChart = nullptr;
    }
}

const QList<StorageCategoryRow*>& OverviewView::storageRows() const
{
    return rowList->rows();
}

namespace {

// Turns the flag into what StorageRowList expects: an empty value when rows are inert, otherwise a
// predicate that accepts each row.
StorageRowList::Selectable rowsSelectable(bool selectable)
{
    if (!selectable)
        return {};
    return [](const StorageComposition::Row&) { return true; };
}

} // namespace

// Passes on the same rows, selectable rule and segments that updateRows and updateStorage would
// use for this data, so the parts made here fit the next setData. data_ is left alone.
void OverviewView::prepare(const OverviewData& data)
{
    rowList->prepare(data.composition.rows(), rowsSelectable(segmentsSelectable_));
    storageBar_->prepareLegend(KVStorageComposition::segments(data.composition));
}

// Entry point for code that knows the screen only through its tab interface; it takes the
// Overview's share of the inputs.
void OverviewView::feed(TabScreenInputsProtocol& inputs)
{
    setData(inputs.overviewData());
}

void OverviewView::prepare(TabScreenInputsProtocol& inputs)
{
    prepare(inputs.overviewData());
}

void OverviewView::updateRows()
{
    rowList->setRows(data_.composition.rows(), rowsSelectable(segmentsSelectable_));
}

// Shows the scan result or the "Not scanned yet" view, then fills in the result. Category lines
// are kept while their labels and order stay the same, so that usually only the values change.
void OverviewView::updatePotential()
{
    const std::optional<OverviewData::Reclaimable>& reclaimable = data_.reclaimable;
    potentialPill_->setText(reclaimable ? QStringLiteral("Safe to review") : QStringLiteral("Not scanned"));
    potentialPill_->setTone(reclaimable ? KVStatusPill::Tone::safe : KVStatusPill::Tone::neutral);
    reclaimableView_->setVisible(reclaimable.has_value());
    notScannedView_->setVisible(!reclaimable.has_value());
    // Leaves the old figures and lines in the hidden view; the next result overwrites them.
    if (!reclaimable)
        return;

    const ByteFormatter::Parts total = ByteFormatter::headlineParts(reclaimable->totalBytes);
    reclaimableBlock_->setValue(total.value);
    reclaimableBlock_->setUnit(total.unit);
    reclaimableSentence_->setText(Rules::reclaimableSentence(reclaimable->itemCount));

    // One line per category; lines whose labels stay only change their values.
    const QList<KVMetricBlock::Detail>& categories = reclaimable->categories;
    // The sizes are compared first, which keeps lineRows[i] in range; the loop stops at the first
    // difference. Order counts: "A", "B" turning into "B", "A" rebuilds the lines.
    bool sameLabels = categories.size() == lineRows.size();
    for (qsizetype i = 0; sameLabels && i < categories.size(); ++i)
        sameLabels = lineRows[i]->property("label").toString() == categories[i].label;
    if (!sameLabels) {
        for (QWidget* line : std::as_const(lineRows)) {
            // deleteLater waits for the event loop, so the old line is hidden at once; otherwise
            // it would take up room beside the new ones until then.
            line->hide();
            line->deleteLater();
        }
        lineRows.clear();
        for (qsizetype i = 0; i < categories.size(); ++i) {
            auto* line = new QWidget;
            // The label is kept as a property because the comparison above and reclaimableLines
            // read it back from the line.
            line->setProperty("label", categories[i].label);
            QVBoxLayout* column = ScreenLayout::columnLayout(line, 0);
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 6, 0, 6);
            row->addWidget(KVText::label(categories[i].label, KVFont::body(), KVColor::textPrimary));
            row->addSpacing(12);
            row->addStretch(1);
            auto* value = KVText::label(QString(), KVFont::body(), KVColor::textPrimary);
            // The name by which the value label is found again below and in reclaimableLines; all
            // three must agree.
            value->setObjectName(QStringLiteral("value"));
            row->addWidget(value);
            column->addLayout(row);
            // A divider follows each line but the last: three categories get two dividers.
            if (i + 1 < categories.size())
                column->addWidget(new KVRowDivider);
            lineRows.append(line);
            lineList->addWidget(line);
        }
    }
    // Runs for new and kept lines alike; new ones were made with an empty value. By now lineRows
    // has one line per category.
    for (qsizetype i = 0; i < categories.size(); ++i)
        lineRows[i]->findChild<QLabel*>(QStringLiteral("value"))->setText(categories[i].value);
}

// Reads the widgets, not data_, so it returns what the lines hold, including lines left in the
// hidden view after a result has gone.
QList<QPair<QString, QString>> OverviewView::reclaimableLines() const
{
    QList<QPair<QString, QString>> lines;
    for (QWidget* line : lineRows)
        lines.append({line->property("label").toString(), line->findChild<QLabel*>(QStringLiteral("value"))->text()});
    return lines;
}

bool OverviewView::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends the resize event once the new size is in place, so updateColumns already reads the
    // new width.
    if (watched == content && event->type() == QEvent::Resize)
        updateColumns();
    // The event is passed on, since QScrollArea uses this filter for its own widget as well.
    return QScrollArea::eventFilter(watched, event);
}

// Derives the column counts from the content's own width, after the cap and padding. By the rules
// in the header, 1072 gives two panel columns (1072 / 320 is 3.35, held to 2) and four legend
// columns (5.6, held to 4).
void OverviewView::updateColumns()
{
    const double width = content->width();
    tileGrid_->setColumns(Rules::tileColumns(width));
    panelGrid_->setColumns(Rules::panelColumns(width));
    const int legend = Rules::legendColumns(width);
    // Many resizes leave the count as it was, so the bar is touched only when it changes.
    if (legend != legendColumns) {
        legendColumns = legend;
        storageBar_->setLegendColumns(legend);
    }
}

// The one gate for rows and segments: while the flag is off, a click on either emits nothing.
void OverviewView::selectRow(const QString& id)
{
    if (segmentsSelectable_)
        emit segmentSelected(id);
}
