#pragma once

#include "engine/stores/CleanupEvent.h"

#include <QWidget>

class KVElidedLabel;
class QLabel;

// One recorded cleanup: its date and categories on the left, the bytes it
// freed and its item count on the right. The categories line is one line as
// wide as the row leaves beside the item count, cut with "…" at its end when
// it does not fit.
class HistoryEventRow : public QWidget {
    Q_OBJECT

public:
    explicit HistoryEventRow(const CleanupEvent& event, QWidget* parent = nullptr);

    void setEvent(const CleanupEvent& event);

    QLabel* dateLabel() const { return dateLabel_; }
    KVElidedLabel* categoriesLabel() const { return categoriesLabel_; }
    QLabel* freedLabel() const { return freedLabel_; }
    QLabel* itemsLabel() const { return itemsLabel_; }

private:
    QLabel* dateLabel_;
    KVElidedLabel* categoriesLabel_;
    QLabel* freedLabel_;
    QLabel* itemsLabel_;
};
