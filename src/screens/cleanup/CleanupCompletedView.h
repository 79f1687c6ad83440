#pragma once

#include "screens/cleanup/CleanupOutcomeListModel.h"

#include "engine/models/CleanupSummary.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class RevealFrame;
class RowListView;
class KVMetricBlock;
class KVScreenHeader;
class QLabel;
class QPushButton;
class QVBoxLayout;

// What the Cleanup screen shows once a clean-up has finished: the header with
// "Scan again" and "Done" (Return), the summary card (bytes freed, items moved
// of all handled, free space before and now, the free share of the disk when
// its size is known, "View what was removed" and "Open Trash"), the list of
// removed items while it is asked for, and the list of items that could not
// be removed whenever there are any. Skipped items are in neither list.
//
// The summary does not change while the view is shown; the frame builds a new
// view each time a clean-up completes, so the removed list starts hidden.
class CleanupCompletedView : public QWidget {
    Q_OBJECT

public:
    // `home` is written as "~" in the lists' paths.
    CleanupCompletedView(const CleanupSummary& summary, qint64 diskTotalBytes, std::optional<FilePath> home,
                         QWidget* parent = nullptr);

    // The results that succeeded, and those that failed, in cleaning order.
    static QList<ItemCleanupResult> removedResults(const CleanupSummary& summary);
    static QList<ItemCleanupResult> failedResults(const CleanupSummary& summary);
    // "Done. Items are in the Trash until you empty it." once anything was
    // moved; "Done. Nothing was moved to the Trash." otherwise.
    static QString subtitle(const CleanupSummary& summary);
    // "3 of 5": successful results of all results.
    static QString itemsMovedText(const CleanupSummary& summary);
    // "1 item", "4 items".
    static QString itemCountText(qsizetype count);
    // The free share of the disk after the clean-up; none when the disk's size
    // is unknown (below 1 byte).
    static std::optional<double> freeFraction(const CleanupSummary& summary, qint64 diskTotalBytes);
    // "View what was removed" / "Hide what was removed".
    static QString removedToggleTitle(bool showsRemoved);

    bool showsRemoved() const { return showsRemoved_; }
    // Shows or hides the removed list, as its button does: the list fades in
    // or out as the room for it opens or closes (KVMotion::state).
    void setShowsRemoved(bool shows);

    // The parts, for tests.
    QLabel* subtitleLabel() const;
    QPushButton* doneButton() const { return doneButton_; }
    QPushButton* scanAgainButton() const { return scanAgainButton_; }
    QPushButton* removedToggle() const { return removedToggle_; }
    QPushButton* openTrashButton() const { return openTrashButton_; }
    KVMetricBlock* freedBlock() const { return freedBlock_; }
    // The removed list (nullptr until first shown) and the failed list
    // (nullptr when nothing failed).
    QWidget* removedSection() const;
    // The room the removed list comes and goes in (nullptr until first shown).
    RevealFrame* removedReveal() const { return removedReveal_; }
    QWidget* failedSection() const { return failedSection_; }

signals:
    void doneRequested();
    void scanAgainRequested();
    void openTrashRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The summary card's least height is the height its content needs at its
    // width, so no motion of the list under it can squeeze it.
    void keepCardWhole();
    RowListView* outcomeList(CleanupOutcomeListModel::Kind kind, const QList<ItemCleanupResult>& results,
                             const QString& name) const;
    QWidget* buildRemovedSection();
    QWidget* buildFailedSection();

    CleanupSummary shownSummary;
    std::optional<FilePath> home;
    KVScreenHeader* header;
    KVMetricBlock* freedBlock_;
    QPushButton* doneButton_;
    QPushButton* scanAgainButton_;
    QPushButton* removedToggle_;
    QPushButton* openTrashButton_;
    QVBoxLayout* column;
    // The summary card and, under it, the removed list.
    QVBoxLayout* cardBlockColumn;
    QWidget* summaryCard;
    // The removed list's room (its content the list), once first shown.
    RevealFrame* removedReveal_ = nullptr;
    QWidget* failedSection_ = nullptr;
    bool showsRemoved_ = false;
};
