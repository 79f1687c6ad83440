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
constexpr KVSparkLine::Domain unitDomain{0.0, 1.0};
const QString trendSentence = QStringLiteral("Free-space trend builds while Kuvro is open.");

std::vector<double> values(const QList<double>& list)
{
    return std::vector<double>(list.begin(), list.end());
}

} // namespace

OverviewView::OverviewView(const OverviewData& data, QWidget* parent) : QScrollArea(parent), shownData(data)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KVScrollIndicators::apply(this);
    // No focus stop of its own: Tab reaches the controls inside, which scroll into view.
    setFocusPolicy(Qt::NoFocus);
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
    content->installEventFilter(this);
    auto* contentColumn = new KVContentColumn(content);
    contentColumn->setAutoFillBackground(false);
    setWidget(contentColumn);
    // A row that goes or stops opening anything leaves the focus on the
    // screen, on its scan button.
    new FocusKeeper(this, [this] { return QList<QWidget*>{scan}; });

    setData(data);
}

QWidget* OverviewView::makeStorageSection()
{
    headline = new KVNumericText(QString(), KVFont::display(), KVColor::textPrimary);
    auto* headlineRow = new QWidget;
    auto* baseline = new KVBaselineRow(headlineRow);
    baseline->setSpacing(8);
    baseline->addWidget(headline);
    baseline->addWidget(KVText::label(QStringLiteral("available"), KVFont::title(), KVColor::textSecondary));
    baseline->addStretch(0);
    verdict = KVText::label(QString(), KVFont::body(), KVColor::textSecondary);

    volumeText = KVText::label(QString(), KVFont::caption(), KVColor::textSecondary);
    auto* volume = new QWidget;
    auto* volumeRow = new QHBoxLayout(volume);
    volumeRow->setContentsMargins(0, 4, 0, 0);
    volumeRow->setSpacing(6);
    volumeRow->addWidget(KVText::symbol(QStringLiteral("internaldrive"), 11, KVColor::textTertiary), 0, Qt::AlignVCenter);
    volumeRow->addWidget(volumeText, 0, Qt::AlignVCenter);

    auto* top = new QWidget;
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(0);
    topRow->addWidget(ScreenLayout::column({headlineRow, verdict}, 4), 0, Qt::AlignTop);
    topRow->addSpacing(16);
    topRow->addStretch(1);
    topRow->addWidget(volume, 0, Qt::AlignTop);

    bar = new KVSegmentedStorageBar({}, 0, KVSegmentedStorageBar::Height::regular, true, 1);
    connect(bar, &KVSegmentedStorageBar::segmentSelected, this, [this](const KVStorageSegment& segment) {
        if (const std::optional<QString> id = Rules::rowForSegment(shownData.composition.rows(), segment.label))
            selectRow(*id);
    });

    usageText = KVText::label(QString(), KVFont::caption(), KVColor::textSecondary);
    dot = KVText::label(QStringLiteral("·"), KVFont::caption(), KVColor::textTertiary);
    noteText = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    // A new note fades in.
    auto* noteOpacity = new QGraphicsOpacityEffect(noteText);
    noteText->setGraphicsEffect(noteOpacity);
    noteFade = new KVAnimation(KVMotion::fade, 1.0, noteText);
    connect(noteFade, &KVAnimation::valueChanged, noteText,
            [this, noteOpacity] { noteOpacity->setOpacity(noteFade->value()); });
    auto* usage = new QWidget;
    auto* usageRow = new QHBoxLayout(usage);
    usageRow->setContentsMargins(0, 0, 0, 0);
    usageRow->setSpacing(8);
    usageRow->addWidget(usageText, 0, Qt::AlignVCenter);
    usageRow->addWidget(dot, 0, Qt::AlignVCenter);
    usageRow->addWidget(noteText, 0, Qt::AlignVCenter);
    usageRow->addStretch(1);

    return ScreenLayout::column({top, bar, usage}, 12);
}

