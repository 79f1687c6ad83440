/*
 * Shows a running clean-up as a count, a percentage, a bar, a line on the last item and the bytes
 * freed. The constructor builds the widgets once and passes the first report to setProgress(),
 * which handles every later report too. Each report is turned into texts by the static helpers,
 * while the freed sum is kept between reports and only extended. That sum relies on a run's result
 * list growing at its end, with earlier results left as they were.
 */
#include "screens/cleanup/CleanupProgressView.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVFont.h"
#include "design/KVMetricBlock.h"
#include "design/KVNumericText.h"
#include "design/KVPanel.h"
#include "design/KVProgressBar.h"
#include "design/KVRowDivider.h"
#include "design/KVScreenHeader.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/SaturatingMath.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int sectionSpacing = 24;
constexpr int cardPadding = 16;
constexpr int cardSpacing = 12;
} // namespace

CleanupProgressView::CleanupProgressView(const CleaningProgress& progress, QWidget* parent)
    : QWidget(parent), countLabel_(new KVNumericText(QString(), KVFont::headline(), KVColor::textPrimary)),
      percentLabel_(new KVNumericText(QString(), KVFont::headline(), KVColor::accent)),
      bar_(new KVProgressBar(0, KVColor::accent)),
      lastItemLabel_(new KVElidedLabel(QString(), KVFont::caption(), KVColor::textTertiary, Qt::ElideMiddle)),
      freedBlock_(new KVMetricBlock(QStringLiteral("Freed so far"), QStringLiteral("checkmark.circle"),
                                    ByteFormatter::format(0), std::nullopt, KVColor::safe, KVMetricBlock::Size::medium))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionSpacing);
    column->addWidget(new KVScreenHeader(QStringLiteral("Cleanup"), QStringLiteral("Moving items to the Trash…")));

    auto* card = new QWidget;
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(cardSpacing);
    // This layout has no parent yet, so the labels put in it become children of the card only when
    // addLayout() below attaches it to the card's column.
    auto* counts = new QHBoxLayout;
    counts->setContentsMargins(0, 0, 0, 0);
    counts->addWidget(countLabel_, 0, Qt::AlignVCenter);
    counts->addStretch(1);
    counts->addWidget(percentLabel_, 0, Qt::AlignVCenter);
    cardColumn->addLayout(counts);
    cardColumn->addWidget(bar_);
    cardColumn->addWidget(lastItemLabel_);
    cardColumn->addWidget(new KVRowDivider);
    cardColumn->addWidget(freedBlock_);
    column->addWidget(new KVPanel(false, cardPadding, card));
    column->addStretch(1);

    // The labels were built with empty texts; this fills them, so the view is complete before it
    // is first shown.
    setProgress(progress);
}

// An empty plan (0 of 0) does not count as finished, although its counts are equal: the test for
// the last report also asks for a total above 0.
void CleanupProgressView::setProgress(const CleaningProgress& progress)
{
    const double shown = fraction(progress);
    // Has to run before the freed block is updated below, which reads the sum this leaves in
    // freedBytes_.
    countFreed(progress.results);
    lastItemLabel_->setText(lastItemLine(progress));
    // The count, the percentage and the bar state one fraction, so they
    // change together, whole, in the frame the report arrives in: a fill on
    // its way or a figure rolling would show another fraction beside it.
    // Reports come at most once a frame (the Cleanup screen folds them).
    countLabel_->showText(countText(progress));
    percentLabel_->showText(ByteFormatter::percent(shown));
    bar_->showFraction(shown);
    // The last report is what the fade to the summary starts from: the freed
    // amount shows it at once rather than on its way there.
    if (progress.totalCount() > 0 && progress.completedCount() >= progress.totalCount())
        freedBlock_->showValue(ByteFormatter::format(freedBytes_));
    else
        freedBlock_->setValue(ByteFormatter::format(freedBytes_));
}

void CleanupProgressView::countFreed(const QList<ItemCleanupResult>& results)
{
    // Without this reset, a new run's shorter list would leave the old run's sum standing and its
    // first results uncounted.
    if (results.size() < countedResults) {
        countedResults = 0;
        freedBytes_ = 0;
    }
    // Resumes where the last report stopped: with 5 results counted and 8 in the list, only those
    // at 5, 6 and 7 are looked at.
    for (qsizetype i = countedResults; i < results.size(); ++i) {
        const ItemCleanupResult& result = results.at(i);
        // Failed and skipped results add nothing, but they still count as seen.
        if (result.status.isSuccess())
            freedBytes_ = SaturatingMath::add(freedBytes_, result.bytesFreed);
    }
    countedResults = results.size();
}

QString CleanupProgressView::countText(const CleaningProgress& progress)
{
    return QString::number(progress.completedCount()) + QStringLiteral(" of ") + QString::number(progress.totalCount())
           + QStringLiteral(" items");
}

double CleanupProgressView::fraction(const CleaningProgress& progress)
{
    // Keeps an empty plan from dividing 0.0 by 0.0, which would give NaN to the percentage and the
    // bar.
    if (progress.totalCount() <= 0)
        return 0.0;
    // Both counts become doubles first, because a whole-number division would stay at 0 until the
    // end; 3 of 12 gives 0.25.
    return static_cast<double>(progress.completedCount()) / static_cast<double>(progress.totalCount());
}

QString CleanupProgressView::lastItemLine(const CleaningProgress& progress)
{
    if (progress.results.isEmpty())
        return QStringLiteral("Starting…");
    const ItemCleanupResult& last = progress.results.constLast();
    const QString& name = last.item.name();
    if (last.status.isSuccess())
        return QStringLiteral("Moved ") + name;
    // Tested before the fallback, so a skipped item is not reported as one that couldn't be moved.
    if (last.status.isSkipped())
        return QStringLiteral("Skipped ") + name;
    return QStringLiteral("Couldn't move ") + name;
}
