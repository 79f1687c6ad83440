/*
 * Builds the Storage tab once as a fixed tree of widgets and from then on changes it in place.
 * Data comes in through setData, which stores the value and has one update step per section read
 * it back from data_. Clicks on rows, segments and lines all end in selectCategory and
 * changeFocus, which set the item of the sheet presenter and announce it as a signal. The
 * presenter calls back into buildSheet for the sheet, and updateSheet keeps an open one current.
 * Column counts depend on the width alone and are worked out again when the content is resized.
 */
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
#include "screens/common/TabScreenInputsProtocol.h"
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

// Also the gap between the categories and the right column while they are stacked; side by side,
// updateColumns uses 12 instead.
constexpr int sectionSpacing = 24;
constexpr int rankWidth = 12;

// Copies the readings into the container that the spark line is given; the order, oldest first, is
// kept.
std::vector<double> values(const QList<double>& list)
{
    return std::vector<double>(list.begin(), list.end());
}

// Removes and deletes the last widget of a list kept beside a layout.

} // namespace

// Builds the parts from the top of the screen down, then the presenter around the scroll area,
// then the focus keeper. The order matters at the end: setData touches widgets of every section,
// the presenter and the focus keeper, so it can run only when all of them exist.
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
    // The viewport paints the screen's background itself, so the area around and below the content
    // has the same colour as the rest.
    QPalette palette = scrollArea->viewport()->palette();
    palette.setColor(QPalette::Window, KVColor::background);
    scrollArea->viewport()->setPalette(palette);
    scrollArea->viewport()->setAutoFillBackground(true);

    contentView = new QWidget;
    auto* column = new QVBoxLayout(contentView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionSpacing);
    column->addWidget(makeHeader());
    skippedNotice_ = new KVNotice(KVStatusPill::Tone::warning, QStringLiteral("Some folders couldn't be measured"), {});
    column->addWidget(skippedNotice_);
    column->addWidget(makeSummary());
    storageBar_ = new KVSegmentedStorageBar({}, 0, KVSegmentedStorageBar::Height::large, true, 1);
    // A segment knows only its label, so the label is first mapped to the id of a row. Segments
    // without a row are ignored here, and rows that are no category, such as "free", are ignored
    // by selectCategory.
    connect(storageBar_, &KVSegmentedStorageBar::segmentSelected, this, [this](const KVStorageSegment& segment) {
        if (const std::optional<QString> id = OverviewRules::rowForSegment(data_.composition.rows(), segment.label))
            selectCategory(*id);
    });
    column->addWidget(storageBar_);
    column->addWidget(makeLower());
    column->addStretch(1);
    // The content's own resize event is the trigger for updateColumns, see eventFilter.
    contentView->installEventFilter(this);
    auto* contentColumn = new KVContentColumn(contentView);
    contentColumn->setAutoFillBackground(false);
    // The column grows as rows arrive: only what it gains needs painting,
    // not all it shows (neither draws anything of its own).
    contentColumn->setAttribute(Qt::WA_StaticContents);
    contentView->setAttribute(Qt::WA_StaticContents);
    scrollArea->setWidget(contentColumn);

    // The presenter holds the focused category as its item and asks buildSheet for the sheet to
    // show. The scroll area is handed over as what the sheet opens on, so the presenter, not the
    // scroll area, goes into this widget's layout.
    presenter_ = new KVSheetPresenter<StorageCategory>(
        scrollArea, [this](const StorageCategory& category) { return buildSheet(category); });
    // Passes on item changes that the presenter reports, so that the owner of the focused category
    // hears of them too.
    presenter_->onItemChange = [this](const std::optional<StorageCategory>& category) {
        emit focusedCategoryChanged(category);
    };
    // A sheet that closes gives the focus back to its category's row when
    // what opened it is not on this screen (the Overview's row).
    presenter_->controlOf = [this](const StorageCategory& category) -> QWidget* {
        // Rows are matched by id at the time of the call, because updates can add or remove them
        // while a sheet is open. Without a matching row the answer is nullptr.
        for (StorageCategoryRow* row : categoryRows())
            if (row->row().id == category.rawValue())
                return row;
        return nullptr;
    };
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(presenter_);
    // The focus stays on the screen as the rows change: on the first
    // category that opens, else on "Refresh".
    focusKeeper = new FocusKeeper(this, [this] {
        QList<QWidget*> places(categoryRows().begin(), categoryRows().end());
        places << refreshButton_;
        return places;
    });

    // Fills every part from the default data, so the screen shows its empty state (placeholders,
    // no notice) before the first feed.
    setData(data_);
}

