#include "screens/storage/StorageView.h"

#include "design/FocusKeeper.h"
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
    : QWidget(parent), desktopActions(std::move(actions)), timeSource(clock), homeFolder(std::move(home))
{
    scrollArea = new QScrollArea;
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KVScrollIndicators::apply(scrollArea);
    // No focus stop of its own: Tab reaches the controls inside, which scroll into view.
    scrollArea->setFocusPolicy(Qt::NoFocus);
    QPalette palette = scrollArea->viewport()->palette();
    palette.setColor(QPalette::Window, KVColor::background);
    scrollArea->viewport()->setPalette(palette);
    scrollArea->viewport()->setAutoFillBackground(true);

    contentView = new QWidget;
    auto* column = new QVBoxLayout(contentView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionSpacing);
    column->addWidget(makeHeader());
    notice = new KVNotice(KVStatusPill::Tone::warning, QStringLiteral("Some folders couldn't be measured"), {});
    column->addWidget(notice);
    column->addWidget(makeSummary());
    bar = new KVSegmentedStorageBar({}, 0, KVSegmentedStorageBar::Height::large, true, 1);
    connect(bar, &KVSegmentedStorageBar::segmentSelected, this, [this](const KVStorageSegment& segment) {
        if (const std::optional<QString> id = OverviewRules::rowForSegment(shownData.composition.rows(), segment.label))
            selectCategory(*id);
    });
    column->addWidget(bar);
    column->addWidget(makeLower());
    column->addStretch(1);
    contentView->installEventFilter(this);
    auto* contentColumn = new KVContentColumn(contentView);
    contentColumn->setAutoFillBackground(false);
    scrollArea->setWidget(contentColumn);

    sheetPresenter = new KVSheetPresenter<StorageCategory>(
        scrollArea, [this](const StorageCategory& category) { return buildSheet(category); });
    sheetPresenter->onItemChange = [this](const std::optional<StorageCategory>& category) {
        emit focusedCategoryChanged(category);
    };
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(sheetPresenter);
    // The focus stays on the screen as the rows change: on the first
    // category that opens, else on "Refresh".
    focusKeeper = new FocusKeeper(this, [this] {
        QList<QWidget*> places(categoryRows().begin(), categoryRows().end());
        places << refresh;
        return places;
    });

    setData(shownData);
}

QWidget* StorageView::makeHeader()
{
    status = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    refresh = new QPushButton(QStringLiteral("Refresh"));
    KVSecondaryButtonStyle::apply(refresh);
    KVText::setPlainToolTip(refresh, QStringLiteral("Measure every category again (Ctrl+R)"));
    connect(refresh, &QPushButton::clicked, this, &StorageView::refreshRequested);
    ScreenKey::refresh(refresh, this);
    auto* trailing = new QWidget;
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(status, 0, Qt::AlignVCenter);
    row->addWidget(refresh, 0, Qt::AlignVCenter);
    headerView = new KVScreenHeader(QStringLiteral("Storage"), OverviewRules::volumeLabel(DiskSpaceInfo{}), trailing);
    return headerView;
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
        blocks << block;
        captionLabels << caption;
        cells << new KVPanel(true, 16, ScreenLayout::column({block, caption}, 8));
    }
    summary = new ColumnGrid(cells, 3);
    return summary;
}

QWidget* StorageView::makeLower()
{
    protectedNote = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    KVText::setPlainToolTip(protectedNote,
                            QStringLiteral("Folders that the system lets no app read are left out of the totals."));
    rowList = new StorageRowList(false);
    connect(rowList, &StorageRowList::rowSelected, this, &StorageView::selectCategory);
    QWidget* categories = ScreenLayout::column(
        {new KVSectionHeader(QStringLiteral("Categories"), protectedNote), new KVPanel(false, 8, rowList)}, 8);

    // The width rule, not the texts' natural widths, decides the columns: a
    // minimum taken from the rows would keep the two-column form from
    // giving way when the screen narrows.
    categories->setMinimumWidth(1);
    right = ScreenLayout::column({makeLargest(), makeHistory()}, sectionSpacing);

    auto* lower = new QWidget;
    lowerLayout = new QBoxLayout(QBoxLayout::TopToBottom, lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(sectionSpacing);
    lowerLayout->addWidget(categories, 1, Qt::AlignTop);
    lowerLayout->addWidget(right, 0, Qt::AlignTop);
    return lower;
}

QWidget* StorageView::makeLargest()
{
    largestEmpty = new KVEmptyState(QStringLiteral("clock"), KVColor::textSecondary, QStringLiteral("Measuring"),
                                    QStringLiteral("Folder sizes appear here as each category finishes."));
    auto* lines = new QWidget;
    lineList = ScreenLayout::columnLayout(lines, 0);
    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("Largest categories")),
                     new KVPanel(false, 16, ScreenLayout::column({largestEmpty, lines}, 0))},
                    8);
}

