/*
 * Builds the confirmation card once, in its constructor, from lines that are not changed
 * afterwards. The lines are stored first, because the list, the summary and the confirm button's
 * state are all read from them. Only the first few lines become rows, while the count and total
 * cover everything to be moved. The buttons do no work of their own: each just emits its signal.
 */
#include "design/KVTrashConfirmSheet.h"

#include "design/KVBaselineRow.h"
#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVFont.h"
#include "design/KVPanel.h"
#include "design/KVRowDivider.h"
#include "design/KVScrollIndicators.h"
#include "design/KVSheetActions.h"
#include "design/KVText.h"
#include "design/KVWrappingLabel.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/SaturatingMath.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int partSpacing = 16;
constexpr int headingSpacing = 4;
constexpr int listPadding = 12;
constexpr int rowSpacing = 8;
// The flexible space between a row's name and its size, at its narrowest.
constexpr int rowGap = 8;
constexpr int rowPadding = 6;
constexpr int moreTopPadding = 8;
constexpr int noteSpacing = 6;
constexpr int footerSpacing = 8;
constexpr double noteSymbolSize = 11.0;
} // namespace

// The scrolling list: as tall as its rows, up to the maximum height.
class KVTrashListArea : public QScrollArea {
public:
    // Rows 120 tall give a height of 120, rows 400 tall give 230 and scroll. Before setWidget()
    // there is no list and the height is 0.
    QSize sizeHint() const override
    {
        const QWidget* list = widget();
        const int height = list ? list->sizeHint().height() : 0;
        return QSize(QScrollArea::sizeHint().width(), std::min(height, KVTrashConfirmSheet::maximumListHeight));
    }
    // The minimum height equals the preferred one, so a tight layout cannot squeeze the list; its
    // width may shrink freely.
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }
};

// Count and total must be taken before the resize, which throws away the lines past the limit.
// With 15 lines, count is 15, bytes covers all 15 and shown keeps 12.
KVTrashConfirmSheet::Lines KVTrashConfirmSheet::Lines::of(std::vector<Line> all)
{
    Lines lines;
    lines.count = qsizetype(all.size());
    lines.bytes = totalBytes(all);
    all.resize(size_t(shownLineCount(lines.count)));
    lines.shown = std::move(all);
    return lines;
}

// The parameter `lines` is moved from in the initialiser list, so the body must read lines_
// instead. Widgets are made without a parent here; the layouts they are added to give them one.
KVTrashConfirmSheet::KVTrashConfirmSheet(const QString& title, const QString& message, Lines lines, const QString& note,
                                         const QString& confirmTitle, QWidget* parent)
    : KVSheetCard(cardWidth, nullptr, parent), lines_(std::move(lines))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(partSpacing);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(headingSpacing);
    // Title, message and note may name an application: they wrap, also inside
    // a name wider than the card, and are never cut.
    auto* titleLabel = new KVWrappingLabel(title, KVFont::title(), KVColor::textPrimary);
    auto* messageLabel = new KVWrappingLabel(message, KVFont::body(), KVColor::textSecondary);
    heading->addWidget(titleLabel);
    heading->addWidget(messageLabel);
    column->addLayout(heading);

    // buildList() also sets listArea_, and moreLabel_ when there is a remainder.
    column->addWidget(new KVPanel(false, listPadding, buildList()));

    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(noteSpacing);
    noteRow->addWidget(KVText::symbol(QStringLiteral("trash"), noteSymbolSize, KVColor::textSecondary), 0,
                       Qt::AlignVCenter);
    auto* noteLabel = new KVWrappingLabel(note, KVFont::caption(), KVColor::textSecondary);
    noteRow->addWidget(noteLabel, 1, Qt::AlignVCenter);
    column->addLayout(noteRow);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(footerSpacing);
    summaryLabel_ = KVText::label(summaryText(lines_), KVFont::caption(), KVColor::textTertiary);
    cancelButton_ = KVSheetActions::makeCancelButton(QStringLiteral("Cancel"), [this] { emit cancelRequested(); });
    // The caller's title is plain text: an '&' in it is shown, not a mnemonic.
    confirmButton_ = KVSheetActions::makeDefaultButton(confirmTitle, [this] { emit confirmRequested(); });
    // Goes by the full count, not by the rows listed, so it agrees with the summary beside it.
    confirmButton_->setEnabled(lines_.count > 0);
    footer->addWidget(summaryLabel_, 0, Qt::AlignVCenter);
    footer->addStretch(1);
    footer->addWidget(cancelButton_, 0, Qt::AlignVCenter);
    footer->addWidget(confirmButton_, 0, Qt::AlignVCenter);
    column->addLayout(footer);

    setContent(content);
}