QWidget* OverviewView::makeScanRow()
{
    scan = new QPushButton(QStringLiteral("Scan && free up space"));
    KVPrimaryButtonStyle::apply(scan);
    scan->setAccessibleName(QStringLiteral("Scan your home folders for files that can be cleaned"));
    connect(scan, &QPushButton::clicked, this, &OverviewView::scanRequested);
    ScreenKey::defaultAction(scan, this);
    lastScan = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(scan, 0, Qt::AlignVCenter);
    layout->addWidget(lastScan, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

QWidget* OverviewView::makeTiles()
{
    QWidget* placeholder = makeFreeSpacePlaceholder();

    memoryChart = new KVSparkLine({}, KVColor::purple, unitDomain);
    cpuChart = new KVSparkLine({}, KVColor::blue, unitDomain);
    diskPlaceholder = new KVSparkLine({}, KVColor::warning, unitDomain);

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
        tileList.append(block);
        cells.append(new KVPanel(true, tilePadding, block));
    }
    tileColumns = new ColumnGrid(cells);
    return tileColumns;
}

QWidget* OverviewView::makeFreeSpacePlaceholder()
{
    freeBar = new KVProgressBar(0, KVColor::safe);
    freeBarTint = KVColor::safe;
    auto* placeholder = new QWidget;
    QVBoxLayout* column = ScreenLayout::columnLayout(placeholder, 4);
    column->addStretch(1);
    column->addWidget(freeBar);
    // One line where the tile is wide enough; where it is not, the tile grows
    // for a second line rather than cutting the sentence short.
    column->addWidget(new KVWrappingLabel(trendSentence, KVFont::caption(), KVColor::textTertiary));
    placeholder->setMinimumHeight(KVChart::chartHeight);
    return placeholder;
}

QWidget* OverviewView::makePanels()
{
    panelColumns = new ColumnGrid({makeSpacePanel(), makePotentialPanel()});
    return panelColumns;
}

QWidget* OverviewView::makeSpacePanel()
{
    headerNote = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    rowList = new StorageRowList(true);
    connect(rowList, &StorageRowList::rowSelected, this, &OverviewView::selectRow);
    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("Where your space goes"), headerNote),
                     new KVPanel(false, 8, rowList)},
                    8);
}

QWidget* OverviewView::makePotentialPanel()
{
    pill = new KVStatusPill(QString(), KVStatusPill::Tone::neutral);

    reclaimableFigure = new KVMetricBlock(QStringLiteral("Safe to remove"), QStringLiteral("sparkles"), QString(),
                                          QString(), KVColor::safe, KVMetricBlock::Size::large);
    sentence = new KVWrappingLabel(QString(), KVFont::caption(), KVColor::textSecondary);
    auto* lines = new QWidget;
    lineList = ScreenLayout::columnLayout(lines, 0);
    reviewAction = new QPushButton(QStringLiteral("Review cleanup"));
    KVPrimaryButtonStyle::apply(reviewAction);
    connect(reviewAction, &QPushButton::clicked, this, &OverviewView::reviewRequested);
    auto* review = new QWidget;
    auto* reviewRow = new QHBoxLayout(review);
    reviewRow->setContentsMargins(0, 0, 0, 0);
    reviewRow->addWidget(reviewAction);
    reviewRow->addStretch(1);
    potential = ScreenLayout::column({reclaimableFigure, sentence, lines, review}, 12);

    start = new QPushButton(QStringLiteral("Start scan"));
    KVSecondaryButtonStyle::apply(start);
    connect(start, &QPushButton::clicked, this, &OverviewView::scanRequested);
    notScanned = new KVEmptyState(QStringLiteral("sparkles"), KVColor::accent, QStringLiteral("Not scanned yet"),
                                  QStringLiteral("Run Kuvro's scan to find %1 that are safe to remove. "
                                                 "The scan is read-only.")
                                      .arg(CleanCategory::findList()),
                                    start);

    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("Cleanup potential"), pill),
                     new KVPanel(false, 16, ScreenLayout::column({potential, notScanned}, 0))},
                    8);
}

