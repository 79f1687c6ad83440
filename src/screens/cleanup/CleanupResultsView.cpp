#include "screens/cleanup/CleanupResultsView.h"

#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVEmptyState.h"
#include "design/KVFont.h"
#include "design/KVNotice.h"
#include "design/KVPanel.h"
#include "design/KVPrimaryButtonStyle.h"
#include "design/KVRowDivider.h"
#include "design/KVScreenHeader.h"
#include "design/KVSecondaryButtonStyle.h"
#include "design/KVSectionHeader.h"
#include "design/KVText.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/PathFormatter.h"
#include "screens/common/ScreenKey.h"
#include "screens/common/ColumnGrid.h"
#include "screens/cleanup/CleanupCategoryCard.h"
#include "screens/cleanup/CleanupResultRowDelegate.h"
#include "screens/cleanup/CleanupResultsListModel.h"
#include "screens/common/DesktopActions.h"
#include "screens/common/RowListView.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {
constexpr int sectionSpacing = 24;
constexpr int buttonSpacing = 8;
constexpr int summaryPadding = 16;
constexpr int foundSpacing = 8;
constexpr int skippedPadding = 8;
constexpr int skippedRowVertical = 6;
constexpr int skippedRowSide = 8;
constexpr int skippedGap = 12;

QWidget* skippedRow(const SkippedFolder& folder, const std::optional<FilePath>& home)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(skippedRowSide, skippedRowVertical, skippedRowSide, skippedRowVertical);
    layout->addWidget(new KVElidedLabel(PathFormatter::abbreviated(folder.path, home), KVFont::caption(),
                                        KVColor::textPrimary, Qt::ElideMiddle),
                      1, Qt::AlignVCenter);
    layout->addSpacing(skippedGap);
    layout->addWidget(KVText::label(folder.reason, KVFont::caption(), KVColor::textTertiary), 0, Qt::AlignVCenter);
    return row;
}

} // namespace

QString CleanupResultsView::subtitle(const ScanResult& result)
{
    return subtitle(result.duration, result.hasItems());
}

QString CleanupResultsView::subtitle(const std::optional<double>& duration, bool hasItems)
{
    double seconds = duration.value_or(0.0);
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    const double limit = static_cast<double>(std::numeric_limits<qint64>::max() / 2);
    const qint64 whole = static_cast<qint64>(std::llround(std::min(seconds, limit)));
    const QString scanned = QStringLiteral("Scanned ") + QString::number(whole) + QStringLiteral(" s · ");
    return scanned
           + (hasItems ? QStringLiteral("read-only · nothing has changed yet")
                       : QStringLiteral("nothing worth cleaning right now"));
}

CleanupResultsView::CleanButton CleanupResultsView::cleanButton(const ScanResult& result, bool isConfirming)
{
    return cleanButton(SelectionSummary::of(result.items), isConfirming);
}

CleanupResultsView::CleanButton CleanupResultsView::cleanButton(const SelectionSummary& selection, bool isConfirming)
{
    if (selection.itemCount() == 0)
        return {};
    const qint64 selected = selection.selectedBytes();
    if (selected < 1)
        return {true, QStringLiteral("Select items"), false, !isConfirming};
    return {true, QStringLiteral("Clean ") + ByteFormatter::formatHeadline(selected), !isConfirming, !isConfirming};
}

QString CleanupResultsView::skippedLine(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" folder was") : QStringLiteral(" folders were"))
           + QStringLiteral(" skipped. Folders your account can't read are not checked.");
}

QString CleanupResultsView::skippedToggleTitle(bool showsSkipped)
{
    return showsSkipped ? QStringLiteral("Hide details") : QStringLiteral("View details");
}

std::vector<KVMetricBlock::Detail> CleanupResultsView::summaryDetails(const ScanResult& result)
{
    return summaryDetails(SelectionSummary::of(result.items));
}

std::vector<KVMetricBlock::Detail> CleanupResultsView::summaryDetails(const SelectionSummary& selection)
{
    return {
        {QStringLiteral("Items selected"),
         QString::number(selection.selectedCount()) + QStringLiteral(" of ") + QString::number(selection.itemCount()),
         std::nullopt},
        {QStringLiteral("Categories"), QString::number(selection.activeCategoryCount()), std::nullopt},
        {QStringLiteral("Found in total"), ByteFormatter::format(selection.totalBytes()), std::nullopt},
    };
}

