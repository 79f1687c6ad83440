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
    layout->addWidget(KVText::label(folder.reason, KVFont::caption(), KVColor::textTertiary), 0,
                      Qt::AlignVCenter);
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
    return scanned + (hasItems ? QStringLiteral("read-only · nothing has changed yet")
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
    return {true, QStringLiteral("Clean ") + ByteFormatter::formatHeadline(selected), !isConfirming,
            !isConfirming};
}

QString CleanupResultsView::skippedLine(qsizetype count)
{
    return QString::number(count)
           + (count == 1 ? QStringLiteral(" folder was") : QStringLiteral(" folders were"))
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

CleanupResultsView::CleanupResultsView(const ScanResult& result, bool isConfirming,
                                       const DesktopActions& actions, std::optional<FilePath> homeFolder,
                                       QWidget* parent)
    : CleanupResultsView(result, SelectionSummary::of(result.items), isConfirming, actions, std::move(homeFolder),
                         parent)
{
}

CleanupResultsView::CleanupResultsView(const ScanResult& result, const SelectionSummary& selection,
                                       bool isConfirming, const DesktopActions& actions,
                                       std::optional<FilePath> homeFolder, QWidget* parent)
    : QWidget(parent),
      shownResult{{}, result.duration, result.skippedFolders},
      shownSelection(selection),
      confirming(isConfirming),
      desktop(actions),
      home(std::move(homeFolder))
{
    column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionSpacing);

    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(buttonSpacing);
    scanAgain = new QPushButton(QStringLiteral("Scan again"));
    KVSecondaryButtonStyle::apply(scanAgain);
    KVText::setPlainToolTip(scanAgain, QStringLiteral("Run the scan again (Ctrl+R)"));
    clean = new QPushButton;
    KVPrimaryButtonStyle::apply(clean);
    buttonRow->addWidget(scanAgain, 0, Qt::AlignVCenter);
    buttonRow->addWidget(clean, 0, Qt::AlignVCenter);
    head = new KVScreenHeader(QStringLiteral("Cleanup"), subtitle(result), buttons);
    column->addWidget(head);

    // Ctrl+R scans again in every case; Return presses the clean button while
    // it is enabled (never under the confirmation, which takes Return itself).
    ScreenKey::refresh(scanAgain, this);
    ScreenKey::defaultAction(clean, this);
    connect(scanAgain, &QPushButton::clicked, this, &CleanupResultsView::rescanRequested);
    connect(clean, &QPushButton::clicked, this, &CleanupResultsView::cleanRequested);

    // Every category with items starts expanded.
    for (const CleanCategory category : CleanCategory::allCases())
        if (shownSelection.itemCount(category) > 0)
            expanded.insert(category);

    const ByteFormatter::Parts parts = ByteFormatter::headlineParts(0);
    summary = new KVMetricBlock(QStringLiteral("Selected to remove"), QStringLiteral("sparkles"), parts.value,
                                parts.unit, KVColor::textSecondary, KVMetricBlock::Size::large);
    summaryPanel = new KVPanel(false, summaryPadding, summary);
    column->addWidget(summaryPanel);
    found = buildFound();
    column->addWidget(found);
    column->addStretch(1);

    updateHeader();
    updateSummary();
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
        KVText::label(QStringLiteral("Everything goes to the Trash first"), KVFont::caption(),
                      KVColor::textTertiary)));
    model = new CleanupResultsListModel(home, this);
    listView = new RowListView;
    listView->setAccessibleName(QStringLiteral("What was found"));
    listView->setRowRole(QAccessible::TreeItem);
    listView->setItemDelegate(new CleanupResultRowDelegate(listView));
    listView->setModel(model);
    connect(listView, &RowListView::rowActivated, this,
            [this](int row, RowListView::Part part) { activate(row, part == RowListView::Part::checkbox); });
    connect(listView, &RowListView::rowOpened, this, [this](int row) {
        if (const auto& item = model->rowAt(row).item)
            desktop.callOpen(item->url());
    });
    connect(listView, &RowListView::expansionRequested, this, [this](int row, bool expand) {
        setCategoryExpanded(model->rowAt(row).category, expand);
    });
    listView->setMenuBuilder([this](QMenu& menu, const QModelIndex& row) { buildMenu(menu, row.row()); });
    blockColumn->addWidget(new KVPanel(false, 0, listView));
    return block;
}

