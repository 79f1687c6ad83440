#include "screens/storage/StorageView.h"

#include "design/KVColor.h"
#include "design/KVContentColumn.h"
#include "design/KVEmptyState.h"
#include "design/KVFont.h"
#include "design/KVIconBadge.h"
#include "design/KVMetricBlock.h"
#include "design/KVNotice.h"
#include "design/KVPanel.h"
#include "design/KVRowDivider.h"
#include "design/KVScreenHeader.h"
#include "design/KVScrollIndicators.h"
#include "design/KVSecondaryButtonStyle.h"
#include "design/KVSectionHeader.h"
#include "design/KVSegmentedStorageBar.h"
#include "design/KVSparkLine.h"
#include "design/KVStatusPill.h"
#include "design/KVStorageComposition.h"
#include "design/KVText.h"
#include "engine/util/ByteFormatter.h"
#include "screens/common/ClickableRow.h"
#include "screens/common/ColumnGrid.h"
#include "screens/common/FreeSpaceLevel.h"
#include "screens/common/ScreenKey.h"
#include "screens/common/ScreenLayout.h"
#include "screens/overview/OverviewRules.h"
#include "screens/overview/StorageCategoryRow.h"
#include "screens/overview/StorageRowList.h"
#include "screens/storage/StorageCategoryDetailSheet.h"
#include "screens/storage/StorageRules.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace Rules = StorageRules;

namespace {

constexpr int sectionSpacing = 24;
constexpr int rankWidth = 12;

std::vector<double> values(const QList<double>& list)
{
    return std::vector<double>(list.begin(), list.end());
}

// Removes and deletes the last widget of a list kept beside a layout.

} // namespace

StorageView::StorageView(DesktopActions actions, const Clock& clock, std::optional<FilePath> home, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)), m_clock(clock), m_home(std::move(home))
{
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KVScrollIndicators::apply(m_scroll);
    // No focus stop of its own: Tab reaches the controls inside, which scroll into view.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    QPalette palette = m_scroll->viewport()->palette();
    palette.setColor(QPalette::Window, KVColor::background);
    m_scroll->viewport()->setPalette(palette);
    m_scroll->viewport()->setAutoFillBackground(true);

    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionSpacing);
    column->addWidget(makeHeader());
    m_notice = new KVNotice(KVStatusPill::Tone::warning, QStringLiteral("Some folders couldn't be measured"), {});
    column->addWidget(m_notice);
    column->addWidget(makeSummary());
    m_bar = new KVSegmentedStorageBar({}, 0, KVSegmentedStorageBar::Height::large, true, 1);
    connect(m_bar, &KVSegmentedStorageBar::segmentSelected, this, [this](const KVStorageSegment& segment) {
        if (const std::optional<QString> id = OverviewRules::rowForSegment(m_data.composition.rows(), segment.label))
            selectCategory(*id);
    });
    column->addWidget(m_bar);
    column->addWidget(makeLower());
    column->addStretch(1);
    m_content->installEventFilter(this);
    auto* contentColumn = new KVContentColumn(m_content);
    contentColumn->setAutoFillBackground(false);
    m_scroll->setWidget(contentColumn);

    m_presenter = new KVSheetPresenter<StorageCategory>(
        m_scroll, [this](const StorageCategory& category) { return buildSheet(category); });
    m_presenter->onItemChange = [this](const std::optional<StorageCategory>& category) {
        emit focusedCategoryChanged(category);
    };
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_presenter);

    setData(m_data);
}

QWidget* StorageView::makeHeader()
{
    m_status = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    m_refresh = new QPushButton(QStringLiteral("Refresh"));
    KVSecondaryButtonStyle::apply(m_refresh);
    KVText::setPlainToolTip(m_refresh, QStringLiteral("Measure every category again (Ctrl+R)"));
    connect(m_refresh, &QPushButton::clicked, this, &StorageView::refreshRequested);
    ScreenKey::refresh(m_refresh, this);
    auto* trailing = new QWidget;
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_status, 0, Qt::AlignVCenter);
    row->addWidget(m_refresh, 0, Qt::AlignVCenter);
    m_header = new KVScreenHeader(QStringLiteral("Storage"), OverviewRules::volumeLabel(DiskSpaceInfo{}), trailing);
    return m_header;
}

