#pragma once

#include "engine/models/CleaningProgress.h"

#include <QLocale>
#include <QString>
#include <QWidget>

class KVElidedLabel;
class KVMetricBlock;
class KVNumericText;
class KVProgressBar;

// What the Cleanup screen shows while a clean-up runs: the header "Cleanup" /
// "Moving items to the Trash…", then a card with "done of total items" and the
// percentage, the progress bar, the line about the item handled last, and the
// bytes freed so far. It offers no action.
//
// Each report of the run reaches it through setProgress(), which updates the
// texts in place; the count, the percentage and the bar follow one fraction
// and change in the same frame. The freed amount is summed only over the results that are
// new since the last report, so a long run costs the same per report at its
// end as at its start.
class CleanupProgressView : public QWidget {
    Q_OBJECT

public:
    explicit CleanupProgressView(const CleaningProgress& progress, QWidget* parent = nullptr);

    void setProgress(const CleaningProgress& progress);

    // "3 of 12 items"; the noun stays plural for one item ("1 of 1 items").
    static QString countText(const CleaningProgress& progress);
    // done / total, or 0 for an empty plan.
    static double fraction(const CleaningProgress& progress);
    // "Starting…" before the first result; then, by the last result's status,
    // "Moved <name>", "Skipped <name>" or "Couldn't move <name>".
    static QString lastItemLine(const CleaningProgress& progress);

    // The parts, for tests.
    KVNumericText* countLabel() const { return countLabel_; }
    KVNumericText* percentLabel() const { return percentLabel_; }
    KVProgressBar* bar() const { return bar_; }
    KVElidedLabel* lastItemLabel() const { return lastItemLabel_; }
    KVMetricBlock* freedBlock() const { return freedBlock_; }
    qint64 freedBytes() const { return freedBytes_; }

private:
    // Adds the results not yet counted to the freed sum; starts over when the
    // results are fewer than those counted (a different run).
    void countFreed(const QList<ItemCleanupResult>& results);

    KVNumericText* countLabel_;
    KVNumericText* percentLabel_;
    KVProgressBar* bar_;
    KVElidedLabel* lastItemLabel_;
    KVMetricBlock* freedBlock_;
    qsizetype countedResults = 0;
    qint64 freedBytes_ = 0;
};