QWidget* CleanupResultsView::buildNothingToClean()
{
    return new KVPanel(false, summaryPadding,
                       new KVEmptyState(QStringLiteral("checkmark.circle"), KVColor::safe,
                                        QStringLiteral("Nothing to clean"),
                                        QStringLiteral("No %1 matched. Scan again any time.")
                                            .arg(CleanCategory::noMatchList())));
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
    head->setSubtitle(subtitle(shownResult.duration, hasItems()));
    const CleanButton button = cleanButton(shownSelection, confirming);
    clean->setVisible(button.shown);
    clean->setText(button.title);
    clean->setEnabled(button.enabled);
}

void CleanupResultsView::updateSummary()
{
    const bool anyItems = hasItems();
    summaryPanel->setVisible(anyItems);
    found->setVisible(anyItems);
    if (!anyItems) {
        if (!nothingPanel) {
            nothingPanel = buildNothingToClean();
            column->insertWidget(column->indexOf(found) + 1, nothingPanel);
            QList<QWidget*> cards;
            for (const CleanCategory category : CleanCategory::allCases())
                cards.append(new CleanupCategoryCard(category, CleanupCategoryCard::Status::done));
            checks = new ColumnGrid(cards);
            column->insertWidget(column->indexOf(nothingPanel) + 1, checks);
            placeChecks();
        }
        nothingPanel->show();
        checks->show();
        return;
    }
    if (nothingPanel) {
        nothingPanel->hide();
        checks->hide();
    }
    const qint64 selected = shownSelection.selectedBytes();
    const ByteFormatter::Parts parts = ByteFormatter::headlineParts(selected);
    summary->setValue(parts.value);
    summary->setUnit(parts.unit);
    summary->setTint(selected < 1 ? KVColor::textSecondary : KVColor::safe);
    summary->setDetails(summaryDetails(shownSelection));
}

void CleanupResultsView::updateCategories(const QList<CleanItem>& resultItems)
{
    model->setInputs(resultItems, expanded, shownSelection);
}

void CleanupResultsView::activate(int row, bool onCheckbox)
{
    const CleanupListRow& shown = model->rowAt(row);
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
    const CleanItem* shown = model->rowAt(row).item;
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
    if (expand == expanded.contains(category))
        return;
    if (expand)
        expanded.insert(category);
    else
        expanded.remove(category);
    // The chevron turns and the items grow in or shrink away.
    const RowListView::ExpansionMotion motion(listView, model->rowOf(CleanupListRow::headerKey(category)));
    model->setExpanded(expanded);
}

void CleanupResultsView::setShowsSkipped(bool shows)
{
    if (shows == skippedShown)
        return;
    skippedShown = shows;
    updateSkipped();
}

void CleanupResultsView::updateSkipped()
{
    const QList<SkippedFolder>& folders = shownResult.skippedFolders;
    if (folders.isEmpty()) {
        if (notice)
            notice->hide();
        if (skippedList)
            skippedList->hide();
        return;
    }
    if (!notice) {
        notice = new KVNotice(KVStatusPill::Tone::warning, QStringLiteral("Some folders couldn't be scanned"),
                              {});
        noticeToggle = new QPushButton;
        KVSecondaryButtonStyle::apply(noticeToggle);
        notice->addAction(noticeToggle);
        connect(noticeToggle, &QPushButton::clicked, this, [this] { setShowsSkipped(!skippedShown); });
    }
    notice->setLines({skippedLine(folders.size())});
    noticeToggle->setText(skippedToggleTitle(skippedShown));
    if (skippedShown && (!skippedList || !(listedSkipped == folders)))
        rebuildSkippedList();

    // With items the notice closes the found section; without, it and the
    // list are blocks of the screen's column after the "Nothing to clean" panel.
    auto* foundColumn = static_cast<QVBoxLayout*>(found->layout());
    QVBoxLayout* target = hasItems() ? foundColumn : column;
    for (QVBoxLayout* layout : {foundColumn, column}) {
        layout->removeWidget(notice);
        if (skippedList)
            layout->removeWidget(skippedList);
    }
    int at = hasItems() ? foundColumn->count() : column->indexOf(nothingPanel) + 1;
    target->insertWidget(at++, notice);
    if (skippedList)
        target->insertWidget(at, skippedList);
    notice->show();
    if (skippedList)
        skippedList->setVisible(skippedShown);
}

void CleanupResultsView::rebuildSkippedList()
{
    delete skippedList;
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
    skippedList = new KVPanel(false, skippedPadding, list);
}

void CleanupResultsView::placeChecks()
{
    if (checks)
        checks->setColumns(CleanupCategoryCard::gridColumns(width()));
}
