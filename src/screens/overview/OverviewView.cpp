#include "OverviewView.h"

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

OverviewView::OverviewView(const OverviewData& data, QWidget* parent) : QScrollArea(parent), m_data(data)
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

    m_content = new QWidget;
    QVBoxLayout* column = ScreenLayout::columnLayout(m_content, sectionSpacing);
    column->addWidget(makeStorageSection());
    column->addWidget(makeScanRow());
    column->addWidget(makeTiles());
    column->addWidget(makePanels());
    column->addStretch(1);
    m_content->installEventFilter(this);
    auto* contentColumn = new KVContentColumn(m_content);
    contentColumn->setAutoFillBackground(false);
    setWidget(contentColumn);

    setData(data);
}

QWidget* OverviewView::makeStorageSection()
{
    m_headline = new KVNumericText(QString(), KVFont::display(), KVColor::textPrimary);
    auto* headlineRow = new QWidget;
    auto* baseline = new KVBaselineRow(headlineRow);
    baseline->setSpacing(8);
    baseline->addWidget(m_headline);
    baseline->addWidget(KVText::label(QStringLiteral("available"), KVFont::title(), KVColor::textSecondary));
    baseline->addStretch(0);
    m_verdict = KVText::label(QString(), KVFont::body(), KVColor::textSecondary);

    m_volume = KVText::label(QString(), KVFont::caption(), KVColor::textSecondary);
    auto* volume = new QWidget;
    auto* volumeRow = new QHBoxLayout(volume);
    volumeRow->setContentsMargins(0, 4, 0, 0);
    volumeRow->setSpacing(6);
    volumeRow->addWidget(KVText::symbol(QStringLiteral("internaldrive"), 11, KVColor::textTertiary), 0, Qt::AlignVCenter);
    volumeRow->addWidget(m_volume, 0, Qt::AlignVCenter);

    auto* top = new QWidget;
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(0);
    topRow->addWidget(ScreenLayout::column({headlineRow, m_verdict}, 4), 0, Qt::AlignTop);
    topRow->addSpacing(16);
    topRow->addStretch(1);
    topRow->addWidget(volume, 0, Qt::AlignTop);

    m_bar = new KVSegmentedStorageBar({}, 0, KVSegmentedStorageBar::Height::regular, true, 1);
    connect(m_bar, &KVSegmentedStorageBar::segmentSelected, this, [this](const KVStorageSegment& segment) {
        if (const std::optional<QString> id = Rules::rowForSegment(m_data.composition.rows(), segment.label))
            selectRow(*id);
    });

    m_usage = KVText::label(QString(), KVFont::caption(), KVColor::textSecondary);
    m_dot = KVText::label(QStringLiteral("·"), KVFont::caption(), KVColor::textTertiary);
    m_note = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    // A new note fades in.
    auto* noteOpacity = new QGraphicsOpacityEffect(m_note);
    m_note->setGraphicsEffect(noteOpacity);
    m_noteFade = new KVAnimation(KVMotion::fade, 1.0, m_note);
    connect(m_noteFade, &KVAnimation::valueChanged, m_note,
            [this, noteOpacity] { noteOpacity->setOpacity(m_noteFade->value()); });
    auto* usage = new QWidget;
    auto* usageRow = new QHBoxLayout(usage);
    usageRow->setContentsMargins(0, 0, 0, 0);
    usageRow->setSpacing(8);
    usageRow->addWidget(m_usage, 0, Qt::AlignVCenter);
    usageRow->addWidget(m_dot, 0, Qt::AlignVCenter);
    usageRow->addWidget(m_note, 0, Qt::AlignVCenter);
    usageRow->addStretch(1);

    return ScreenLayout::column({top, m_bar, usage}, 12);
}

