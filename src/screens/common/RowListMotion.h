#pragma once

#include "screens/common/RowLayout.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QPixmap>

#include <functional>
#include <vector>

class KVAnimation;
class QPainter;

// The motions of a list's rows around a change of its model, all along
// KVMotion::state: rows inserted grow in and fade in, rows removed shrink
// away under a fading picture of them, and a row's expansion turns. The
// list tells it what changed, places its rows with place() and paints the
// pictures of the rows going with paintGoing(); it says when to do so again
// (stepped, rowsSettled).
class RowListMotion : public QObject {
    Q_OBJECT

public:
    explicit RowListMotion(QObject* parent = nullptr);

    // Rows `first` ... `last` (the first at `start`) grow in; rows that come
    // back where rows are still going take up that motion where it is.
    void reveal(const QPersistentModelIndex& first, const QPersistentModelIndex& last, int start);
    // Rows `start` ... `end` go, `height` tall together, leaving a gap after
    // `before` (at the top when `start` is 0) showing `picture` (the part of
    // the rows that was on screen, `pictureTop` below the gap's top). Rows
    // still growing in go from where they had come.
    void close(int start, int end, const QPersistentModelIndex& before, int height, QPixmap picture, int pictureTop);
    // A picture of rows `start` ... `end` as they are drawn at rest, for
    // close(): the part of them inside `seen` (the part of the list on screen,
    // in the list's coordinates) of a list `width` wide laid out by `layout`,
    // at `ratio` device pixels a point; `top` is where it starts below the
    // rows' top. Only the rows in sight are drawn, each by `paintRow` into
    // its place in the picture; the picture is null when none is in sight.
    struct Snapshot {
        QPixmap picture;
        int top = 0;
    };
    using RowPainter = std::function<void(QPainter& painter, int row, const QRect& place)>;
    static Snapshot snapshot(const RowLayout& layout, int start, int end, const QRect& seen, int width, qreal ratio,
                             const RowPainter& paintRow);
    // The row's expansion turns towards `expanded`.
    void turn(const QPersistentModelIndex& row, bool expanded);
    // Ends every motion at once.
    void clear();

    // How far the row's expansion has turned (RowRoles::expanded once at rest).
    double expansion(const QModelIndex& index) const;
    // How opaque the row is drawn (below 1 while it grows in).
    double opacity(int row) const;
    // Whether rows are still growing, shrinking or turning.
    bool isMoving() const { return movesRows() || !turns.empty(); }
    // Whether rows grow or close (rather than only turn).
    bool movesRows() const { return !reveals.empty() || !closings.empty(); }
    // The rows whose expansion turns.
    std::vector<int> turningRows() const;

    // Drops the motions whose rows went and shows the rest on `layout`.
    void place(RowLayout& layout);
    // The pictures of rows going, fading over their closing gaps, in `area`
    // of a list `width` wide laid out by `layout`.
    void paintGoing(QPainter& painter, const RowLayout& layout, int width, const QRect& area) const;

signals:
    // A motion moved on.
    void stepped();
    // Rows finished growing or closing.
    void rowsSettled();

private:
    struct Reveal {
        QPersistentModelIndex first;
        QPersistentModelIndex last;
        KVAnimation* motion;
    };
    // `atTop`: the gap stays before the first row while `before` is invalid.
    struct Closing {
        QPersistentModelIndex before;
        bool atTop;
        int height;
        QPixmap picture;
        int pictureTop;
        KVAnimation* motion;
    };
    struct Turn {
        QPersistentModelIndex row;
        KVAnimation* motion;
    };

    KVAnimation* newMotion(double from);
    void finished(KVAnimation* motion);
    static int gapAt(const Closing& closing);
    static int gapHeight(const Closing& closing);
    // The first of the rows `start`...`end` whose bottom at rest lies below `y`.
    static int firstRowEndingBelow(const RowLayout& layout, int start, int end, int y);

    std::vector<Reveal> reveals;
    std::vector<Closing> closings;
    std::vector<Turn> turns;
};
