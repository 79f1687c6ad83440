/*
 * Lays out the result of a finished clean-up: header, summary card, and lists of removed and
 * failed items. The static functions derive texts and filtered lists from the summary, and the
 * constructor builds everything from them except the removed list. That list is built from the
 * stored summary when setShowsRemoved() first shows it, then kept and only revealed or hidden.
 * Resizing recomputes the card's minimum height, so the moving list cannot squeeze it. The toggle
 * works within the view; the other buttons only emit signals for the owner to act on.
 */
#include "screens/cleanup/CleanupCompletedView.h"

#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVMetricBlock.h"
#include "design/KVMotion.h"
#include "design/KVPanel.h"
#include "design/KVPrimaryButtonStyle.h"
#include "design/KVProgressBar.h"
#include "design/KVScreenHeader.h"
#include "design/KVSecondaryButtonStyle.h"
#include "design/KVSectionHeader.h"
#include "design/KVStatusPill.h"
#include "design/KVText.h"
#include "engine/util/ByteFormatter.h"
#include "screens/common/ScreenKey.h"
#include "screens/cleanup/CleanupOutcomeListModel.h"
#include "screens/cleanup/CleanupOutcomeRowDelegate.h"
#include "screens/common/RevealFrame.h"
#include "screens/common/RowListView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int sectionSpacing = 24;
constexpr int buttonSpacing = 8;
constexpr int cardPadding = 16;
constexpr int cardSpacing = 12;
constexpr int chartSpacing = 4;
constexpr int listSpacing = 8;
constexpr int listPadding = 8;

// Stacks a header over its panel. The block comes back without a parent, so the caller has to
// place it in a layout or another widget, which then owns it.
QWidget* section(KVSectionHeader* header, QWidget* panel)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(listSpacing);
    column->addWidget(header);
    column->addWidget(panel);
    return block;
}

std::vector<KVMetricBlock::Detail> summaryDetails(const CleanupSummary& summary)
{
    return {
        {QStringLiteral("Items moved to Trash"), CleanupCompletedView::itemsMovedText(summary), std::nullopt},
        {QStringLiteral("Free before"), ByteFormatter::format(summary.diskFreeBefore), std::nullopt},
        {QStringLiteral("Free now"), ByteFormatter::format(summary.diskFreeAfter), KVColor::safe},
    };
}

QWidget* freeSpaceChart(double fraction)
{
    auto* chart = new QWidget;
    auto* column = new QVBoxLayout(chart);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(chartSpacing);
    column->addWidget(KVText::label(QStringLiteral("Free space"), KVFont::caption(), KVColor::textTertiary));
    column->addWidget(new KVProgressBar(fraction, KVColor::safe));
    return chart;
}
} // namespace

QList<ItemCleanupResult> CleanupCompletedView::removedResults(const CleanupSummary& summary)
{
    QList<ItemCleanupResult> removed;
    for (const ItemCleanupResult& result : summary.results) {
        if (result.status.isSuccess())
            removed.append(result);
    }
    return removed;
}

// Not simply the rest after removedResults(): a result that is neither a success nor a failure is
// in neither list, so the two sizes can add up to less than the number of results.
QList<ItemCleanupResult> CleanupCompletedView::failedResults(const CleanupSummary& summary)
{
    QList<ItemCleanupResult> failed;
    for (const ItemCleanupResult& result : summary.results) {
        if (result.status.isFailure())
            failed.append(result);
    }
    return failed;
}

QString CleanupCompletedView::subtitle(const CleanupSummary& summary)
{
    return summary.successfulCount() > 0 ? QStringLiteral("Done. Items are in the Trash until you empty it.")
                                         : QStringLiteral("Done. Nothing was moved to the Trash.");
}

// The second number counts every result, skipped ones too: 3 moved, 1 failed and 1 skipped read "3
// of 5".
QString CleanupCompletedView::itemsMovedText(const CleanupSummary& summary)
{
    return QString::number(summary.successfulCount()) + QStringLiteral(" of ")
           + QString::number(summary.results.size());
}

QString CleanupCompletedView::itemCountText(qsizetype count)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? QStringLiteral("item") : QStringLiteral("items"));
}

// The check keeps a zero or negative disk size out of the division. Both numbers become double
// first, as dividing integers would cut 50 of 200 to 0 instead of 0.25.
std::optional<double> CleanupCompletedView::freeFraction(const CleanupSummary& summary, qint64 diskTotalBytes)
{
    if (diskTotalBytes < 1)
        return std::nullopt;
    return static_cast<double>(summary.diskFreeAfter) / static_cast<double>(diskTotalBytes);
}