QWidget* OverviewView::makeScanRow()
{
    m_scan = new QPushButton(QStringLiteral("Scan && free up space"));
    KVPrimaryButtonStyle::apply(m_scan);
    m_scan->setAccessibleName(QStringLiteral("Scan your home folders for files that can be cleaned"));
    connect(m_scan, &QPushButton::clicked, this, &OverviewView::scanRequested);
    ScreenKey::defaultAction(m_scan, this);
    m_lastScan = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_scan, 0, Qt::AlignVCenter);
    layout->addWidget(m_lastScan, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

QWidget* OverviewView::makeTiles()
{
    QWidget* placeholder = makeFreeSpacePlaceholder();

    m_memoryChart = new KVSparkLine({}, KVColor::purple, unitDomain);
    m_cpuChart = new KVSparkLine({}, KVColor::blue, unitDomain);
    m_diskPlaceholder = new KVSparkLine({}, KVColor::warning, unitDomain);

    const std::array<std::pair<Rules::Tile, QWidget*>, 4> tiles = {{
        {Rules::storageTile({}), placeholder},
        {Rules::memoryTile(std::nullopt), m_memoryChart},
        {Rules::cpuTile(std::nullopt), m_cpuChart},
        {Rules::diskTile(std::nullopt), m_diskPlaceholder},
    }};
    QList<QWidget*> cells;
    for (const auto& [tile, chart] : tiles) {
        auto* block = new KVMetricBlock(tile.label, tile.symbol, tile.value, tile.unit, tile.tint,
                                        KVMetricBlock::Size::large, tile.details, chart);
        m_tiles.append(block);
        cells.append(new KVPanel(true, tilePadding, block));
    }
    m_tileGrid = new ColumnGrid(cells);
    return m_tileGrid;
}

QWidget* OverviewView::makeFreeSpacePlaceholder()
{
    m_freeBar = new KVProgressBar(0, KVColor::safe);
    m_freeBarTint = KVColor::safe;
    auto* placeholder = new QWidget;
    QVBoxLayout* column = ScreenLayout::columnLayout(placeholder, 4);
    column->addStretch(1);
    column->addWidget(m_freeBar);
    column->addWidget(new KVElidedLabel(trendSentence, KVFont::caption(), KVColor::textTertiary));
    placeholder->setFixedHeight(KVChart::chartHeight);
    return placeholder;
}

QWidget* OverviewView::makePanels()
{
    m_panelGrid = new ColumnGrid({makeSpacePanel(), makePotentialPanel()});
    return m_panelGrid;
}

QWidget* OverviewView::makeSpacePanel()
{
    m_headerNote = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    m_rowList = new StorageRowList(true);
    connect(m_rowList, &StorageRowList::rowSelected, this, &OverviewView::selectRow);
    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("Where your space goes"), m_headerNote),
                     new KVPanel(false, 8, m_rowList)},
                    8);
}

QWidget* OverviewView::makePotentialPanel()
{
    m_pill = new KVStatusPill(QString(), KVStatusPill::Tone::neutral);

    m_reclaimable = new KVMetricBlock(QStringLiteral("Safe to remove"), QStringLiteral("sparkles"), QString(),
                                      QString(), KVColor::safe, KVMetricBlock::Size::large);
    m_sentence = new KVWrappingLabel(QString(), KVFont::caption(), KVColor::textSecondary);
    auto* lines = new QWidget;
    m_lineList = ScreenLayout::columnLayout(lines, 0);
    m_review = new QPushButton(QStringLiteral("Review cleanup"));
    KVPrimaryButtonStyle::apply(m_review);
    connect(m_review, &QPushButton::clicked, this, &OverviewView::reviewRequested);
    auto* review = new QWidget;
    auto* reviewRow = new QHBoxLayout(review);
    reviewRow->setContentsMargins(0, 0, 0, 0);
    reviewRow->addWidget(m_review);
    reviewRow->addStretch(1);
    m_potential = ScreenLayout::column({m_reclaimable, m_sentence, lines, review}, 12);

    m_start = new QPushButton(QStringLiteral("Start scan"));
    KVSecondaryButtonStyle::apply(m_start);
    connect(m_start, &QPushButton::clicked, this, &OverviewView::scanRequested);
    m_notScanned = new KVEmptyState(QStringLiteral("sparkles"), KVColor::accent, QStringLiteral("Not scanned yet"),
                                    QStringLiteral("Run Kuvro's scan to find old installers, downloads, heavy files "
                                                   "and caches that are safe to remove. The scan is read-only."),
                                    m_start);

    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("Cleanup potential"), m_pill),
                     new KVPanel(false, 16, ScreenLayout::column({m_potential, m_notScanned}, 0))},
                    8);
}