QWidget* StorageView::makeHeader()
{
    statusLabel_ = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    refreshButton_ = new QPushButton(QStringLiteral("Refresh"));
    KVSecondaryButtonStyle::apply(refreshButton_);
    KVText::setPlainToolTip(refreshButton_, QStringLiteral("Measure every category again (Ctrl+R)"));
    connect(refreshButton_, &QPushButton::clicked, this, &StorageView::refreshRequested);
    ScreenKey::refresh(refreshButton_, this);
    auto* trailing = new QWidget;
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(statusLabel_, 0, Qt::AlignVCenter);
    row->addWidget(refreshButton_, 0, Qt::AlignVCenter);
    // The subtitle starts from an empty disk value; updateHeader replaces it on each setData.
    header_ = new KVScreenHeader(QStringLiteral("Storage"), OverviewRules::volumeLabel(DiskSpaceInfo{}), trailing);
    return header_;
}

QWidget* StorageView::makeSummary()
{
    // The order Used, Free, Total is shared with the arrays in updateSummary, which reach the
    // blocks and captions by index. A change of order here needs the same change there.
    const std::array<std::pair<const char*, const char*>, 3> panels = {{
        {"Used", "internaldrive"},
        {"Free", "checkmark.circle"},
        {"Total", "externaldrive"},
    }};
    QList<QWidget*> cells;
    for (const auto& [label, symbol] : panels) {
        // Value, unit, tint and caption stay blank here; updateSummary fills them in.
        auto* block = new KVMetricBlock(QString::fromLatin1(label), QString::fromLatin1(symbol), QString(), QString(),
                                        KVColor::textPrimary, KVMetricBlock::Size::medium);
        auto* caption = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
        summaryBlocks_ << block;
        summaryCaptions_ << caption;
        cells << new KVPanel(true, 16, ScreenLayout::column({block, caption}, 8));
    }
    summaryGrid_ = new ColumnGrid(cells, 3);
    return summaryGrid_;
}

QWidget* StorageView::makeLower()
{
    protectedLabel_ = KVText::label(QString(), KVFont::caption(), KVColor::textTertiary);
    KVText::setPlainToolTip(protectedLabel_,
                            QStringLiteral("Folders that the system lets no app read are left out of the totals."));
    rowList = new StorageRowList(false);
    connect(rowList, &StorageRowList::rowSelected, this, &StorageView::selectCategory);
    QWidget* categories = ScreenLayout::column(
        {new KVSectionHeader(QStringLiteral("Categories"), protectedLabel_), new KVPanel(false, 8, rowList)}, 8);

    // The width rule, not the texts' natural widths, decides the columns: a
    // minimum taken from the rows would keep the two-column form from
    // giving way when the screen narrows.
    categories->setMinimumWidth(1);
    rightColumn_ = ScreenLayout::column({makeLargest(), makeHistory()}, sectionSpacing);

    auto* lower = new QWidget;
    // Starts stacked to match showsTwoColumns_ being false: updateColumns returns early when the
    // form is unchanged and would never correct a different start.
    lowerLayout = new QBoxLayout(QBoxLayout::TopToBottom, lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(sectionSpacing);
    // Only the categories stretch. Side by side they take what the fixed right column and the gap
    // leave: of 700, that is 700 - 320 - 12 = 368.
    lowerLayout->addWidget(categories, 1, Qt::AlignTop);
    lowerLayout->addWidget(rightColumn_, 0, Qt::AlignTop);
    return lower;
}

QWidget* StorageView::makeLargest()
{
    largestPlaceholder_ = new KVEmptyState(QStringLiteral("clock"), KVColor::textSecondary, QStringLiteral("Measuring"),
                                           QStringLiteral("Folder sizes appear here as each category finishes."));
    // The lines sit in a container of their own below the placeholder, so updateLargest can append
    // and drop them without touching the placeholder.
    auto* lines = new QWidget;
    lineList = ScreenLayout::columnLayout(lines, 0);
    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("Largest categories")),
                                 new KVPanel(false, 16, ScreenLayout::column({largestPlaceholder_, lines}, 0))},
                                8);
}

