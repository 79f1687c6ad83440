/*
 * Lays out a tinted message block from child widgets and paints only its background itself. The
 * tone reaches the badge when it is set, while paintEvent() works the tint out from tone_ at each
 * paint. The column keeps the order title, lines, actions row because setLines() inserts before
 * that row, so the constructor adds the row before it calls setLines().
 */
#include "design/KVNotice.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVIconBadge.h"
#include "design/KVPainter.h"
#include "design/KVWrappingLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int padding = 16;
constexpr int rowSpacing = 12;
constexpr int columnSpacing = 4;
constexpr int actionSpacing = 8;
constexpr int actionsTopSpace = 4;
constexpr qreal radius = 12.0;
constexpr double fillOpacity = 0.06;
constexpr double strokeOpacity = 0.28;
} // namespace

KVNotice::KVNotice(KVStatusPill::Tone tone, const QString& title, const QStringList& lines, QWidget* parent)
    : QWidget(parent), tone_(tone), badge(new KVIconBadge(KVStatusPill::noticeSymbol(tone), KVStatusPill::color(tone))),
      titleLabel_(new KVWrappingLabel(title, KVFont::headline(), KVColor::textPrimary)), column(new QVBoxLayout),
      actionsRow(new QWidget), actionsLayout(new QHBoxLayout(actionsRow))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(rowSpacing);
    row->addWidget(badge, 0, Qt::AlignTop);
    row->addLayout(column, 1);

    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(columnSpacing);
    column->addWidget(titleLabel_);
    actionsLayout->setContentsMargins(0, actionsTopSpace, 0, 0);
    actionsLayout->setSpacing(actionSpacing);
    // The stretch stays the last item, which holds the actions to the left.
    actionsLayout->addStretch(1);
    column->addWidget(actionsRow);
    // A hidden widget takes no room in the layout, so the row leaves no gap until addAction()
    // shows it.
    actionsRow->hide();

    setLines(lines);
    KVAccessibility::combine(this);
}

void KVNotice::setTone(KVStatusPill::Tone tone)
{
    tone_ = tone;
    badge->setSystemImage(KVStatusPill::noticeSymbol(tone));
    badge->setTint(KVStatusPill::color(tone));
    update();
}

void KVNotice::setTitle(const QString& title)
{
    titleLabel_->setText(title);
}

void KVNotice::setLines(const QStringList& lines)
{
    // Deleting a label also takes it out of the column; pointers got earlier from lineLabels() are
    // invalid afterwards.
    qDeleteAll(lineLabels_);
    lineLabels_.clear();
    for (const QString& line : lines) {
        auto* label = new KVWrappingLabel(line, KVFont::caption(), KVColor::textSecondary);
        // With the title and two lines in place the actions row is at index 3: the next line goes
        // there and the row moves to 4.
        column->insertWidget(column->indexOf(actionsRow), label);
        lineLabels_ << label;
    }
}

void KVNotice::addAction(QWidget* action)
{
    // The last index is the stretch's: with two actions the count is 3, so a third goes in at 2.
    actionsLayout->insertWidget(actionsLayout->count() - 1, action);
    actionsRow->show();
}

void KVNotice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor tint = KVStatusPill::color(tone_);
    KVPainter::fill(painter, rect(), radius, KVColor::withOpacity(tint, fillOpacity));
    KVPainter::stroke(painter, rect(), radius, KVColor::withOpacity(tint, strokeOpacity));
}