// The title names what the next click does, not the present state.
QString CleanupCompletedView::removedToggleTitle(bool showsRemoved)
{
    return showsRemoved ? QStringLiteral("Hide what was removed") : QStringLiteral("View what was removed");
}

// The summary is stored as a copy because the removed list may be built long after the constructor
// returns, when the caller's object may be gone.
CleanupCompletedView::CleanupCompletedView(const CleanupSummary& summary, qint64 diskTotalBytes,
                                           std::optional<FilePath> homeFolder, QWidget* parent)
    : QWidget(parent), shownSummary(summary), home(std::move(homeFolder))
{
    column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionSpacing);

    auto* headerButtons = new QWidget;
    auto* headerRow = new QHBoxLayout(headerButtons);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(buttonSpacing);
    scanAgainButton_ = new QPushButton(QStringLiteral("Scan again"));
    KVSecondaryButtonStyle::apply(scanAgainButton_);
    doneButton_ = new QPushButton(QStringLiteral("Done"));
    KVPrimaryButtonStyle::apply(doneButton_);
    headerRow->addWidget(scanAgainButton_, 0, Qt::AlignVCenter);
    headerRow->addWidget(doneButton_, 0, Qt::AlignVCenter);
    header = new KVScreenHeader(QStringLiteral("Cleanup"), subtitle(summary), headerButtons);
    column->addWidget(header);

    const ByteFormatter::Parts figure = ByteFormatter::headlineParts(summary.totalBytesFreed());
    // When the disk's size is unknown there is no fraction, and the block gets a null chart
    // instead of a bar with a made-up value.
    const std::optional<double> fraction = freeFraction(summary, diskTotalBytes);
    freedBlock_ = new KVMetricBlock(QStringLiteral("Freed"), QStringLiteral("checkmark.circle"), figure.value,
                                    figure.unit, KVColor::safe, KVMetricBlock::Size::large, summaryDetails(summary),
                                    fraction ? freeSpaceChart(*fraction) : nullptr);
    auto* card = new QWidget;
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(cardSpacing);
    cardColumn->addWidget(freedBlock_);
    auto* cardButtons = new QHBoxLayout;
    cardButtons->setContentsMargins(0, 0, 0, 0);
    cardButtons->setSpacing(buttonSpacing);
    // Must match the initial showsRemoved_, which is false.
    removedToggle_ = new QPushButton(removedToggleTitle(false));
    KVSecondaryButtonStyle::apply(removedToggle_);
    // With nothing moved the list would be empty, so its button is disabled. setShowsRemoved()
    // itself makes no such check.
    removedToggle_->setEnabled(summary.successfulCount() > 0);
    openTrashButton_ = new QPushButton(QStringLiteral("Open Trash"));
    KVSecondaryButtonStyle::apply(openTrashButton_);
    cardButtons->addWidget(removedToggle_, 0, Qt::AlignVCenter);
    cardButtons->addWidget(openTrashButton_, 0, Qt::AlignVCenter);
    cardButtons->addStretch(1);
    cardColumn->addLayout(cardButtons);
    // The removed list comes and goes right under the card.
    auto* cardBlock = new QWidget;
    cardBlockColumn = new QVBoxLayout(cardBlock);
    cardBlockColumn->setContentsMargins(0, 0, 0, 0);
    cardBlockColumn->setSpacing(0);
    // The card keeps its own height whatever the list's room does under it:
    // while the room opens or closes, the block's height follows a step
    // behind, and it is the room, not the card, that gives way meanwhile
    // (the card's least height is its whole height; see keepCardWhole()).
    summaryCard = new KVPanel(false, cardPadding, card);
    // A fixed vertical policy holds the card at its size hint, so spare height goes to the stretch
    // below it.
    summaryCard->setSizePolicy(summaryCard->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    cardBlockColumn->addWidget(summaryCard);
    // Room to spare while the block follows goes below the list, not around the card.
    cardBlockColumn->addStretch(1);
    column->addWidget(cardBlock);

    // Without failures the section is never made, and failedSection() stays null.
    if (summary.failureCount() > 0) {
        failedSection_ = buildFailedSection();
        column->addWidget(failedSection_);
    }
    // Takes the spare height at the bottom, so that the sections stay together at the top.
    column->addStretch(1);

    ScreenKey::defaultAction(doneButton_, this);
    connect(doneButton_, &QPushButton::clicked, this, &CleanupCompletedView::doneRequested);
    connect(scanAgainButton_, &QPushButton::clicked, this, &CleanupCompletedView::scanAgainRequested);
    connect(openTrashButton_, &QPushButton::clicked, this, &CleanupCompletedView::openTrashRequested);
    // Reads the state at click time, so the button stays right after setShowsRemoved() was called
    // from elsewhere.
    connect(removedToggle_, &QPushButton::clicked, this, [this] { setShowsRemoved(!showsRemoved_); });
}