QWidget* StorageView::makeHistory()
{
    historyPanel = new KVPanel(false, 16);
    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("Free space over time"),
                                         new KVStatusPill(QStringLiteral("Live"), KVStatusPill::Tone::accent)),
                     historyPanel},
                    8);
}

void StorageView::setData(const StorageData& data)
{
    shownData = data;
    updateHeader();
    updateSummary();
    bar->setSegments(KVStorageComposition::segments(shownData.composition));
    bar->setTotal(shownData.composition.diskSpace().totalBytes);
    updateRows();
    updateLargest();
    updateHistory();
    updateSheet();
    // A focus the screen held while nothing could take it goes to a row.
    focusKeeper->restore();
}

void StorageView::updateHeader()
{
    const DiskSpaceInfo& disk = shownData.composition.diskSpace();
    headerView->setSubtitle(OverviewRules::volumeLabel(disk));
    status->setText(Rules::measuredStatus(shownData, timeSource.now()));
    refresh->setEnabled(!shownData.isMeasuring);
    notice->setVisible(shownData.unreadableFolders >= 1);
    if (shownData.unreadableFolders >= 1)
        notice->setLines({Rules::skippedLine(shownData.unreadableFolders)});
    protectedNote->setText(Rules::protectedCaption(shownData.protectedFolders));
}

void StorageView::updateSummary()
{
    const DiskSpaceInfo& disk = shownData.composition.diskSpace();
    const FreeSpaceLevel level = FreeSpaceLevel::of(disk.freeBytes, disk.totalBytes);
    const std::array<qint64, 3> bytes = {disk.usedBytes(), disk.freeBytes, disk.totalBytes};
    const std::array<QColor, 3> tints = {KVColor::textPrimary, level.tint(), KVColor::textPrimary};
    const std::array<QString, 3> captions = {Rules::usedCaption(disk), level.verdict, Rules::totalCaption(disk)};
    for (int i = 0; i < 3; ++i) {
        const ByteFormatter::Parts parts = ByteFormatter::headlineParts(bytes[i]);
        blocks[i]->setValue(parts.value);
        blocks[i]->setUnit(parts.unit);
        blocks[i]->setTint(tints[i]);
        captionLabels[i]->setText(captions[i]);
    }
}

void StorageView::updateRows()
{
    // The rows "remainder" and "free" open nothing.
    rowList->setRows(shownData.composition.rows(), [](const StorageComposition::Row& row) {
        return StorageCategory::fromRawValue(row.id).has_value();
    });
}

const QList<StorageCategoryRow*>& StorageView::categoryRows() const
{
    return rowList->rows();
}

void StorageView::updateLargest()
{
    const QList<StorageComposition::Row> largest = Rules::largestCategories(shownData.composition);
    largestEmpty->setVisible(largest.isEmpty());
    lineIds.clear();
    for (const StorageComposition::Row& row : largest)
        lineIds << row.id;
    while (lineRows.size() > largest.size()) {
        ScreenLayout::dropLast(lineRows);
        if (!lineDividers.isEmpty())
            ScreenLayout::dropLast(lineDividers);
    }
    for (qsizetype i = 0; i < largest.size(); ++i) {
        const StorageComposition::Row& row = largest[i];
        if (i == lineRows.size()) {
            if (i > 0) {
                auto* divider = new KVRowDivider;
                lineDividers << divider;
                lineList->addWidget(divider);
            }
            auto* content = new QWidget;
            auto* line = new QHBoxLayout(content);
            line->setContentsMargins(0, 6, 0, 6);
            line->setSpacing(8);
            auto* rank = KVText::label(QString::number(i + 1), KVFont::captionMedium(), KVColor::textTertiary);
            rank->setFixedWidth(rankWidth);
            line->addWidget(rank, 0, Qt::AlignVCenter);
            auto* badge = new KVIconBadge(row.systemImage, KVColor::named(row.color));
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
            connect(clickable, &ClickableRow::clicked, this, [this, i] { selectCategory(lineIds.value(i)); });
            lineRows << clickable;
            lineList->addWidget(clickable);
        }
        ClickableRow* line = lineRows[i];
        auto* badge = line->findChild<KVIconBadge*>(QStringLiteral("badge"));
        badge->setSystemImage(row.systemImage);
        badge->setTint(KVColor::named(row.color));
        line->findChild<QLabel*>(QStringLiteral("title"))->setText(row.title);
        line->findChild<QLabel*>(QStringLiteral("size"))->setText(ByteFormatter::format(row.bytes));
    }
}