int KVTrashConfirmSheet::shownLineCount(qsizetype count)
{
    // A negative count becomes 0, and the clamp to 0..12 is what makes the narrowing to int
    // lossless.
    return static_cast<int>(std::clamp<qsizetype>(count, 0, shownLineLimit));
}

std::optional<QString> KVTrashConfirmSheet::moreText(qsizetype count)
{
    // Exactly twelve lines give no text; 13 give "and 1 more".
    if (count <= shownLineLimit)
        return std::nullopt;
    return QStringLiteral("and ") + QString::number(count - shownLineLimit) + QStringLiteral(" more");
}

qint64 KVTrashConfirmSheet::totalBytes(const std::vector<Line>& lines)
{
    qint64 sum = 0;
    // The sum stops at the limit of qint64 rather than overflowing, so a huge total cannot turn
    // negative.
    for (const Line& line : lines)
        sum = SaturatingMath::add(sum, line.bytes);
    return sum;
}

QString KVTrashConfirmSheet::summaryText(const Lines& lines, const QLocale& locale)
{
    // Only 1 takes the singular, so 0 reads "0 items". The locale affects the size alone: the
    // count is written without group separators.
    const qsizetype count = lines.count;
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? QStringLiteral("item") : QStringLiteral("items"))
           + QStringLiteral(" · ") + ByteFormatter::format(lines.bytes, locale);
}

// Name and detail are stacked in a widget of their own so that the row treats them as one item.
// Cutting in the middle keeps both ends of a name, including a file's extension.
QWidget* KVTrashConfirmSheet::buildRow(const Line& line)
{
    auto* row = new QWidget;
    auto* layout = new KVBaselineRow(row);
    layout->setContentsMargins(0, rowPadding, 0, rowPadding);
    layout->setSpacing(rowSpacing);

    auto* texts = new QWidget;
    auto* stack = new QVBoxLayout(texts);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(new KVElidedLabel(line.name, KVFont::body(), KVColor::textPrimary, Qt::ElideMiddle));
    // Without a detail no label is made, so the row is only as tall as the name; a detail that is
    // present but empty still gets its label.
    if (line.detail)
        stack->addWidget(new KVElidedLabel(*line.detail, KVFont::caption(), KVColor::textTertiary, Qt::ElideMiddle));
    layout->addWidget(texts);
    layout->addStretch(rowGap);
    layout->addWidget(KVText::label(ByteFormatter::format(line.bytes), KVFont::body(), KVColor::textSecondary));
    return row;
}

QWidget* KVTrashConfirmSheet::buildList()
{
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // A caller may fill Lines by hand, so count and the size of shown can differ. Taking the
    // smaller keeps the index in range: a count of 40 with 12 lines gives 12 rows, a count of 5
    // with 3 lines gives 3.
    const int shown = std::min(shownLineCount(lines_.count), static_cast<int>(lines_.shown.size()));
    for (int i = 0; i < shown; ++i) {
        rows->addWidget(buildRow(lines_.shown[static_cast<size_t>(i)]));
        // Dividers go between rows only: three rows get two.
        if (i < shown - 1)
            rows->addWidget(new KVRowDivider);
    }
    if (const auto text = moreText(lines_.count)) {
        moreLabel_ = KVText::label(*text, KVFont::caption(), KVColor::textTertiary);
        // The rows' layout has no spacing, so the gap above this text is part of the label itself.
        moreLabel_->setContentsMargins(0, moreTopPadding, 0, 0);
        rows->addWidget(moreLabel_);
    }
    // The list is stretched to fill the viewport, and this takes up any spare height so that the
    // rows keep theirs.
    rows->addStretch(1);

    listArea_ = new KVTrashListArea;
    listArea_->setFrameShape(QFrame::NoFrame);
    listArea_->setWidgetResizable(true);
    listArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Fixed makes the layout use the height from KVTrashListArea::sizeHint() as it is, neither
    // more nor less.
    listArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    KVScrollIndicators::apply(listArea_);
    // No unnamed focus stop in the sheet: the keyboard goes to its buttons.
    listArea_->setFocusPolicy(Qt::NoFocus);
    listArea_->setWidget(list);
    // The panel's surface shows through the list.
    listArea_->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches the list's background filling on.
    list->setAutoFillBackground(false);
    return listArea_;
}
