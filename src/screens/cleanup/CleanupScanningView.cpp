/*
 * Draws a running scan and keeps the widgets for as long as the view lives, so a report only
 * writes new values into them. The constructor builds the panel and the cards empty and then
 * passes the first report through setProgress(), the same path later reports take. setProgress()
 * compares each report with the stored one to leave out costly restyling. Column counts are set
 * apart from this, on each resize.
 */
#include "CleanupScanningView.h"

#include "design/KVBaselineRow.h"
#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVFont.h"
#include "design/KVMetricBlock.h"
#include "design/KVNumericText.h"
#include "design/KVPanel.h"
#include "design/KVProgressBar.h"
#include "design/KVRowDivider.h"
#include "design/KVScreenHeader.h"
#include "design/KVSecondaryButtonStyle.h"
#include "design/KVSectionHeader.h"
#include "screens/common/ColumnGrid.h"
#include "screens/common/ScreenLayout.h"
#include "screens/common/ScreenKey.h"
#include "screens/cleanup/CleanupCategoryCard.h"
#include "screens/cleanup/CleanupScanningRules.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace Rules = CleanupScanningRules;

namespace {
constexpr int panelPadding = 16;
constexpr int panelSpacing = 12;
constexpr int sectionSpacing = 8;
constexpr int statusGap = 12;
} // namespace

CleanupScanningView::CleanupScanningView(const ScanProgress& progress, std::optional<FilePath> home, QWidget* parent)
    : QWidget(parent), homeFolder(std::move(home)), cancelButton_(new QPushButton(QStringLiteral("Cancel")))
{
    KVSecondaryButtonStyle::apply(cancelButton_);
    connect(cancelButton_, &QPushButton::clicked, this, &CleanupScanningView::cancelRequested);
    ScreenKey::cancel(cancelButton_, this);

    QVBoxLayout* column = ScreenLayout::columnLayout(this, blockSpacing);
    column->addWidget(new KVScreenHeader(
        QStringLiteral("Cleanup"), QStringLiteral("Scanning your home folders. Nothing is changed while this runs."),
        cancelButton_));
    column->addWidget(makeProgressPanel());
    column->addWidget(makeChecks());
    column->addStretch(1);
    // Has to come last: it writes into the labels, figures and cards that the two make functions
    // above create.
    setProgress(progress);
}

QWidget* CleanupScanningView::makeProgressPanel()
{
    statusLabel_ = new KVElidedLabel(QString(), KVFont::headline(), KVColor::textPrimary);
    percentText_ = new KVNumericText(QString(), KVFont::headline(), KVColor::accent);
    progressBar_ = new KVProgressBar(0, KVColor::accent);
    // Eliding in the middle keeps both the start of a long path and the file name at its end
    // readable.
    pathLabel_ = new KVElidedLabel(QString(), KVFont::caption(), KVColor::textTertiary, Qt::ElideMiddle);

    auto* statusRow = new QWidget;
    auto* baseline = new KVBaselineRow(statusRow);
    baseline->setSpacing(0);
    baseline->addWidget(statusLabel_);
    baseline->addStretch(statusGap);
    baseline->addWidget(percentText_);

    // The order matters: setProgress() addresses these figures by index, 0 for the items, 1 for
    // the space and 2 for the category. The values stay empty until the first report is set.
    for (const auto& [label, symbol] : {std::pair{QStringLiteral("Items found"), QStringLiteral("doc")},
                                        std::pair{QStringLiteral("Potential space"), QStringLiteral("sparkles")},
                                        std::pair{QStringLiteral("Checking"), QStringLiteral("magnifyingglass")}})
        figures_.append(new KVMetricBlock(label, symbol, QString(), std::nullopt, KVColor::textPrimary,
                                          KVMetricBlock::Size::medium));
    figureGrid_ = new ColumnGrid(ScreenLayout::cells(figures_));
    return new KVPanel(
        false, panelPadding,
        ScreenLayout::column({statusRow, progressBar_, pathLabel_, new KVRowDivider, figureGrid_}, panelSpacing));
}

QWidget* CleanupScanningView::makeChecks()
{
    // All cards start as waiting; the first setProgress() gives them their real status, since it
    // counts as a change of category.
    cards_ = CleanupCategoryCard::allCategories(CleanupCategoryCard::Status::waiting);
    cardGrid_ = new ColumnGrid(ScreenLayout::cells(cards_));
    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("Checks")), cardGrid_}, sectionSpacing);
}

void CleanupScanningView::setProgress(const ScanProgress& progress)
{
    // Tints and symbols change only with the category or the first byte
    // found; setting them restyles the figure, so they are set only then.
    const bool first = !shown;
    // Both comparisons need the previous report, so they must be made before progress_ is
    // overwritten below.
    const bool categoryChanged = first || progress.currentCategory != progress_.currentCategory;
    // Compares the resulting colours, not the byte counts: going from 0 to 500 bytes changes the
    // tint, going from 500 to 900 does not.
    const bool tintChanged =
        first
        || Rules::potentialSpaceTint(progress.bytesFoundCount) != Rules::potentialSpaceTint(progress_.bytesFoundCount);
    shown = true;
    progress_ = progress;
    statusLabel_->setText(progress.statusMessage);
    percentText_->setText(Rules::percentText(progress.fractionCompleted));
    progressBar_->setFraction(Rules::barFraction(progress.fractionCompleted));
    pathLabel_->setText(Rules::pathLine(progress.currentPath, homeFolder));

    figures_[0]->setValue(Rules::itemsFound(progress.itemsFoundCount));
    figures_[1]->setValue(Rules::potentialSpace(progress.bytesFoundCount));
    if (tintChanged)
        figures_[1]->setTint(Rules::potentialSpaceTint(progress.bytesFoundCount));
    // The third figure and the card states depend on nothing but the category, so the remaining
    // work can be left out while it stays the same.
    if (!categoryChanged)
        return;
    const Rules::Checking checking = Rules::checking(progress.currentCategory);
    figures_[2]->setValue(checking.value);
    figures_[2]->setSystemImage(checking.symbol);
    // Every card is set again, not just the new one, because a change of category also turns the
    // card before it from checking to done.
    for (CleanupCategoryCard* card : std::as_const(cards_))
        card->setStatus(Rules::cardStatus(card->category(), progress.currentCategory));
}

void CleanupScanningView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both column counts are taken from the width of the whole view, although the figures sit
    // inside the padding of their panel.
    figureGrid_->setColumns(Rules::figureColumns(width()));
    cardGrid_->setColumns(CleanupCategoryCard::gridColumns(width()));
}
