#pragma once

#include "design/KVSheetCard.h"
#include "platform/FilePath.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

// The card that asks before files or application bundles go to the Trash,
// 460 points wide, top to bottom, 16 apart:
//  - `title` (KVFont::title) over `message` (KVFont::body,
//    KVColor::textSecondary, wrapping), 4 apart;
//  - a panel (padding 12) listing the first twelve lines, scrolling when taller
//    than 230: each row the line's name over its detail (both one line, cut
//    in the middle) and its size at the trailing edge, rows split by dividers;
//    then "and N more" when there are more than twelve;
//  - the Trash symbol beside `note` (KVFont::caption, wrapping);
//  - the summary ("13 items · 4.2 GB"), then "Cancel" and the confirm button
//    titled `confirmTitle`, disabled while there are no lines.
//
// Escape presses Cancel and Return the confirm button (KVSheetActions, when
// shown by a KVSheetPresenter). The sheet never closes itself: cancelRequested
// and confirmRequested are emitted once per press and the caller decides.
class KVTrashConfirmSheet : public KVSheetCard {
    Q_OBJECT

public:
    // One thing to be moved, identified by its path.
    struct Line {
        FilePath id;
        QString name;
        std::optional<QString> detail;
        qint64 bytes = 0;

        friend bool operator==(const Line&, const Line&) = default;
    };
    // What is to be moved, as the sheet tells it: the lines it lists (at
    // most the first twelve) and how many lines there are in all and their
    // total size, so that a caller moving many things makes only the lines
    // shown.
    struct Lines {
        std::vector<Line> shown;
        qsizetype count = 0;
        qint64 bytes = 0;

        // All of `all`, counted and added up.
        static Lines of(std::vector<Line> all);
        friend bool operator==(const Lines&, const Lines&) = default;
    };

    static constexpr int cardWidth = 460;
    static constexpr int shownLineLimit = 12;
    static constexpr int maximumListHeight = 230;

    KVTrashConfirmSheet(const QString& title, const QString& message, Lines lines, const QString& note,
                        const QString& confirmTitle, QWidget* parent = nullptr);

    const Lines& lines() const { return lines_; }

    // The parts, for tests.
    QPushButton* cancelButton() const { return cancelButton_; }
    QPushButton* confirmButton() const { return confirmButton_; }
    QScrollArea* listArea() const { return listArea_; }
    QLabel* summaryLabel() const { return summaryLabel_; }
    // "and N more", or nullptr with twelve lines or fewer.
    QLabel* moreLabel() const { return moreLabel_; }

    // How many rows show for `count` lines: at most twelve.
    static int shownLineCount(qsizetype count);
    // The text under the rows: "and " N " more" for more than twelve lines.
    static std::optional<QString> moreText(qsizetype count);
    // All lines' bytes added up (held within the qint64 range).
    static qint64 totalBytes(const std::vector<Line>& lines);
    // "1 item · 4.2 GB", "13 items · 9 GB", "0 items · 0 B": all lines.
    static QString summaryText(const Lines& lines, const QLocale& locale = QLocale());

signals:
    void cancelRequested();
    void confirmRequested();

private:
    QWidget* buildList();
    QWidget* buildRow(const Line& line);

    Lines lines_;
    QScrollArea* listArea_ = nullptr;
    QLabel* moreLabel_ = nullptr;
    QLabel* summaryLabel_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
};