// The height the card needs can change with its width, so the minimum is worked out again on each
// resize.
void CleanupCompletedView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    keepCardWhole();
}

// A narrower card may wrap its text onto more lines and need more height, so a layout that
// supports height for width is asked for the height at the current width. Otherwise the size hint
// has to do. Setting a minimum that has not changed does nothing in Qt, so the chain of resize,
// new minimum and new layout comes to rest.
void CleanupCompletedView::keepCardWhole()
{
    const int width = summaryCard->width();
    QLayout* cardLayout = summaryCard->layout();
    const int whole = cardLayout && cardLayout->hasHeightForWidth() ? cardLayout->totalHeightForWidth(width)
                                                                    : summaryCard->sizeHint().height();
    summaryCard->setMinimumHeight(whole);
}

QLabel* CleanupCompletedView::subtitleLabel() const
{
    return header->subtitleLabel();
}

// The section stays alive once built, so a non-null result does not mean that it is visible;
// showsRemoved() tells that.
QWidget* CleanupCompletedView::removedSection() const
{
    return removedReveal_ ? removedReveal_->content() : nullptr;
}

void CleanupCompletedView::setShowsRemoved(bool shows)
{
    // Repeating the current state must not start the motion again.
    if (shows == showsRemoved_)
        return;
    // Set before the motion starts, so showsRemoved() gives the state being moved to, even while
    // the list is still opening or closing.
    showsRemoved_ = shows;
    removedToggle_->setText(removedToggleTitle(shows));
    if (shows && !removedReveal_) {
        // Between the summary card and the failed list, the column's spacing
        // above it coming and going with it.
        removedReveal_ = new RevealFrame(buildRemovedSection(), sectionSpacing);
        // Index 1 lies between the card at 0 and the stretch the constructor added after it.
        // Anything inserted before the card would shift this position.
        cardBlockColumn->insertWidget(1, removedReveal_);
    }
    if (removedReveal_)
        removedReveal_->setShown(shows, KVMotion::state);
}

// The model and the delegate are children of the list and are deleted with it; the list itself has
// no parent until the caller places it in a panel. The model is filled before the view gets it, so
// the view starts with the complete rows.
RowListView* CleanupCompletedView::outcomeList(CleanupOutcomeListModel::Kind kind,
                                               const QList<ItemCleanupResult>& results, const QString& name) const
{
    auto* list = new RowListView;
    auto* model = new CleanupOutcomeListModel(kind, home, list);
    model->setResults(results);
    list->setAccessibleName(name);
    // The rows tell what happened; pressing them does nothing.
    list->setRowsPressable(false);
    list->setItemDelegate(new CleanupOutcomeRowDelegate(list));
    list->setModel(model);
    return list;
}

// The count and the rows come from the same filtered list, so they cannot disagree.
QWidget* CleanupCompletedView::buildRemovedSection()
{
    const QList<ItemCleanupResult> removed = removedResults(shownSummary);
    auto* count = KVText::label(itemCountText(removed.size()), KVFont::caption(), KVColor::textTertiary);
    return section(new KVSectionHeader(QStringLiteral("Moved to the Trash"), count),
                   new KVPanel(false, listPadding,
                               outcomeList(CleanupOutcomeListModel::Kind::removed, removed,
                                           QStringLiteral("Moved to the Trash"))));
}

// Called from the constructor, after shownSummary and home are initialised, which both this and
// outcomeList() rely on. The count stands in a danger pill here, where the removed list has a
// plain label.
QWidget* CleanupCompletedView::buildFailedSection()
{
    const QList<ItemCleanupResult> failed = failedResults(shownSummary);
    auto* pill = new KVStatusPill(itemCountText(failed.size()), KVStatusPill::Tone::danger);
    return section(
        new KVSectionHeader(QStringLiteral("Couldn't remove"), pill),
        new KVPanel(false, listPadding,
                    outcomeList(CleanupOutcomeListModel::Kind::failed, failed, QStringLiteral("Couldn't remove"))));
}
