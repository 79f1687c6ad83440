/*
 * Asks for confirmation of a clean-up, with one line for each category that has selected items.
 * makeLines() reduces the items to these lines once, and the title, amount, note and symbol are
 * all derived from them, so they describe the same selection. The items are not kept, so later
 * changes to the selection do not reach an open sheet. The sheet cleans nothing itself: its
 * buttons emit cancelRequested() or confirmRequested().
 */
#include "screens/cleanup/CleanupConfirmSheet.h"

#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVIconBadge.h"
#include "design/KVPanel.h"
#include "design/KVRowDivider.h"
#include "design/KVSheetActions.h"
#include "design/KVText.h"
#include "design/KVWrappingLabel.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/SaturatingMath.h"
#include "screens/cleanup/CleanCategoryTint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int partSpacing = 16;
constexpr int headingSpacing = 4;
constexpr int panelPadding = 12;
constexpr int lineSpacing = 8;
constexpr int linePadding = 6;
constexpr int noteSpacing = 6;
constexpr int buttonSpacing = 8;
constexpr double noteSymbolSize = 11.0;
} // namespace

// The wording covers the whole line: a single item with another strategy than the Trash makes all
// of its category's items read "deleted".
QString CleanupConfirmSheet::Line::text() const
{
    return QString::number(count) + QLatin1Char(' ') + category.itemNoun(count) + QLatin1Char(' ')
           + (movesToTrash ? QStringLiteral("moved to Trash") : QStringLiteral("deleted")) + QStringLiteral(". ")
           + category.restoreLine();
}

// Selected items of 100 and 50 bytes in one category, with an unselected one of 30, give a single
// line with count 2 and 150 bytes.
QList<CleanupConfirmSheet::Line> CleanupConfirmSheet::makeLines(const QList<CleanItem>& items)
{
    // One pass over the items, however many there are.
    struct Sum {
        qint64 count = 0;
        qint64 bytes = 0;
        // Starts true and is only ever set to false, so the order of the items does not matter.
        bool movesToTrash = true;
    };
    // Indexed by sortOrder(), which therefore has to be distinct for each category and lie from 0
    // to caseCount - 1.
    Sum sums[CleanCategory::caseCount];
    for (const CleanItem& item : items) {
        if (!item.isSelected())
            continue;
        Sum& sum = sums[item.category().sortOrder()];
        ++sum.count;
        sum.bytes = SaturatingMath::add(sum.bytes, item.recoverableSize());
        if (item.cleanupStrategy() != CleanupStrategy::moveToTrash)
            sum.movesToTrash = false;
    }
    QList<Line> lines;
    // The lines follow the order of allCases(), whatever the order of the items, and categories
    // with nothing selected get none.
    for (const CleanCategory category : CleanCategory::allCases()) {
        const Sum& sum = sums[category.sortOrder()];
        if (sum.count > 0)
            lines.append(Line{category, sum.count, sum.bytes, sum.movesToTrash});
    }
    return lines;
}

qint64 CleanupConfirmSheet::totalCount(const QList<Line>& lines)
{
    qint64 total = 0;
    for (const Line& line : lines)
        total += line.count;
    return total;
}

qint64 CleanupConfirmSheet::totalBytes(const QList<Line>& lines)
{
    qint64 total = 0;
    for (const Line& line : lines)
        total = SaturatingMath::add(total, line.bytes);
    return total;
}

// True for an empty list as well, so a sheet with nothing selected shows the Trash note and not
// the warning.
bool CleanupConfirmSheet::everyLineMovesToTrash(const QList<Line>& lines)
{
    for (const Line& line : lines) {
        if (!line.movesToTrash)
            return false;
    }
    return true;
}

// Counts items, not lines: two lines of 3 and 1 items give "Clean 4 items?".
QString CleanupConfirmSheet::title(const QList<Line>& lines)
{
    const qint64 count = totalCount(lines);
    return QStringLiteral("Clean ") + QString::number(count) + QLatin1Char(' ')
           + (count == 1 ? QStringLiteral("item") : QStringLiteral("items")) + QLatin1Char('?');
}