QWidget* StorageView::makeHistory()
{
    // The panel stays empty until updateHistory gives it either the placeholder or the change
    // block.
    historyPanel = new KVPanel(false, 16);
    return ScreenLayout::column(
        {new KVSectionHeader(QStringLiteral("Free space over time"),
                             new KVStatusPill(QStringLiteral("Live"), KVStatusPill::Tone::accent)),
         historyPanel},
        8);
}

// data_ is replaced first because all the update steps read it rather than the argument. The sheet
// follows the rows, and the focus is restored last, once the rows that could take it are in place
// and "Refresh" is enabled or disabled.
void StorageView::setData(const StorageData& data)
{
    data_ = data;
    updateHeader();
    updateSummary();
    storageBar_->setSegments(KVStorageComposition::segments(data_.composition));
    storageBar_->setTotal(data_.composition.diskSpace().totalBytes);
    updateRows();
    updateLargest();
    updateHistory();
    updateSheet();
    // A focus the screen held while nothing could take it goes to a row.
    focusKeeper->restore();
}

void StorageView::updateHeader()
{
    const DiskSpaceInfo& disk = data_.composition.diskSpace();
    header_->setSubtitle(OverviewRules::volumeLabel(disk));
    statusLabel_->setText(Rules::measuredStatus(data_, timeSource.now()));
    // A disabled button can't keep the keyboard focus, so starting a measurement from it can leave
    // the screen without one; the restore at the end of setData deals with that.
    refreshButton_->setEnabled(!data_.isMeasuring);
    skippedNotice_->setVisible(data_.unreadableFolders >= 1);
    // The text is set only while the notice shows; at 0 the hidden notice keeps its old line.
    if (data_.unreadableFolders >= 1)
        skippedNotice_->setLines({Rules::skippedLine(data_.unreadableFolders)});
    protectedLabel_->setText(Rules::protectedCaption(data_.protectedFolders));
}

// Fills the three panels by index: 0 is Used, 1 Free, 2 Total. Only Free carries the status of the
// disk, with its tint and its verdict as the caption; the other two keep the primary text colour.
void StorageView::updateSummary()
{
    const DiskSpaceInfo& disk = data_.composition.diskSpace();
    const FreeSpaceLevel level = FreeSpaceLevel::of(disk.freeBytes, disk.totalBytes);
    const std::array<qint64, 3> bytes = {disk.usedBytes(), disk.freeBytes, disk.totalBytes};
    const std::array<QColor, 3> tints = {KVColor::textPrimary, level.tint(), KVColor::textPrimary};
    const std::array<QString, 3> captions = {Rules::usedCaption(disk), level.verdict, Rules::totalCaption(disk)};
    for (int i = 0; i < 3; ++i) {
        // The figure comes split into number and unit because the block shows them as separate
        // texts.
        const ByteFormatter::Parts parts = ByteFormatter::headlineParts(bytes[i]);
        summaryBlocks_[i]->setValue(parts.value);
        summaryBlocks_[i]->setUnit(parts.unit);
        summaryBlocks_[i]->setTint(tints[i]);
        summaryCaptions_[i]->setText(captions[i]);
    }
}

// Hands over the same rows, the same selectable test and the same segments as updateRows and
// setData do. Keep them alike, or what is built ahead won't fit what the next setData asks for.
void StorageView::prepare(const StorageData& data)
{
    rowList->prepare(data.composition.rows(), rowSelectable);
    storageBar_->prepareLegend(KVStorageComposition::segments(data.composition));
}

void StorageView::feed(TabScreenInputsProtocol& inputs)
{
    setData(inputs.storageData());
}

// Sets the focus coming from outside, so it goes through setFocusedCategory, which emits nothing
// itself, and not through changeFocus.
void StorageView::feedShown(TabScreenInputsProtocol& inputs)
{
    setFocusedCategory(inputs.storageFocus());
}

void StorageView::prepare(TabScreenInputsProtocol& inputs)
{
    prepare(inputs.storageData());
}

bool StorageView::rowSelectable(const StorageComposition::Row& row)
{
    // The rows "remainder" and "free" open nothing.
    return StorageCategory::fromRawValue(row.id).has_value();
}

void StorageView::updateRows()
{
    rowList->setRows(data_.composition.rows(), rowSelectable);
}

const QList<StorageCategoryRow*>& StorageView::categoryRows() const
{
    return rowList->rows();
}