void StorageView::updateHistory()
{
    const std::optional<Rules::FreeSpaceChange> change = Rules::freeSpaceChange(shownData.freeSpaceHistory);
    if (!change) {
        if (!historyEmpty) {
            historyEmpty = new KVEmptyState(
                QStringLiteral("chart.xyaxis.line"), KVColor::safe, QStringLiteral("Building history"),
                QStringLiteral("Kuvro records free space once a minute while it is open and after every cleanup."));
            historyPanel->setContent(historyEmpty);
            changeFigure = nullptr;
            chart = nullptr;
        }
        return;
    }
    if (!changeFigure) {
        chart = new KVSparkLine({}, KVColor::safe, std::nullopt, QStringLiteral("Free space history"));
        changeFigure = new KVMetricBlock(QStringLiteral("Change since Kuvro started tracking"), std::nullopt, QString(),
                                         std::nullopt, KVColor::safe, KVMetricBlock::Size::medium, {}, chart);
        historyPanel->setContent(changeFigure);
        historyEmpty = nullptr;
    }
    changeFigure->setValue(change->value);
    changeFigure->setTint(change->tint);
    changeFigure->setDetails({{QStringLiteral("Earliest"), change->earliest, {}},
                              {QStringLiteral("Now"), change->latest, {}},
                              {QStringLiteral("Readings"), change->readings, {}}});
    chart->setValues(values(shownData.freeSpaceHistory));
}

bool StorageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == contentView && event->type() == QEvent::Resize)
        updateColumns();
    return QWidget::eventFilter(watched, event);
}

void StorageView::updateColumns()
{
    // The rules take the width offered to the screen (the scroll bar beside
    // the content does not count).
    const double width = OverviewRules::columnWidth(this->width());
    summary->setColumns(Rules::summaryColumns(width));
    const int legend = OverviewRules::legendColumns(width);
    if (legend != legendColumns) {
        legendColumns = legend;
        bar->setLegendColumns(legend);
    }
    const bool two = Rules::usesTwoColumns(width);
    if (two == twoColumns)
        return;
    twoColumns = two;
    if (two) {
        lowerLayout->setDirection(QBoxLayout::LeftToRight);
        lowerLayout->setSpacing(12);
        right->setFixedWidth(Rules::rightColumnWidth);
    } else {
        lowerLayout->setDirection(QBoxLayout::TopToBottom);
        lowerLayout->setSpacing(sectionSpacing);
        right->setMinimumWidth(0);
        right->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void StorageView::selectCategory(const QString& id)
{
    if (const std::optional<StorageCategory> category = StorageCategory::fromRawValue(id))
        changeFocus(*category);
}

void StorageView::setFocusedCategory(std::optional<StorageCategory> category)
{
    sheetPresenter->setItem(category);
}

std::optional<StorageCategory> StorageView::focusedCategory() const
{
    return sheetPresenter->item();
}

void StorageView::changeFocus(std::optional<StorageCategory> category)
{
    if (category == sheetPresenter->item())
        return;
    sheetPresenter->setItem(category);
    emit focusedCategoryChanged(category);
}

QWidget* StorageView::buildSheet(StorageCategory category)
{
    auto found = shownData.details.find(category);
    const std::optional<StorageCategoryDetail> detail =
        found == shownData.details.end() ? std::nullopt : std::optional(found->second);
    auto* sheet = new StorageCategoryDetailSheet(category, Rules::categoryBytes(shownData.composition, category),
                                                 detail, shownData.isMeasuring, desktopActions, homeFolder);
    connect(sheet, &StorageCategoryDetailSheet::closeRequested, this, [this] { changeFocus(std::nullopt); });
    connect(sheet, &StorageCategoryDetailSheet::openAppsRequested, this, [this] {
        changeFocus(std::nullopt);
        emit openAppsRequested();
    });
    openSheet = sheet;
    return sheet;
}

void StorageView::updateSheet()
{
    if (!openSheet || !sheetPresenter->item() || openSheet->category() != *sheetPresenter->item())
        return;
    const StorageCategory category = openSheet->category();
    auto found = shownData.details.find(category);
    openSheet->setInputs(Rules::categoryBytes(shownData.composition, category),
                         found == shownData.details.end() ? std::nullopt : std::optional(found->second),
                         shownData.isMeasuring);
}