CleanupResultsView::CleanupResultsView(const ScanResult& result, bool isConfirming, const DesktopActions& actions,
                                       std::optional<FilePath> homeFolder, QWidget* parent)
    : CleanupResultsView(result, SelectionSummary::of(result.items), isConfirming, actions, std::move(homeFolder),
                         parent)
{
}

CleanupResultsView::CleanupResultsView(const ScanResult& result, const SelectionSummary& selection, bool isConfirming,
                                       const DesktopActions& actions, std::optional<FilePath> homeFolder,
                                       QWidget* parent)
    : CleanupResultsView(result, selection, std::nullopt, isConfirming, actions, std::move(homeFolder), parent)
{
}

CleanupResultsView::CleanupResultsView(const ScanResult& result, const SelectionSummary& selection,
                                       std::optional<CleanupListContent> list, bool isConfirming,
                                       const DesktopActions& actions, std::optional<FilePath> homeFolder,
                                       QWidget* parent)
    : QWidget(parent), shownResult{{}, result.duration, result.skippedFolders}, shownSelection(selection),
      confirming(isConfirming), desktop(actions), home(std::move(homeFolder))
{
    column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionSpacing);

    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(buttonSpacing);
    scanAgainButton_ = new QPushButton(QStringLiteral("Scan again"));
    KVSecondaryButtonStyle::apply(scanAgainButton_);
    KVText::setPlainToolTip(scanAgainButton_, QStringLiteral("Run the scan again (Ctrl+R)"));
    cleanButtonWidget_ = new QPushButton;
    KVPrimaryButtonStyle::apply(cleanButtonWidget_);
    buttonRow->addWidget(scanAgainButton_, 0, Qt::AlignVCenter);
    buttonRow->addWidget(cleanButtonWidget_, 0, Qt::AlignVCenter);
    header_ = new KVScreenHeader(QStringLiteral("Cleanup"), subtitle(result), buttons);
    column->addWidget(header_);

    // Ctrl+R scans again in every case; Return presses the clean button while
    // it is enabled (never under the confirmation, which takes Return itself).
    ScreenKey::refresh(scanAgainButton_, this);
    ScreenKey::defaultAction(cleanButtonWidget_, this);
    connect(scanAgainButton_, &QPushButton::clicked, this, &CleanupResultsView::rescanRequested);
    connect(cleanButtonWidget_, &QPushButton::clicked, this, &CleanupResultsView::cleanRequested);

    expandedCategories_ = CleanupListContent::opening(shownSelection);

    const ByteFormatter::Parts parts = ByteFormatter::headlineParts(0);
    summaryBlock_ = new KVMetricBlock(QStringLiteral("Selected to remove"), QStringLiteral("sparkles"), parts.value,
                                      parts.unit, KVColor::textSecondary, KVMetricBlock::Size::large);
    summaryPanel = new KVPanel(false, summaryPadding, summaryBlock_);
    column->addWidget(summaryPanel);
    foundSection_ = buildFound();
    column->addWidget(foundSection_);
    column->addStretch(1);

    updateHeader();
    updateSummary();
    if (list && list->isFor(result.items.size(), expandedCategories_, shownSelection))
        listModel_->setInputs(std::move(*list));
    else
        updateCategories(result.items);
    updateSkipped();
}

CleanupResultsView::~CleanupResultsView() = default;