QWidget* StorageView::makeSummary()
{
    const std::array<std::pair<const char*, const char*>, 3> panels = {{
        {"Used", "internaldrive"},
        {"Free", "checkmark.circle"},
        {"Total", "externaldrive"},
    }};
    QList<QWidget*> cells;
    for (const auto& [label, symbol] : panels) {
        auto* block = new KVMetricBlock(QString::fromLatin1(label), QString::fromLatin1(symbol), QString(), QString(),
                                        KVColor::textPrimary, KVMetricBlock::Size::medium);
        auto* caption = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
        m_blocks << block;
        m_captions << caption;
        cells << new KVPanel(true, 16, ScreenLayout::column({block, caption}, 8));
    }
    m_summary = new ColumnGrid(cells, 3);
    return m_summary;
}

QWidget* StorageView::makeLower()
{
    m_protected = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    KVText::setPlainToolTip(m_protected,
                            QStringLiteral("Folders that the system lets no app read are left out of the totals."));
    m_rowList = new StorageRowList(false);
    connect(m_rowList, &StorageRowList::rowSelected, this, &StorageView::selectCategory);
    QWidget* categories = ScreenLayout::column(
        {new KVSectionHeader(QStringLiteral("Categories"), m_protected), new KVPanel(false, 8, m_rowList)}, 8);

    // The width rule, not the texts' natural widths, decides the columns: a
    // minimum taken from the rows would keep the two-column form from
    // giving way when the screen narrows.
    categories->setMinimumWidth(1);
    m_right = ScreenLayout::column({makeLargest(), makeHistory()}, sectionSpacing);

    auto* lower = new QWidget;
    m_lower = new QBoxLayout(QBoxLayout::TopToBottom, lower);
    m_lower->setContentsMargins(0, 0, 0, 0);
    m_lower->setSpacing(sectionSpacing);
    m_lower->addWidget(categories, 1, Qt::AlignTop);
    m_lower->addWidget(m_right, 0, Qt::AlignTop);
    return lower;
}

QWidget* StorageView::makeLargest()
{
    m_largestEmpty = new KVEmptyState(QStringLiteral("clock"), KVColor::textSecondary, QStringLiteral("Measuring"),
                                      QStringLiteral("Folder sizes appear here as each category finishes."));
    auto* lines = new QWidget;
    m_lineList = new QVBoxLayout(lines);
    m_lineList->setContentsMargins(0, 0, 0, 0);
    m_lineList->setSpacing(0);
    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("Largest categories")),
                     new KVPanel(false, 16, ScreenLayout::column({m_largestEmpty, lines}, 0))},
                    8);
}

QWidget* StorageView::makeHistory()
{
    m_historyPanel = new KVPanel(false, 16);
    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("Free space over time"),
                                         new KVStatusPill(QStringLiteral("Live"), KVStatusPill::Tone::accent)),
                     m_historyPanel},
                    8);
}

void StorageView::setData(const StorageData& data)
{
    m_data = data;
    updateHeader();
    updateSummary();
    m_bar->setSegments(KVStorageComposition::segments(m_data.composition));
    m_bar->setTotal(m_data.composition.diskSpace().totalBytes);
    updateRows();
    updateLargest();
    updateHistory();
    updateSheet();
}

void StorageView::updateHeader()
{
    const DiskSpaceInfo& disk = m_data.composition.diskSpace();
    m_header->setSubtitle(OverviewRules::volumeLabel(disk));
    m_status->setText(Rules::measuredStatus(m_data, m_clock.now()));
    m_refresh->setEnabled(!m_data.isMeasuring);
    m_notice->setVisible(m_data.unreadableFolders >= 1);
    if (m_data.unreadableFolders >= 1)
        m_notice->setLines({Rules::skippedLine(m_data.unreadableFolders)});
    m_protected->setText(Rules::protectedCaption(m_data.protectedFolders));
}