// Brings the lines to the current top categories by reusing widgets: surplus lines are dropped,
// missing ones appended, and then each line gets its texts. Lines belong to a rank, not to a
// category, so a line can stand for another category after an update. There is one divider fewer
// than there are lines, and none without lines.
void StorageView::updateLargest()
{
    const QList<StorageComposition::Row> largest = Rules::largestCategories(data_.composition);
    largestPlaceholder_->setVisible(largest.isEmpty());
    lineIds.clear();
    for (const StorageComposition::Row& row : largest)
        lineIds << row.id;
    // Each pass drops a line and the divider above it. Going from 3 lines and 2 dividers to 1 line
    // takes two passes and leaves no divider; dropping the first line finds the divider list
    // empty, hence the check.
    while (largestLines_.size() > largest.size()) {
        ScreenLayout::dropLast(largestLines_);
        if (!lineDividers.isEmpty())
            ScreenLayout::dropLast(lineDividers);
    }
    for (qsizetype i = 0; i < largest.size(); ++i) {
        const StorageComposition::Row& row = largest[i];
        // True only when the list is one short of this rank, so new lines are always appended in
        // order. The divider goes in before its line, and the first line gets none.
        if (i == largestLines_.size()) {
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
            // The object names are how the refresh below finds the badge and the two labels again,
            // since only the clickable row is kept. Renaming one here without the lookup there
            // would make findChild return nullptr.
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
            // Captures the rank and looks the id up at the click, because the line may show
            // another category by then. value() gives a default string instead of failing when the
            // index is past the end.
            connect(clickable, &ClickableRow::clicked, this, [this, i] { selectCategory(lineIds.value(i)); });
            largestLines_ << clickable;
            lineList->addWidget(clickable);
        }
        ClickableRow* line = largestLines_[i];
        // Runs for new and reused lines alike, so a new line gets its title and size here too.
        auto* badge = line->findChild<KVIconBadge*>(QStringLiteral("badge"));
        badge->setSystemImage(row.systemImage);
        badge->setTint(KVColor::named(row.color));
        line->findChild<QLabel*>(QStringLiteral("title"))->setText(row.title);
        line->findChild<QLabel*>(QStringLiteral("size"))->setText(ByteFormatter::format(row.bytes));
    }
}

// Switches the panel between two contents: a placeholder with fewer than two readings, else the
// change block with its chart. After the first call exactly one of historyPlaceholder_ and
// changeBlock_ is set, and that tells whether the panel already holds the right content. Content
// is built only when the state changes; otherwise just the figures are updated.
void StorageView::updateHistory()
{
    const std::optional<Rules::FreeSpaceChange> change = Rules::freeSpaceChange(data_.freeSpaceHistory);
    if (!change) {
        if (!historyPlaceholder_) {
            historyPlaceholder_ = new KVEmptyState(
                QStringLiteral("chart.xyaxis.line"), KVColor::safe, QStringLiteral("Building history"),
                QStringLiteral("Kuvro records free space once a minute while it is open and after every cleanup."));
            historyPanel->setContent(historyPlaceholder_);
            // The panel now has other content, so the pointers to the old one are cleared. That
            // also makes the next switch build a new block.
            changeBlock_ = nullptr;
            historyChart_ = nullptr;
        }
        return;
    }
    if (!changeBlock_) {
        // The chart is made first because the block takes it as a part; the pointer is kept to
        // give it new values later.
        historyChart_ = new KVSparkLine({}, KVColor::safe, std::nullopt, QStringLiteral("Free space history"));
        changeBlock_ = new KVMetricBlock(QStringLiteral("Change since Kuvro started tracking"), std::nullopt, QString(),
                                         std::nullopt, KVColor::safe, KVMetricBlock::Size::medium, {}, historyChart_);
        historyPanel->setContent(changeBlock_);
        historyPlaceholder_ = nullptr;
    }
    changeBlock_->setValue(change->value);
    changeBlock_->setTint(change->tint);
    changeBlock_->setDetails({{QStringLiteral("Earliest"), change->earliest, {}},
                              {QStringLiteral("Now"), change->latest, {}},
                              {QStringLiteral("Readings"), change->readings, {}}});
    historyChart_->setValues(values(data_.freeSpaceHistory));
}

// Only watches: the resize is passed on to the base class and not consumed, so the content still
// handles it.
bool StorageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == contentView && event->type() == QEvent::Resize)
        updateColumns();
    return QWidget::eventFilter(watched, event);
}

