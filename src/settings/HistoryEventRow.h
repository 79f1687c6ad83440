#pragma once

#include "engine/stores/CleanupEvent.h"

#include <QWidget>

class QLabel;

// One recorded cleanup: its date and categories on the left, the bytes it
// freed and its item count on the right.
class HistoryEventRow : public QWidget {
    Q_OBJECT

public:
    explicit HistoryEventRow(const CleanupEvent& event, QWidget* parent = nullptr);

    void setEvent(const CleanupEvent& event);

    QLabel* dateLabel() const { return date; }
    QLabel* categoriesLabel() const { return categories; }
    QLabel* freedLabel() const { return freed; }
    QLabel* itemsLabel() const { return items; }

private:
    QLabel* date;
    QLabel* categories;
    QLabel* freed;
    QLabel* items;
};
