#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>

#include <vector>

class KVAnimation;

// The pointer highlight of the rows of a painted list, as KVHoverAnimator
// gives it to a row widget: the row under the pointer eases in to 1 along
// KVMotion::hover, the row the pointer left eases back to 0, each on its own
// (a quick pass over several rows leaves a short trail). Rows are followed
// through moves by persistent indexes; a row that leaves the model takes its
// highlight with it. Every step names the one row that moved (stepped()), so
// a list repaints that row alone. With animations off every change shows at
// once.
//
// Usage:
//   connect(&hover, &RowHoverMotion::stepped, this, [this](const QModelIndex& row) { repaint(row); });
//   hover.setHovered(indexUnderPointer);   ...   painter.fill(..., hover.amount(index));
class RowHoverMotion : public QObject {
    Q_OBJECT

public:
    explicit RowHoverMotion(QObject* parent = nullptr);
    ~RowHoverMotion() override;

    // The row under the pointer; an invalid index: none.
    void setHovered(const QModelIndex& index);
    QModelIndex hovered() const { return hovered_; }
    // How far the highlight of `index` has come: 0 at rest ... 1 hovered.
    double amount(const QModelIndex& index) const;
    // Whether any highlight is still moving.
    bool isMoving() const;

signals:
    void stepped(const QModelIndex& index);

private:
    struct Fade {
        QPersistentModelIndex index;
        KVAnimation* motion;
    };

    Fade* fadeOf(const QModelIndex& index);
    void settle(KVAnimation* motion);

    QPersistentModelIndex hovered_;
    // The hovered row and the rows still fading out: a handful at most.
    std::vector<Fade> fades;
};