// Applies the width rules to the summary, the legend and the lower part. A column width of 700
// gives 700 / 170 = 4, held to 3 summary columns, and the two-column form; 400 gives 2 summary
// columns and the stacked form.
void StorageView::updateColumns()
{
    // The rules take the width offered to the screen (the scroll bar beside
    // the content does not count).
    const double width = OverviewRules::columnWidth(this->width());
    summaryGrid_->setColumns(Rules::summaryColumns(width));
    const int legend = OverviewRules::legendColumns(width);
    // legendColumns remembers the last count passed on, so the legend is laid out again only when
    // the count changes. It starts at 0, so the first other count is applied.
    if (legend != legendColumns) {
        legendColumns = legend;
        storageBar_->setLegendColumns(legend);
    }
    const bool two = Rules::usesTwoColumns(width);
    // Most resizes don't cross the limit of 640 and leave the lower layout alone.
    if (two == showsTwoColumns_)
        return;
    showsTwoColumns_ = two;
    if (two) {
        lowerLayout->setDirection(QBoxLayout::LeftToRight);
        lowerLayout->setSpacing(12);
        rightColumn_->setFixedWidth(Rules::rightColumnWidth);
    } else {
        lowerLayout->setDirection(QBoxLayout::TopToBottom);
        lowerLayout->setSpacing(sectionSpacing);
        // setFixedWidth set both the minimum and the maximum to 320, so both must be released for
        // the column to follow the screen's width again.
        rightColumn_->setMinimumWidth(0);
        rightColumn_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

// The common end of clicks on rows, segments and lines. An id that is no category's raw value,
// such as "remainder", leaves the focus as it is.
void StorageView::selectCategory(const QString& id)
{
    if (const std::optional<StorageCategory> category = StorageCategory::fromRawValue(id))
        changeFocus(*category);
}

void StorageView::setFocusedCategory(std::optional<StorageCategory> category)
{
    presenter_->setItem(category);
}

std::optional<StorageCategory> StorageView::focusedCategory() const
{
    return presenter_->item();
}

// For changes the user makes on this screen. An unchanged category returns early, so selecting the
// focused one again sends no signal. The item is set before the signal goes out, so a receiver
// that reads focusedCategory() or feeds the value back finds the new state.
void StorageView::changeFocus(std::optional<StorageCategory> category)
{
    if (category == presenter_->item())
        return;
    presenter_->setItem(category);
    emit focusedCategoryChanged(category);
}

// Makes the sheet from the data held at this moment; later figures reach it through updateSheet. A
// category without an entry in the details is passed on as nullopt, which is distinct from an
// entry that is there.
QWidget* StorageView::buildSheet(StorageCategory category)
{
    auto found = data_.details.find(category);
    const std::optional<StorageCategoryDetail> detail =
        found == data_.details.end() ? std::nullopt : std::optional(found->second);
    auto* sheet = new StorageCategoryDetailSheet(category, Rules::categoryBytes(data_.composition, category), detail,
                                                 data_.isMeasuring, desktopActions, homeFolder);
    connect(sheet, &StorageCategoryDetailSheet::closeRequested, this, [this] { changeFocus(std::nullopt); });
    // The sheet is closed before the switch to the Apps tab is asked for, so the Storage tab isn't
    // left with a category in focus.
    connect(sheet, &StorageCategoryDetailSheet::openAppsRequested, this, [this] {
        changeFocus(std::nullopt);
        emit openAppsRequested();
    });
    // Kept in a QPointer, which turns null by itself when the sheet is deleted, so updateSheet
    // never meets a dangling pointer.
    detailSheet_ = sheet;
    return sheet;
}

// Refreshes an open sheet in place instead of building it anew. It does nothing when no sheet
// exists, when the focus is cleared while the old sheet object still lives, or when that object
// belongs to another category than the focused one.
void StorageView::updateSheet()
{
    if (!detailSheet_ || !presenter_->item() || detailSheet_->category() != *presenter_->item())
        return;
    const StorageCategory category = detailSheet_->category();
    auto found = data_.details.find(category);
    detailSheet_->setInputs(Rules::categoryBytes(data_.composition, category),
                            found == data_.details.end() ? std::nullopt : std::optional(found->second),
                            data_.isMeasuring);
}