QWidget* CleanupResultsView::buildFound()
{
    auto* block = new QWidget;
    auto* blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(foundSpacing);
    blockColumn->addWidget(new KVSectionHeader(
        QStringLiteral("What was found"),
        KVText::label(QStringLiteral("Everything goes to the Trash first"), KVFont::caption(), KVColor::textTertiary)));
    listModel_ = new CleanupResultsListModel(home, this);
    list_ = new RowListView;
    list_->setAccessibleName(QStringLiteral("What was found"));
    list_->setRowRole(QAccessible::TreeItem);
    list_->setItemDelegate(new CleanupResultRowDelegate(list_));
    list_->setModel(listModel_);
    connect(list_, &RowListView::rowActivated, this,
            [this](int row, RowListView::Part part) { activate(row, part == RowListView::Part::checkbox); });
    connect(list_, &RowListView::rowOpened, this, [this](int row) {
        if (const auto& item = listModel_->rowAt(row).item)
            desktop.callOpen(item->url());
    });
    connect(list_, &RowListView::expansionRequested, this,
            [this](int row, bool expand) { setCategoryExpanded(listModel_->rowAt(row).category, expand); });
    list_->setMenuBuilder([this](QMenu& menu, const QModelIndex& row) { buildMenu(menu, row.row()); });
    blockColumn->addWidget(new KVPanel(false, 0, list_));
    return block;
}

QWidget* CleanupResultsView::buildNothingToClean()
{
    return new KVPanel(
        false, summaryPadding,
        new KVEmptyState(QStringLiteral("checkmark.circle"), KVColor::safe, QStringLiteral("Nothing to clean"),
                         QStringLiteral("No %1 matched. Scan again any time.").arg(CleanCategory::noMatchList())));
}

void CleanupResultsView::setInputs(const ScanResult& result, bool isConfirming)
{
    setInputs(result, isConfirming, SelectionSummary::of(result.items));
}

void CleanupResultsView::setInputs(const ScanResult& result, bool isConfirming, const SelectionSummary& selection)
{
    const bool hadItems = hasItems();
    const bool skippedChanged = !(result.skippedFolders == shownResult.skippedFolders);
    // The items are not kept here: the list's model shares them, and never
    // changes them.
    shownResult.duration = result.duration;
    shownResult.skippedFolders = result.skippedFolders;
    shownSelection = selection;
    confirming = isConfirming;
    updateHeader();
    updateSummary();
    updateCategories(result.items);
    if (skippedChanged || hadItems != result.hasItems())
        updateSkipped();
}

void CleanupResultsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChecks();
}

void CleanupResultsView::updateHeader()
{
    header_->setSubtitle(subtitle(shownResult.duration, hasItems()));
    const CleanButton button = cleanButton(shownSelection, confirming);
    cleanButtonWidget_->setVisible(button.shown);
    cleanButtonWidget_->setText(button.title);
    cleanButtonWidget_->setEnabled(button.enabled);
}

void CleanupResultsView::updateSummary()
{
    const bool anyItems = hasItems();
    summaryPanel->setVisible(anyItems);
    foundSection_->setVisible(anyItems);
    if (!anyItems) {
        if (!nothingToCleanPanel_) {
            nothingToCleanPanel_ = buildNothingToClean();
            column->insertWidget(column->indexOf(foundSection_) + 1, nothingToCleanPanel_);
            QList<QWidget*> cards;
            for (const CleanCategory category : CleanCategory::allCases())
                cards.append(new CleanupCategoryCard(category, CleanupCategoryCard::Status::done));
            checksGrid_ = new ColumnGrid(cards);
            column->insertWidget(column->indexOf(nothingToCleanPanel_) + 1, checksGrid_);
            placeChecks();
        }
        nothingToCleanPanel_->show();
        checksGrid_->show();
        return;
    }
    if (nothingToCleanPanel_) {
        nothingToCleanPanel_->hide();
        checksGrid_->hide();
    }
    const qint64 selected = shownSelection.selectedBytes();
    const ByteFormatter::Parts parts = ByteFormatter::headlineParts(selected);
    summaryBlock_->setValue(parts.value);
    summaryBlock_->setUnit(parts.unit);
    summaryBlock_->setTint(selected < 1 ? KVColor::textSecondary : KVColor::safe);
    summaryBlock_->setDetails(summaryDetails(shownSelection));
}

void CleanupResultsView::updateCategories(const QList<CleanItem>& resultItems)
{
    listModel_->setInputs(resultItems, expandedCategories_, shownSelection);
}

void CleanupResultsView::activate(int row, bool onCheckbox)
{
    const CleanupListRow& shown = listModel_->rowAt(row);
    if (shown.item) {
        emit toggleItemRequested(shown.item->id());
        return;
    }
    if (onCheckbox) {
        emit toggleCategoryRequested(shown.category);
        return;
    }
    setCategoryExpanded(shown.category, !shown.expanded);
}