void StorageView::updateSummary()
{
    const DiskSpaceInfo& disk = m_data.composition.diskSpace();
    const FreeSpaceLevel level = FreeSpaceLevel::of(disk.freeBytes, disk.totalBytes);
    const std::array<qint64, 3> bytes = {disk.usedBytes(), disk.freeBytes, disk.totalBytes};
    const std::array<QColor, 3> tints = {KVColor::textPrimary, level.tint(), KVColor::textPrimary};
    const std::array<QString, 3> captions = {Rules::usedCaption(disk), level.verdict, Rules::totalCaption(disk)};
    for (int i = 0; i < 3; ++i) {
        const ByteFormatter::Parts parts = ByteFormatter::headlineParts(bytes[i]);
        m_blocks[i]->setValue(parts.value);
        m_blocks[i]->setUnit(parts.unit);
        m_blocks[i]->setTint(tints[i]);
        m_captions[i]->setText(captions[i]);
    }
}

void StorageView::updateRows()
{
    // The rows "remainder" and "free" open nothing.
    m_rowList->setRows(m_data.composition.rows(), [](const StorageComposition::Row& row) {
        return StorageCategory::fromRawValue(row.id).has_value();
    });
}

const QList<StorageCategoryRow*>& StorageView::categoryRows() const
{
    return m_rowList->rows();
}

void StorageView::updateLargest()
{
    const QList<StorageComposition::Row> largest = Rules::largestCategories(m_data.composition);
    m_largestEmpty->setVisible(largest.isEmpty());
    m_lineIds.clear();
    for (const StorageComposition::Row& row : largest)
        m_lineIds << row.id;
    while (m_lines.size() > largest.size()) {
        ScreenLayout::dropLast(m_lines);
        if (!m_lineDividers.isEmpty())
            ScreenLayout::dropLast(m_lineDividers);
    }
    for (qsizetype i = 0; i < largest.size(); ++i) {
        const StorageComposition::Row& row = largest[i];
        if (i == m_lines.size()) {
            if (i > 0) {
                auto* divider = new KVRowDivider;
                m_lineDividers << divider;
                m_lineList->addWidget(divider);
            }
            auto* content = new QWidget;
            auto* line = new QHBoxLayout(content);
            line->setContentsMargins(0, 6, 0, 6);
            line->setSpacing(8);
            auto* rank = KVText::label(QString::number(i + 1), KVFont::captionMedium(), KVColor::textTertiary);
            rank->setFixedWidth(rankWidth);
            line->addWidget(rank, 0, Qt::AlignVCenter);
            auto* badge = new KVIconBadge(row.systemImage, KVStorageComposition::color(row.color));
            badge->setObjectName(QStringLiteral("badge"));
            line->addWidget(badge, 0, Qt::AlignVCenter);
            auto* title = KVText::label(QString(), KVFont::body(), KVColor::textPrimary);
            title->setObjectName(QStringLiteral("title"));
            line->addWidget(title, 0, Qt::AlignVCenter);
            line->addStretch(1);
            line->addSpacing(8);
            auto* size = KVText::label(QString(), KVFont::body(), KVColor::textPrimary);
            size->setObjectName(QStringLiteral("size"));
            line->addWidget(size, 0, Qt::AlignVCenter);
            auto* clickable = new ClickableRow(content);
            connect(clickable, &ClickableRow::clicked, this, [this, i] { selectCategory(m_lineIds.value(i)); });
            m_lines << clickable;
            m_lineList->addWidget(clickable);
        }
        ClickableRow* line = m_lines[i];
        auto* badge = line->findChild<KVIconBadge*>(QStringLiteral("badge"));
        badge->setSystemImage(row.systemImage);
        badge->setTint(KVStorageComposition::color(row.color));
        line->findChild<QLabel*>(QStringLiteral("title"))->setText(row.title);
        line->findChild<QLabel*>(QStringLiteral("size"))->setText(ByteFormatter::format(row.bytes));
    }
}

