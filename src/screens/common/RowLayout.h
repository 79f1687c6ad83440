#pragma once

#include <functional>
#include <vector>

// Where the rows of a list stand, top to bottom, without a widget: the tops
// of the rows at rest, and, while rows grow in or leave a closing gap, the
// tops as shown.
//
// At rest each row is as tall as it says (or all of them `uniform` tall, when
// any row is placed without measuring the others). While rows move, a
// growing block shows the share of its height it has reached (its rows below
// that edge are hidden at the edge, the rows after it follow the edge), and
// a gap pushes the rows from its place down by its height.
//
// Rows are 0 ... rowCount() - 1; naturalTop(rowCount()) and
// top(rowCount()) are the end of the rows.
class RowLayout {
public:
    // Rows growing in: `first` to `last`, `share` (0 ... 1) of their height shown.
    struct Growing {
        int first = 0;
        int last = 0;
        double share = 0.0;
    };
    // A gap of `height` above row `at` (rowCount() for after the last row).
    struct Gap {
        int at = 0;
        int height = 0;
    };

    // Places `count` rows at rest, each `height(row)` tall; ends any motion.
    void setRows(int rowCount_, const std::function<int(int row)>& height);
    // Places as many rows as `heights` holds at rest, each as tall as it
    // says; ends any motion.
    void setRows(const std::vector<int>& heights);
    // Places `count` rows at rest, all `height` tall (height > 0); ends any motion.
    void setUniformRows(int rowCount_, int height);

    // Shows the rows moving (each share and height as it stands now); with
    // neither growing rows nor gaps, at rest.
    void placeMoving(const std::vector<Growing>& growing, const std::vector<Gap>& gaps);
    bool isShownMoving() const { return !movingTops.empty(); }

    int rowCount() const { return rowCount_; }
    bool hasUniformRows() const { return uniform > 0; }
    // Where the row stands at rest, and how tall it is.
    int naturalTop(int row) const;
    int naturalHeight(int row) const;
    // Where the row stands as shown, and how much of it shows (less than its
    // height while it grows in).
    int top(int row) const;
    int shownHeight(int row) const;
    // The end of the rows as shown.
    int totalHeight() const { return top(rowCount_); }
    // The last row whose top is at or above `y` (0 when none).
    int rowFrom(int y) const;
    // The row shown at `y`, or -1 (outside the rows, or in a gap).
    int rowAt(int y) const;

private:
    int rowCount_ = 0;
    // The tops at rest, the end included (only {0} while rows are uniform).
    std::vector<int> tops{0};
    int uniform = 0;
    // The tops as shown while rows move (empty at rest).
    std::vector<int> movingTops;
};