void CleanupResultsView::buildMenu(QMenu& menu, int row)
{
    const CleanItem* shown = listModel_->rowAt(row).item;
    if (!shown)
        return;
    // Values only: the row may go (an exclusion, a new scan) while the menu is open.
    const CleanItem item = *shown;
    const DesktopActions actions = desktop;
    QPointer<CleanupResultsView> self(this);
    menu.addAction(QStringLiteral("Open"), [actions, item] { actions.callOpen(item.url()); });
    menu.addAction(QStringLiteral("Show in Folder"), [actions, item] { actions.callReveal({item.url()}); });
    menu.addAction(QStringLiteral("Copy Path"), [actions, item] { actions.callCopyPath(item.url()); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Exclude from Cleanup"), [self, item] {
        if (self)
            emit self->excludeRequested(item);
    });
}

void CleanupResultsView::setCategoryExpanded(CleanCategory category, bool expand)
{
    if (expand == expandedCategories_.contains(category))
        return;
    if (expand)
        expandedCategories_.insert(category);
    else
        expandedCategories_.remove(category);
    // The chevron turns and the items grow in or shrink away.
    const RowListView::ExpansionMotion motion(list_, listModel_->rowOf(CleanupListRow::headerKey(category)));
    listModel_->setExpanded(expandedCategories_);
}

void CleanupResultsView::setShowsSkipped(bool shows)
{
    if (shows == showsSkipped_)
        return;
    showsSkipped_ = shows;
    updateSkipped();
}

void CleanupResultsView::updateSkipped()
{
    const QList<SkippedFolder>& folders = shownResult.skippedFolders;
    if (folders.isEmpty()) {
        if (skippedNotice_)
            skippedNotice_->hide();
        if (skippedDetails_)
            skippedDetails_->hide();
        return;
    }
    if (!skippedNotice_) {
        skippedNotice_ =
            new KVNotice(KVStatusPill::Tone::warning, QStringLiteral("Some folders couldn't be scanned"), {});
        skippedToggle_ = new QPushButton;
        KVSecondaryButtonStyle::apply(skippedToggle_);
        skippedNotice_->addAction(skippedToggle_);
        connect(skippedToggle_, &QPushButton::clicked, this, [this] { setShowsSkipped(!showsSkipped_); });
    }
    skippedNotice_->setLines({skippedLine(folders.size())});
    skippedToggle_->setText(skippedToggleTitle(showsSkipped_));
    if (showsSkipped_ && (!skippedDetails_ || !(listedSkipped == folders)))
        rebuildSkippedList();

    // With items the notice closes the found section; without, it and the
    // list are blocks of the screen's column after the "Nothing to clean" panel.
    auto* foundColumn = static_cast<QVBoxLayout*>(foundSection_->layout());
    QVBoxLayout* target = hasItems() ? foundColumn : column;
    for (QVBoxLayout* layout : {foundColumn, column}) {
        layout->removeWidget(skippedNotice_);
        if (skippedDetails_)
            layout->removeWidget(skippedDetails_);
    }
    int at = hasItems() ? foundColumn->count() : column->indexOf(nothingToCleanPanel_) + 1;
    target->insertWidget(at++, skippedNotice_);
    if (skippedDetails_)
        target->insertWidget(at, skippedDetails_);
    skippedNotice_->show();
    if (skippedDetails_)
        skippedDetails_->setVisible(showsSkipped_);
}

void CleanupResultsView::rebuildSkippedList()
{
    delete skippedDetails_;
    listedSkipped = shownResult.skippedFolders;
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < listedSkipped.size(); ++i) {
        rows->addWidget(skippedRow(listedSkipped.at(i), home));
        if (i < listedSkipped.size() - 1)
            rows->addWidget(new KVRowDivider);
    }
    skippedDetails_ = new KVPanel(false, skippedPadding, list);
}

void CleanupResultsView::placeChecks()
{
    if (checksGrid_)
        checksGrid_->setColumns(CleanupCategoryCard::gridColumns(width()));
}