void StorageView::updateHistory()
{
    const std::optional<Rules::FreeSpaceChange> change = Rules::freeSpaceChange(m_data.freeSpaceHistory);
    if (!change) {
        if (!m_historyEmpty) {
            m_historyEmpty = new KVEmptyState(
                QStringLiteral("chart.xyaxis.line"), KVColor::safe, QStringLiteral("Building history"),
                QStringLiteral("Kuvro records free space once a minute while it is open and after every cleanup."));
            m_historyPanel->setContent(m_historyEmpty);
            m_change = nullptr;
            m_chart = nullptr;
        }
        return;
    }
    if (!m_change) {
        m_chart = new KVSparkLine({}, KVColor::safe, std::nullopt, QStringLiteral("Free space history"));
        m_change = new KVMetricBlock(QStringLiteral("Change since Kuvro started tracking"), std::nullopt, QString(),
                                     std::nullopt, KVColor::safe, KVMetricBlock::Size::medium, {}, m_chart);
        m_historyPanel->setContent(m_change);
        m_historyEmpty = nullptr;
    }
    m_change->setValue(change->value);
    m_change->setTint(change->tint);
    m_change->setDetails({{QStringLiteral("Earliest"), change->earliest, {}},
                          {QStringLiteral("Now"), change->latest, {}},
                          {QStringLiteral("Readings"), change->readings, {}}});
    m_chart->setValues(values(m_data.freeSpaceHistory));
}

bool StorageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::Resize)
        updateColumns();
    return QWidget::eventFilter(watched, event);
}

void StorageView::updateColumns()
{
    // The rules take the width offered to the screen (the scroll bar beside
    // the content does not count).
    const double width = OverviewRules::columnWidth(this->width());
    m_summary->setColumns(Rules::summaryColumns(width));
    const int legend = OverviewRules::legendColumns(width);
    if (legend != m_legendColumns) {
        m_legendColumns = legend;
        m_bar->setLegendColumns(legend);
    }
    const bool two = Rules::usesTwoColumns(width);
    if (two == m_twoColumns)
        return;
    m_twoColumns = two;
    if (two) {
        m_lower->setDirection(QBoxLayout::LeftToRight);
        m_lower->setSpacing(12);
        m_right->setFixedWidth(Rules::rightColumnWidth);
    } else {
        m_lower->setDirection(QBoxLayout::TopToBottom);
        m_lower->setSpacing(sectionSpacing);
        m_right->setMinimumWidth(0);
        m_right->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void StorageView::selectCategory(const QString& id)
{
    if (const std::optional<StorageCategory> category = StorageCategory::fromRawValue(id))
        changeFocus(*category);
}

void StorageView::setFocusedCategory(std::optional<StorageCategory> category)
{
    m_presenter->setItem(category);
}

std::optional<StorageCategory> StorageView::focusedCategory() const
{
    return m_presenter->item();
}

void StorageView::changeFocus(std::optional<StorageCategory> category)
{
    if (category == m_presenter->item())
        return;
    m_presenter->setItem(category);
    emit focusedCategoryChanged(category);
}

QWidget* StorageView::buildSheet(StorageCategory category)
{
    auto found = m_data.details.find(category);
    const std::optional<StorageCategoryDetail> detail =
        found == m_data.details.end() ? std::nullopt : std::optional(found->second);
    auto* sheet = new StorageCategoryDetailSheet(category, Rules::categoryBytes(m_data.composition, category), detail,
                                                 m_data.isMeasuring, m_actions, m_home);
    connect(sheet, &StorageCategoryDetailSheet::closeRequested, this, [this] { changeFocus(std::nullopt); });
    connect(sheet, &StorageCategoryDetailSheet::openAppsRequested, this, [this] {
        changeFocus(std::nullopt);
        emit openAppsRequested();
    });
    m_sheet = sheet;
    return sheet;
}

void StorageView::updateSheet()
{
    if (!m_sheet || !m_presenter->item() || m_sheet->category() != *m_presenter->item())
        return;
    const StorageCategory category = m_sheet->category();
    auto found = m_data.details.find(category);
    m_sheet->setInputs(Rules::categoryBytes(m_data.composition, category),
                       found == m_data.details.end() ? std::nullopt : std::optional(found->second),
                       m_data.isMeasuring);
}