void OverviewView::setData(const OverviewData& data)
{
    // Each part is set only when its own inputs changed: the monitor's
    // update every second leaves the storage section, the rows and the
    // cleanup potential untouched (no relayout, no repaint).
    const bool first = !m_fed;
    m_fed = true;
    const OverviewData previous = std::exchange(m_data, data);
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
    m_segmentsSelectable = selectable;
    updateRows();
}

void OverviewView::updateStorage()
{
    const DiskSpaceInfo& disk = m_data.composition.diskSpace();
    const FreeSpaceLevel level = FreeSpaceLevel::of(disk.freeBytes, disk.totalBytes);
    m_headline->setText(Rules::headline(disk));
    m_verdict->setText(level.verdict);
    m_volume->setText(Rules::volumeLabel(disk));
    m_bar->setSegments(KVStorageComposition::segments(m_data.composition));
    m_bar->setTotal(disk.totalBytes);
    m_usage->setText(Rules::usageLine(disk));
    const QString note = m_data.breakdownNote.value_or(QString());
    if (note != m_note->text()) {
        m_note->setText(note);
        m_noteFade->jumpTo(0.0);
        m_noteFade->setTarget(1.0);
    }
    m_dot->setVisible(m_data.breakdownNote.has_value());
    m_note->setVisible(m_data.breakdownNote.has_value());
    m_lastScan->setText(m_data.lastScanLine);
    m_headerNote->setText(m_data.breakdownNote.value_or(QString()));
    m_headerNote->setVisible(m_data.breakdownNote.has_value());
}

void OverviewView::applyTile(int index, const Rules::Tile& tile)
{
    // Only what changed is set: a new tint restyles the block.
    KVMetricBlock* block = m_tiles[index];
    std::optional<Rules::Tile>& shown = m_shownTiles[size_t(index)];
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
    const DiskSpaceInfo& disk = m_data.composition.diskSpace();
    applyTile(0, Rules::storageTile(disk));
    if (Rules::showsFreeSpaceTrend(m_data.freeSpaceHistory)) {
        if (!m_freeTrend) {
            m_freeTrend = new KVSparkLine({}, KVColor::safe, std::nullopt, QStringLiteral("Free space history"));
            m_tiles[0]->setChart(m_freeTrend);
            m_freeBar = nullptr;
        }
        m_freeTrend->setValues(values(m_data.freeSpaceHistory));
    } else {
        if (!m_freeBar) {
            QWidget* placeholder = makeFreeSpacePlaceholder();
            m_tiles[0]->setChart(placeholder);
            m_freeTrend = nullptr;
        }
        const double used = Rules::usedFraction(disk);
        if (m_freeBar->fraction() != used)
            m_freeBar->setFraction(used);
        const QColor tint = FreeSpaceLevel::of(disk.freeBytes, disk.totalBytes).tint();
        if (m_freeBarTint != tint) {
            m_freeBarTint = tint;
            m_freeBar->setColor(tint);
        }
    }

    applyTile(1, Rules::memoryTile(m_data.memory));
    m_memoryChart->setValues(m_data.memory ? values(m_data.memoryHistory) : std::vector<double>{});
    m_memoryChart->setAccessibilityLabel(m_data.memory ? std::optional(QStringLiteral("Memory used history"))
                                                       : std::nullopt);

    applyTile(2, Rules::cpuTile(m_data.cpu));
    m_cpuChart->setValues(m_data.cpu ? values(m_data.cpuHistory) : std::vector<double>{});
    m_cpuChart->setAccessibilityLabel(m_data.cpu ? std::optional(QStringLiteral("CPU usage history")) : std::nullopt);

    applyTile(3, Rules::diskTile(m_data.disk));
    if (m_data.disk) {
        if (!m_diskChart) {
            m_diskChart = new KVBarGraph({}, KVColor::warning, KVBarGraph::defaultCapacity,
                                         QStringLiteral("Disk throughput history"));
            m_tiles[3]->setChart(m_diskChart);
            m_diskPlaceholder = nullptr;
        }
        m_diskChart->setValues(values(m_data.diskHistory));
    } else if (!m_diskPlaceholder) {
        m_diskPlaceholder = new KVSparkLine({}, KVColor::warning, unitDomain);
        m_tiles[3]->setChart(m_diskPlaceholder);
        m_diskChart = nullptr;
    }
}

