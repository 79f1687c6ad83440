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
    : QWidget(parent), homeFolder(std::move(home)), cancel(new QPushButton(QStringLiteral("Cancel")))
{
    KVSecondaryButtonStyle::apply(cancel);
    connect(cancel, &QPushButton::clicked, this, &CleanupScanningView::cancelRequested);
    ScreenKey::cancel(cancel, this);

    QVBoxLayout* column = ScreenLayout::columnLayout(this, blockSpacing);
    column->addWidget(new KVScreenHeader(QStringLiteral("Cleanup"),
                                         QStringLiteral("Scanning your home folders. Nothing is changed while this runs."),
                                         cancel));
    column->addWidget(makeProgressPanel());
    column->addWidget(makeChecks());
    column->addStretch(1);
    setProgress(progress);
}

QWidget* CleanupScanningView::makeProgressPanel()
{
    status = new KVElidedLabel(QString(), KVFont::headline(), KVColor::textPrimary);
    percent = new KVNumericText(QString(), KVFont::headline(), KVColor::accent);
    bar = new KVProgressBar(0, KVColor::accent);
    path = new KVElidedLabel(QString(), KVFont::caption(), KVColor::textTertiary, Qt::ElideMiddle);

    auto* statusRow = new QWidget;
    auto* baseline = new KVBaselineRow(statusRow);
    baseline->setSpacing(0);
    baseline->addWidget(status);
    baseline->addStretch(statusGap);
    baseline->addWidget(percent);

    for (const auto& [label, symbol] : {std::pair{QStringLiteral("Items found"), QStringLiteral("doc")},
                                        std::pair{QStringLiteral("Potential space"), QStringLiteral("sparkles")},
                                        std::pair{QStringLiteral("Checking"), QStringLiteral("magnifyingglass")}})
        figureList.append(new KVMetricBlock(label, symbol, QString(), std::nullopt, KVColor::textPrimary,
                                            KVMetricBlock::Size::medium));
    figureColumns = new ColumnGrid(ScreenLayout::cells(figureList));
    return new KVPanel(false, panelPadding,
                       ScreenLayout::column({statusRow, bar, path, new KVRowDivider, figureColumns}, panelSpacing));
}

QWidget* CleanupScanningView::makeChecks()
{
    cardList = CleanupCategoryCard::allCategories(CleanupCategoryCard::Status::waiting);
    cardColumns = new ColumnGrid(ScreenLayout::cells(cardList));
    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("Checks")), cardColumns}, sectionSpacing);
}

void CleanupScanningView::setProgress(const ScanProgress& progress)
{
    // Tints and symbols change only with the category or the first byte
    // found; setting them restyles the figure, so they are set only then.
    const bool first = !shown;
    const bool categoryChanged = first || progress.currentCategory != shownProgress.currentCategory;
    const bool tintChanged = first || Rules::potentialSpaceTint(progress.bytesFoundCount)
                                          != Rules::potentialSpaceTint(shownProgress.bytesFoundCount);
    shown = true;
    shownProgress = progress;
    status->setText(progress.statusMessage);
    percent->setText(Rules::percentText(progress.fractionCompleted));
    bar->setFraction(Rules::barFraction(progress.fractionCompleted));
    path->setText(Rules::pathLine(progress.currentPath, homeFolder));

    figureList[0]->setValue(Rules::itemsFound(progress.itemsFoundCount));
    figureList[1]->setValue(Rules::potentialSpace(progress.bytesFoundCount));
    if (tintChanged)
        figureList[1]->setTint(Rules::potentialSpaceTint(progress.bytesFoundCount));
    if (!categoryChanged)
        return;
    const Rules::Checking checking = Rules::checking(progress.currentCategory);
    figureList[2]->setValue(checking.value);
    figureList[2]->setSystemImage(checking.symbol);
    for (CleanupCategoryCard* card : std::as_const(cardList))
        card->setStatus(Rules::cardStatus(card->category(), progress.currentCategory));
}

void CleanupScanningView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    figureColumns->setColumns(Rules::figureColumns(width()));
    cardColumns->setColumns(CleanupCategoryCard::gridColumns(width()));
}