void OverviewView::setData(const OverviewData& data)
{
    // Each part is set only when its own inputs changed: the monitor's
    // update every second leaves the storage section, the rows and the
    // cleanup potential untouched (no relayout, no repaint).
    const bool first = !fed;
    fed = true;
    const OverviewData previous = std::exchange(shownData, data);
    if (first || !(previous.composition == data.composition) || previous.breakdownNote != data.breakdownNote
        || previous.lastScanLine != data.lastScanLine)
        updateStorage();
    updateTiles();
    if (first || !(previous.composition.rows() == data.composition.rows()))
        updateRows();
    if (first || previous.reclaimable != data.reclaimable)
        updatePotential();
}

void OverviewView::setSegmentsSelectable(bool selectable)
{
    selectableSegments = selectable;
    updateRows();
}

void OverviewView::updateStorage()
{
    const DiskSpaceInfo& disk = shownData.composition.diskSpace();
    const FreeSpaceLevel level = FreeSpaceLevel::of(disk.freeBytes, disk.totalBytes);
    headline->setText(Rules::headline(disk));
    verdict->setText(level.verdict);
    volumeText->setText(Rules::volumeLabel(disk));
    bar->setSegments(KVStorageComposition::segments(shownData.composition));
    bar->setTotal(disk.totalBytes);
    usageText->setText(Rules::usageLine(disk));
    const QString note = shownData.breakdownNote.value_or(QString());
    if (note != noteText->text()) {
        noteText->setText(note);
        noteFade->jumpTo(0.0);
        noteFade->setTarget(1.0);
    }
    dot->setVisible(shownData.breakdownNote.has_value());
    noteText->setVisible(shownData.breakdownNote.has_value());
    lastScan->setText(shownData.lastScanLine);
    headerNote->setText(shownData.breakdownNote.value_or(QString()));
    headerNote->setVisible(shownData.breakdownNote.has_value());
}

void OverviewView::applyTile(int index, const Rules::Tile& tile)
{
    // Only what changed is set: a new tint restyles the block.
    KVMetricBlock* block = tileList[index];
    std::optional<Rules::Tile>& shown = shownTiles[size_t(index)];
    if (!shown || shown->value != tile.value)
        block->setValue(tile.value);
    if (!shown || shown->unit != tile.unit)
        block->setUnit(tile.unit);
    if (!shown || shown->tint != tile.tint)
        block->setTint(tile.tint);
    if (!shown || shown->details != tile.details)
        block->setDetails(tile.details);
    shown = tile;
}

void OverviewView::updateTiles()
{
    const DiskSpaceInfo& disk = shownData.composition.diskSpace();
    applyTile(0, Rules::storageTile(disk));
    if (Rules::showsFreeSpaceTrend(shownData.freeSpaceHistory)) {
        if (!freeTrend) {
            freeTrend = new KVSparkLine({}, KVColor::safe, std::nullopt, QStringLiteral("Free space history"));
            tileList[0]->setChart(freeTrend);
            freeBar = nullptr;
        }
        freeTrend->setValues(values(shownData.freeSpaceHistory));
    } else {
        if (!freeBar) {
            QWidget* placeholder = makeFreeSpacePlaceholder();
            tileList[0]->setChart(placeholder);
            freeTrend = nullptr;
        }
        const double used = Rules::usedFraction(disk);
        if (freeBar->fraction() != used)
            freeBar->setFraction(used);
        const QColor tint = FreeSpaceLevel::of(disk.freeBytes, disk.totalBytes).tint();
        if (freeBarTint != tint) {
            freeBarTint = tint;
            freeBar->setColor(tint);
        }
    }

    applyTile(1, Rules::memoryTile(shownData.memory));
    memoryChart->setValues(shownData.memory ? values(shownData.memoryHistory) : std::vector<double>{});
    memoryChart->setAccessibilityLabel(shownData.memory ? std::optional(QStringLiteral("Memory used history"))
                                                        : std::nullopt);

    applyTile(2, Rules::cpuTile(shownData.cpu));
    cpuChart->setValues(shownData.cpu ? values(shownData.cpuHistory) : std::vector<double>{});
    cpuChart->setAccessibilityLabel(shownData.cpu ? std::optional(QStringLiteral("CPU usage history")) : std::nullopt);

    applyTile(3, Rules::diskTile(shownData.disk));
    if (shownData.disk) {
        if (!diskChart) {
            diskChart = new KVBarGraph({}, KVColor::warning, KVBarGraph::defaultCapacity,
                                       QStringLiteral("Disk throughput history"));
            tileList[3]->setChart(diskChart);
            diskPlaceholder = nullptr;
        }
        diskChart->setValues(values(shownData.diskHistory));
    } else if (!diskPlaceholder) {
        diskPlaceholder = new KVSparkLine({}, KVColor::warning, unitDomain);
        tileList[3]->setChart(diskPlaceholder);
        diskChart = nullptr;
    }
}

