#pragma once

#include "design/KVSheetCard.h"
#include "engine/models/CleanCategory.h"
#include "engine/models/CleanItem.h"

#include <QList>
#include <QString>

class QLabel;
class QPushButton;

// The card that asks before a clean-up starts, 460 points wide: the title
// ("Clean 12 items?") over the amount ("1.2 GB will be freed."), a panel with
// one line per category that has selected items (badge, what happens to them
// and how they come back, their size), a note on the Trash, and "Cancel"
// (Escape) beside "Move to Trash" (Return), which is disabled when nothing is
// selected. The sheet holds no state: its buttons emit cancelRequested and
// confirmRequested once per press and the caller decides what follows.
class CleanupConfirmSheet : public KVSheetCard {
    Q_OBJECT

public:
    // One category of the clean-up, identified by its category.
    struct Line {
        CleanCategory category;
        // The category's selected items, and the sum of their recoverable sizes.
        qint64 count = 0;
        qint64 bytes = 0;
        // Whether every one of them goes to the Trash (none is deleted outright).
        bool movesToTrash = true;

        // "3 downloads moved to Trash. Restore from the Trash any time before you
        // empty it." ("deleted" in place of "moved to Trash" when not every item
        // goes to the Trash).
        QString text() const;

        friend bool operator==(const Line&, const Line&) = default;
    };

    static constexpr int cardWidth = 460;

    // Lines from all found items, selected or not.
    explicit CleanupConfirmSheet(const QList<CleanItem>& items, QWidget* parent = nullptr);

    const QList<Line>& lines() const { return lines_; }

    // One line per category with selected items, in category order.
    static QList<Line> makeLines(const QList<CleanItem>& items);
    static qint64 totalCount(const QList<Line>& lines);
    static qint64 totalBytes(const QList<Line>& lines);
    // True with no lines.
    static bool everyLineMovesToTrash(const QList<Line>& lines);
    // "Clean 1 item?", "Clean 12 items?".
    static QString title(const QList<Line>& lines);
    // "1.2 GB will be freed."; "0 GB will be freed." below 1 byte.
    static QString amount(const QList<Line>& lines);
    // The note under the lines and its symbol.
    static QString noteText(const QList<Line>& lines);
    static QString noteSymbol(const QList<Line>& lines);

    // The parts, for tests.
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* amountLabel() const { return amountLabel_; }
    QLabel* noteLabel() const { return noteLabel_; }
    QList<QLabel*> lineLabels() const { return lineLabels_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QPushButton* confirmButton() const { return confirmButton_; }

signals:
    void cancelRequested();
    void confirmRequested();

private:
    QWidget* buildLine(const Line& line);

    QList<Line> lines_;
    QLabel* titleLabel_ = nullptr;
    QLabel* amountLabel_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    QList<QLabel*> lineLabels_;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
};