const QList<StorageCategoryRow*>& OverviewView::storageRows() const
{
    return m_rowList->rows();
}

void OverviewView::updateRows()
{
    StorageRowList::Selectable selectable;
    if (m_segmentsSelectable)
        selectable = [](const StorageComposition::Row&) { return true; };
    m_rowList->setRows(m_data.composition.rows(), selectable);
}

void OverviewView::updatePotential()
{
    const std::optional<OverviewData::Reclaimable>& reclaimable = m_data.reclaimable;
    m_pill->setText(reclaimable ? QStringLiteral("Safe to review") : QStringLiteral("Not scanned"));
    m_pill->setTone(reclaimable ? KVStatusPill::Tone::safe : KVStatusPill::Tone::neutral);
    m_potential->setVisible(reclaimable.has_value());
    m_notScanned->setVisible(!reclaimable.has_value());
    if (!reclaimable)
        return;

    const ByteFormatter::Parts total = ByteFormatter::headlineParts(reclaimable->totalBytes);
    m_reclaimable->setValue(total.value);
    m_reclaimable->setUnit(total.unit);
    m_sentence->setText(Rules::reclaimableSentence(reclaimable->itemCount));

    // One line per category; lines whose labels stay only change their values.
    const QList<KVMetricBlock::Detail>& categories = reclaimable->categories;
    bool sameLabels = categories.size() == m_lines.size();
    for (qsizetype i = 0; sameLabels && i < categories.size(); ++i)
        sameLabels = m_lines[i]->property("label").toString() == categories[i].label;
    if (!sameLabels) {
        for (QWidget* line : std::as_const(m_lines)) {
            line->hide();
            line->deleteLater();
        }
        m_lines.clear();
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
            m_lines.append(line);
            m_lineList->addWidget(line);
        }
    }
    for (qsizetype i = 0; i < categories.size(); ++i)
        m_lines[i]->findChild<QLabel*>(QStringLiteral("value"))->setText(categories[i].value);
}

QList<QPair<QString, QString>> OverviewView::reclaimableLines() const
{
    QList<QPair<QString, QString>> lines;
    for (QWidget* line : m_lines)
        lines.append({line->property("label").toString(), line->findChild<QLabel*>(QStringLiteral("value"))->text()});
    return lines;
}

bool OverviewView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::Resize)
        updateColumns();
    return QScrollArea::eventFilter(watched, event);
}

void OverviewView::updateColumns()
{
    const double width = m_content->width();
    m_tileGrid->setColumns(Rules::tileColumns(width));
    m_panelGrid->setColumns(Rules::panelColumns(width));
    const int legend = Rules::legendColumns(width);
    if (legend != m_legendColumns) {
        m_legendColumns = legend;
        m_bar->setLegendColumns(legend);
    }
}

void OverviewView::selectRow(const QString& id)
{
    if (m_segmentsSelectable)
        emit segmentSelected(id);
}