const QList<StorageCategoryRow*>& OverviewView::storageRows() const
{
    return rowList->rows();
}

void OverviewView::updateRows()
{
    StorageRowList::Selectable selectable;
    if (selectableSegments)
        selectable = [](const StorageComposition::Row&) { return true; };
    rowList->setRows(shownData.composition.rows(), selectable);
}

void OverviewView::updatePotential()
{
    const std::optional<OverviewData::Reclaimable>& reclaimable = shownData.reclaimable;
    pill->setText(reclaimable ? QStringLiteral("Safe to review") : QStringLiteral("Not scanned"));
    pill->setTone(reclaimable ? KVStatusPill::Tone::safe : KVStatusPill::Tone::neutral);
    potential->setVisible(reclaimable.has_value());
    notScanned->setVisible(!reclaimable.has_value());
    if (!reclaimable)
        return;

    const ByteFormatter::Parts total = ByteFormatter::headlineParts(reclaimable->totalBytes);
    reclaimableFigure->setValue(total.value);
    reclaimableFigure->setUnit(total.unit);
    sentence->setText(Rules::reclaimableSentence(reclaimable->itemCount));

    // One line per category; lines whose labels stay only change their values.
    const QList<KVMetricBlock::Detail>& categories = reclaimable->categories;
    bool sameLabels = categories.size() == lineRows.size();
    for (qsizetype i = 0; sameLabels && i < categories.size(); ++i)
        sameLabels = lineRows[i]->property("label").toString() == categories[i].label;
    if (!sameLabels) {
        for (QWidget* line : std::as_const(lineRows)) {
            line->hide();
            line->deleteLater();
        }
        lineRows.clear();
        for (qsizetype i = 0; i < categories.size(); ++i) {
            auto* line = new QWidget;
            line->setProperty("label", categories[i].label);
            QVBoxLayout* column = ScreenLayout::columnLayout(line, 0);
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 6, 0, 6);
            row->addWidget(KVText::label(categories[i].label, KVFont::body(), KVColor::textPrimary));
            row->addSpacing(12);
            row->addStretch(1);
            auto* value = KVText::label(QString(), KVFont::body(), KVColor::textPrimary);
            value->setObjectName(QStringLiteral("value"));
            row->addWidget(value);
            column->addLayout(row);
            if (i + 1 < categories.size())
                column->addWidget(new KVRowDivider);
            lineRows.append(line);
            lineList->addWidget(line);
        }
    }
    for (qsizetype i = 0; i < categories.size(); ++i)
        lineRows[i]->findChild<QLabel*>(QStringLiteral("value"))->setText(categories[i].value);
}

QList<QPair<QString, QString>> OverviewView::reclaimableLines() const
{
    QList<QPair<QString, QString>> lines;
    for (QWidget* line : lineRows)
        lines.append({line->property("label").toString(), line->findChild<QLabel*>(QStringLiteral("value"))->text()});
    return lines;
}

bool OverviewView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content && event->type() == QEvent::Resize)
        updateColumns();
    return QScrollArea::eventFilter(watched, event);
}

void OverviewView::updateColumns()
{
    const double width = content->width();
    tileColumns->setColumns(Rules::tileColumns(width));
    panelColumns->setColumns(Rules::panelColumns(width));
    const int legend = Rules::legendColumns(width);
    if (legend != legendColumns) {
        legendColumns = legend;
        bar->setLegendColumns(legend);
    }
}

void OverviewView::selectRow(const QString& id)
{
    if (selectableSegments)
        emit segmentSelected(id);
}