QString CleanupConfirmSheet::amount(const QList<Line>& lines)
{
    return ByteFormatter::formatHeadline(totalBytes(lines)) + QStringLiteral(" will be freed.");
}

QString CleanupConfirmSheet::noteText(const QList<Line>& lines)
{
    return everyLineMovesToTrash(lines)
               ? QStringLiteral("Everything goes to the Trash. Empty it yourself when you're sure.")
               : QStringLiteral("Some items are deleted outright and cannot be restored from the Trash.");
}

// Uses the same test as noteText(), so that symbol and text always agree.
QString CleanupConfirmSheet::noteSymbol(const QList<Line>& lines)
{
    return everyLineMovesToTrash(lines) ? QStringLiteral("trash") : QStringLiteral("exclamationmark.triangle");
}

// The base class starts with null content, because the content is built from lines_, which is
// initialised only after the base. setContent() hands it over at the end.
CleanupConfirmSheet::CleanupConfirmSheet(const QList<CleanItem>& items, QWidget* parent)
    : KVSheetCard(cardWidth, nullptr, parent), lines_(makeLines(items))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(partSpacing);

    auto* headingColumn = new QVBoxLayout;
    headingColumn->setSpacing(headingSpacing);
    titleLabel_ = new KVWrappingLabel(title(lines_), KVFont::title(), KVColor::textPrimary);
    amountLabel_ = new KVWrappingLabel(amount(lines_), KVFont::body(), KVColor::textSecondary);
    headingColumn->addWidget(titleLabel_);
    headingColumn->addWidget(amountLabel_);
    column->addLayout(headingColumn);

    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        listColumn->addWidget(buildLine(lines_.at(i)));
        // Dividers stand only between lines: three lines get two, a single line none.
        if (i < lines_.size() - 1)
            listColumn->addWidget(new KVRowDivider);
    }
    column->addWidget(new KVPanel(false, panelPadding, list));

    const bool toTrash = everyLineMovesToTrash(lines_);
    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(noteSpacing);
    noteRow->addWidget(
        KVText::symbol(noteSymbol(lines_), noteSymbolSize, toTrash ? KVColor::textSecondary : KVColor::warning), 0,
        Qt::AlignVCenter);
    noteLabel_ = new KVWrappingLabel(noteText(lines_), KVFont::caption(), KVColor::textSecondary);
    noteRow->addWidget(noteLabel_, 1, Qt::AlignVCenter);
    column->addLayout(noteRow);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(buttonSpacing);
    cancelButton_ = KVSheetActions::makeCancelButton(QStringLiteral("Cancel"), [this] { emit cancelRequested(); });
    confirmButton_ =
        KVSheetActions::makeDefaultButton(QStringLiteral("Move to Trash"), [this] { emit confirmRequested(); });
    // With nothing selected there is nothing to confirm, and only Cancel can be pressed.
    confirmButton_->setEnabled(totalCount(lines_) > 0);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton_, 0, Qt::AlignVCenter);
    buttons->addWidget(confirmButton_, 0, Qt::AlignVCenter);
    column->addLayout(buttons);

    setContent(content);
}

// Also appends the text label to lineLabels_, so it has to be called once per line and in order
// for the labels to match lines_. Top alignment keeps the badge and the size beside the first row
// of a text that wraps.
QWidget* CleanupConfirmSheet::buildLine(const Line& line)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, linePadding, 0, linePadding);
    layout->setSpacing(lineSpacing);
    layout->addWidget(new KVIconBadge(line.category.iconName(), cleanCategoryTint(line.category)), 0, Qt::AlignTop);
    auto* text = new KVWrappingLabel(line.text(), KVFont::body(), KVColor::textPrimary);
    lineLabels_.append(text);
    layout->addWidget(text, 1, Qt::AlignTop);
    layout->addSpacing(lineSpacing);
    layout->addWidget(KVText::label(ByteFormatter::format(line.bytes), KVFont::body(), KVColor::textSecondary), 0,
                      Qt::AlignTop);
    return row;
}
