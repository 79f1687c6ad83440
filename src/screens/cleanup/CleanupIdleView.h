#pragma once

#include "screens/cleanup/CleanupIdleRules.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

class ColumnGrid;
class CleanupCategoryCard;
class KVEmptyState;
class KVMetricBlock;
class QPushButton;

// The Cleanup screen while nothing runs: the header with "Start scan"
// (Return), an introduction to the scan, the four checks it runs and what
// the last scan and clean-ups achieved. Its blocks stand 24 points apart.
//
// Fed with the history's figures (setHistory, again whenever the store
// changes); "Start scan" emits startRequested, it starts nothing itself. The grids take their
// column counts from the view's own width, which is the content column's.
class CleanupIdleView : public QWidget {
    Q_OBJECT

public:
    static constexpr int blockSpacing = 24;

    explicit CleanupIdleView(QWidget* parent = nullptr);

    // Shows the stored figures, ages counted to `now`; updates in place.
    void setHistory(const CleanupIdleRules::History& history, const QDateTime& now);
    const CleanupIdleRules::History& history() const { return history_; }

    QPushButton* startButton() const { return startButton_; }
    const QList<CleanupCategoryCard*>& cards() const { return cards_; }
    ColumnGrid* cardGrid() const { return cardGrid_; }
    ColumnGrid* metricGrid() const { return metricGrid_; }
    KVEmptyState* emptyState() const { return emptyState_; }
    // The four history figures, in order.
    const QList<KVMetricBlock*>& metricBlocks() const { return metricBlocks_; }

signals:
    void startRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeIntroduction();
    QWidget* makeChecks();
    QWidget* makeHistory();
    void updateColumns();

    CleanupIdleRules::History history_;
    QPushButton* startButton_;
    QList<CleanupCategoryCard*> cards_;
    ColumnGrid* cardGrid_ = nullptr;
    ColumnGrid* metricGrid_ = nullptr;
    KVEmptyState* emptyState_ = nullptr;
    QList<KVMetricBlock*> metricBlocks_;
};
