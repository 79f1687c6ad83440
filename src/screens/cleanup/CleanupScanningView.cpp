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
#include "platform/HomeFolder.h"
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

CleanupScanningView::CleanupScanningView(const ScanProgress& progress, QWidget* parent)
    : QWidget(parent), m_cancel(new QPushButton(QStringLiteral("Cancel")))
{
    KVSecondaryButtonStyle::apply(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (onCancel)
            onCancel();
    });
    ScreenKey::cancel(m_cancel, this);

    QVBoxLayout* column = ScreenLayout::columnLayout(this, blockSpacing);
    column->addWidget(new KVScreenHeader(QStringLiteral("Cleanup"),
                                         QStringLiteral("Scanning your home folders. Nothing is changed while this runs."),
                                         m_cancel));
    column->addWidget(makeProgressPanel());
    column->addWidget(makeChecks());
    column->addStretch(1);
    setProgress(progress);
}

QWidget* CleanupScanningView::makeProgressPanel()
{
    m_status = new KVElidedLabel(QString(), KVFont::headline(), KVColor::textPrimary);
    m_percent = new KVNumericText(QString(), KVFont::headline(), KVColor::accent);
    m_bar = new KVProgressBar(0, KVColor::accent);
    m_path = new KVElidedLabel(QString(), KVFont::caption(), KVColor::textTertiary, Qt::ElideMiddle);

    auto* statusRow = new QWidget;
    auto* baseline = new KVBaselineRow(statusRow);
    baseline->setSpacing(0);
    baseline->addWidget(m_status);
    baseline->addStretch(statusGap);
    baseline->addWidget(m_percent);

    for (const auto& [label, symbol] : {std::pair{QStringLiteral("Items found"), QStringLiteral("doc")},
                                        std::pair{QStringLiteral("Potential space"), QStringLiteral("sparkles")},
                                        std::pair{QStringLiteral("Checking"), QStringLiteral("magnifyingglass")}})
        m_figures.append(new KVMetricBlock(label, symbol, QString(), std::nullopt, KVColor::textPrimary,
                                           KVMetricBlock::Size::medium));
    m_figureGrid = new ColumnGrid(ScreenLayout::cells(m_figures));
    return new KVPanel(false, panelPadding,
                       ScreenLayout::column({statusRow, m_bar, m_path, new KVRowDivider, m_figureGrid}, panelSpacing));
}

QWidget* CleanupScanningView::makeChecks()
{
    m_cards = CleanupCategoryCard::allCategories(CleanupCategoryCard::Status::waiting);
    m_cardGrid = new ColumnGrid(ScreenLayout::cells(m_cards));
    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("Checks")), m_cardGrid}, sectionSpacing);
}

void CleanupScanningView::setProgress(const ScanProgress& progress)
{
    // Tints and symbols change only with the category or the first byte
    // found; setting them restyles the figure, so they are set only then.
    const bool first = !m_shown;
    const bool categoryChanged = first || progress.currentCategory != m_progress.currentCategory;
    const bool tintChanged =
        first || Rules::potentialSpaceTint(progress.bytesFoundCount) != Rules::potentialSpaceTint(m_progress.bytesFoundCount);
    m_shown = true;
    m_progress = progress;
    m_status->setText(progress.statusMessage);
    m_percent->setText(Rules::percentText(progress.fractionCompleted));
    m_bar->setFraction(Rules::barFraction(progress.fractionCompleted));
    m_path->setText(Rules::pathLine(progress.currentPath, HomeFolder::path()));

    m_figures[0]->setValue(Rules::itemsFound(progress.itemsFoundCount));
    m_figures[1]->setValue(Rules::potentialSpace(progress.bytesFoundCount));
    if (tintChanged)
        m_figures[1]->setTint(Rules::potentialSpaceTint(progress.bytesFoundCount));
    if (!categoryChanged)
        return;
    const Rules::Checking checking = Rules::checking(progress.currentCategory);
    m_figures[2]->setValue(checking.value);
    m_figures[2]->setSystemImage(checking.symbol);
    for (CleanupCategoryCard* card : std::as_const(m_cards))
        card->setStatus(Rules::cardStatus(card->category(), progress.currentCategory));
}

void CleanupScanningView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_figureGrid->setColumns(Rules::figureColumns(width()));
    m_cardGrid->setColumns(CleanupCategoryCard::gridColumns(width()));
}
