/*
 * Builds the idle Cleanup page once, in the constructor, and afterwards changes only values,
 * tints, visibility and column counts. The make methods create the blocks and store the pointers
 * that setHistory and updateColumns use, so they have to run before either. The metric blocks are
 * created from the metrics of an empty history and later refilled by index. A press on the start
 * button leaves as a signal, and a resize leads to new column counts for both grids.
 */
#include "CleanupIdleView.h"

#include "design/KVColor.h"
#include "design/KVEmptyState.h"
#include "design/KVFont.h"
#include "design/KVIconBadge.h"
#include "design/KVMetricBlock.h"
#include "design/KVPanel.h"
#include "design/KVPrimaryButtonStyle.h"
#include "design/KVScreenHeader.h"
#include "design/KVSectionHeader.h"
#include "design/KVText.h"
#include "design/KVWrappingLabel.h"
#include "screens/common/ColumnGrid.h"
#include "screens/common/ScreenLayout.h"
#include "screens/common/ScreenKey.h"
#include "screens/cleanup/CleanupCategoryCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int panelPadding = 16;
constexpr int sectionSpacing = 8;
} // namespace

CleanupIdleView::CleanupIdleView(QWidget* parent)
    : QWidget(parent), startButton_(new QPushButton(QStringLiteral("Start scan")))
{
    KVPrimaryButtonStyle::apply(startButton_);
    connect(startButton_, &QPushButton::clicked, this, &CleanupIdleView::startRequested);
    ScreenKey::defaultAction(startButton_, this);

    QVBoxLayout* column = ScreenLayout::columnLayout(this, blockSpacing);
    column->addWidget(new KVScreenHeader(QStringLiteral("Cleanup"),
                                         QStringLiteral("Find files you don't need anymore."), startButton_));
    column->addWidget(makeIntroduction());
    column->addWidget(makeChecks());
    column->addWidget(makeHistory());
    // Takes up the spare height of a tall window, so the blocks stay together at the top.
    column->addStretch(1);
    // No history yet: no age to count, so no date to count it to.
    setHistory({}, QDateTime());
}

QWidget* CleanupIdleView::makeIntroduction()
{
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Top alignment keeps the badge level with the headline when the texts beside it wrap to more
    // lines.
    row->addWidget(new KVIconBadge(QStringLiteral("sparkles"), KVColor::accent), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(
        KVText::label(QStringLiteral("A read-only scan, then your call"), KVFont::headline(), KVColor::textPrimary));
    texts->addWidget(
        new KVWrappingLabel(QStringLiteral("Kuvro checks %1, then lists everything it found. "
                                           "Nothing moves to the Trash until you review the list and confirm.")
                                .arg(CleanCategory::checkList()),
                            KVFont::body(), KVColor::textSecondary));
    texts->addWidget(
        new KVWrappingLabel(QStringLiteral("Takes under a minute · Trash can be restored · Caches rebuild themselves"),
                            KVFont::caption(), KVColor::textTertiary));
    // The stretch gives the texts all the width the badge leaves, which is the width the wrapping
    // labels break their lines at.
    row->addLayout(texts, 1);
    return new KVPanel(false, panelPadding, body);
}

QWidget* CleanupIdleView::makeChecks()
{
    cards_ = CleanupCategoryCard::allCategories();
    cardGrid_ = new ColumnGrid(ScreenLayout::cells(cards_));
    // Counted from the categories themselves, so the heading follows when one is added; four
    // categories read "4 checks".
    const QString count = QString::number(CleanCategory::allCases().size()) + QStringLiteral(" checks");
    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("What Kuvro inspects"),
                                                     KVText::label(count, KVFont::caption(), KVColor::textTertiary)),
                                 cardGrid_},
                                sectionSpacing);
}

QWidget* CleanupIdleView::makeHistory()
{
    emptyState_ = new KVEmptyState(QStringLiteral("clock"), KVColor::textSecondary,
                                   QStringLiteral("No scans yet on this computer"),
                                   QStringLiteral("Your last scan and what it found will appear here."));
    // The empty history serves as a template: it supplies the label, symbol and order of each
    // block, which stay fixed from here on. Its values and tints are placeholders until setHistory
    // runs. No date is set, so the invalid `now` is not read.
    for (const CleanupIdleRules::Metric& metric : CleanupIdleRules::metrics({}, QDateTime()))
        metricBlocks_.append(new KVMetricBlock(metric.label, metric.symbol, metric.value, std::nullopt, metric.tint,
                                               KVMetricBlock::Size::medium));
    metricGrid_ = new ColumnGrid(ScreenLayout::cells(metricBlocks_));
    // The empty state and the grid share one panel without spacing, because setHistory shows
    // exactly one of them at a time.
    return ScreenLayout::column({new KVSectionHeader(QStringLiteral("History")),
                                 new KVPanel(false, panelPadding, ScreenLayout::column({emptyState_, metricGrid_}, 0))},
                                sectionSpacing);
}

void CleanupIdleView::setHistory(const CleanupIdleRules::History& history, const QDateTime& now)
{
    history_ = history;
    // A clean-up without a recorded scan is enough to show the grid; the scan figures then read
    // "Never" and a dash.
    const bool empty = CleanupIdleRules::showsEmptyState(history);
    emptyState_->setVisible(empty);
    metricGrid_->setVisible(!empty);
    const std::vector<CleanupIdleRules::Metric> metrics = CleanupIdleRules::metrics(history, now);
    // Pairs blocks and metrics by position, which holds because metrics() returns the same entries
    // in the same order for every history. An entry added only for some histories would put values
    // under the wrong labels or leave a block without a metric to read.
    for (qsizetype i = 0; i < metricBlocks_.size(); ++i) {
        metricBlocks_[i]->setValue(metrics[size_t(i)].value);
        metricBlocks_[i]->setTint(metrics[size_t(i)].tint);
    }
}

void CleanupIdleView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // By the time Qt delivers the resize event, width() already returns the new width.
    updateColumns();
}

void CleanupIdleView::updateColumns()
{
    // Both counts start from the width of the whole view. The metric grid sits inside a padded
    // panel and is narrower than that, so changing panelPadding changes the width of its cells but
    // not when the columns switch.
    cardGrid_->setColumns(CleanupCategoryCard::gridColumns(width()));
    metricGrid_->setColumns(CleanupIdleRules::metricColumns(width()));
}
