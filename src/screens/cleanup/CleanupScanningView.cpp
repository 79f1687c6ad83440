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
#include "screens/ColumnGrid.h"
#include "screens/ScreenKey.h"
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

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(blockSpacing);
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

    QList<QWidget*> cells;
    for (const QString& label : {QStringLiteral("Items found"), QStringLiteral("Potential space"),
                                 QStringLiteral("Checking")}) {
        auto* block = new KVMetricBlock(label, QStringLiteral("doc"), QString(), std::nullopt, KVColor::textPrimary,
                                        KVMetricBlock::Size::medium);
        m_figures.append(block);
        cells.append(block);
    }
    m_figures[1]->setSystemImage(QStringLiteral("sparkles"));
    m_figureGrid = new ColumnGrid(cells);

    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(panelSpacing);
    stack->addWidget(statusRow);
    stack->addWidget(m_bar);
    stack->addWidget(m_path);
    stack->addWidget(new KVRowDivider);
    stack->addWidget(m_figureGrid);
    return new KVPanel(false, panelPadding, body);
}

QWidget* CleanupScanningView::makeChecks()
{
    QList<QWidget*> cells;
    for (CleanCategory category : CleanCategory::allCases()) {
        auto* card = new CleanupCategoryCard(category, CleanupCategoryCard::Status::waiting);
        m_cards.append(card);
        cells.append(card);
    }
    m_cardGrid = new ColumnGrid(cells);

    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionSpacing);
    column->addWidget(new KVSectionHeader(QStringLiteral("Checks")));
    column->addWidget(m_cardGrid);
    return section;
}

void CleanupScanningView::setProgress(const ScanProgress& progress)
{
    m_progress = progress;
    m_status->setText(progress.statusMessage);
    m_percent->setText(Rules::percentText(progress.fractionCompleted));
    m_bar->setFraction(Rules::barFraction(progress.fractionCompleted));
    m_path->setText(Rules::pathLine(progress.currentPath, HomeFolder::path()));

    m_figures[0]->setValue(Rules::itemsFound(progress.itemsFoundCount));
    m_figures[1]->setValue(Rules::potentialSpace(progress.bytesFoundCount));
    m_figures[1]->setTint(Rules::potentialSpaceTint(progress.bytesFoundCount));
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
