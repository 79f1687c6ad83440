/*
 * Builds one line of the storage composition from a row value and keeps it in step with later
 * values. The constructor lays the parts out once; after that setRow() stores a changed value and
 * showRow() copies it into the same widgets, while setSelectable() switches the chevron, focus and
 * cursor on its own. Both paths end in updateAccessibility(), which reads row_ and isSelectable_,
 * so each stores its new state before it calls on.
 */
#include "StorageCategoryRow.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVIconBadge.h"
#include "design/KVNumericText.h"
#include "design/KVProgressBar.h"
#include "design/KVText.h"
#include "engine/util/ByteFormatter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int lineSpacing = 6;
constexpr int mainSpacing = 8;
constexpr int minimumGap = 12;
constexpr double chevronSize = 11;
} // namespace

// The base class gets no content here because the body still has to build it; setContent() hands
// it over below. The parts start without a parent and get one when the finished layouts join
// rowBody.
StorageCategoryRow::StorageCategoryRow(const StorageComposition::Row& row, bool compact, bool selectable,
                                       QWidget* parent)
    : ClickableRow(nullptr, parent), row_(row), isCompact_(compact),
      badge(new KVIconBadge(row.systemImage, KVColor::named(row.color))),
      titleLabel_(KVText::label(row.title, KVFont::body(), KVColor::textPrimary)),
      detailLabel_(KVText::label(row.detail.value_or(QString()), KVFont::caption(), KVColor::textTertiary)),
      measuringLabel_(KVText::label(QStringLiteral("Measuring"), KVFont::caption(), KVColor::textTertiary)),
      sizeText_(new KVNumericText(ByteFormatter::format(row.bytes), KVFont::body(), KVColor::textPrimary)),
      shareLabel_(KVText::label(ByteFormatter::percent(row.fraction), KVFont::caption(), KVColor::textTertiary)),
      chevron_(KVText::symbol(QStringLiteral("chevron.right"), chevronSize, KVColor::textTertiary)),
      shareBar_(new KVProgressBar(row.fraction, KVColor::named(row.color)))
{
    auto* rowBody = new QWidget;
    auto* column = new QVBoxLayout(rowBody);
    const int vertical = verticalPadding(compact);
    column->setContentsMargins(sidePadding, vertical, sidePadding, vertical);
    column->setSpacing(lineSpacing);

    auto* line = new QHBoxLayout;
    line->setSpacing(mainSpacing);
    line->addWidget(badge, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(titleLabel_);
    titles->addWidget(detailLabel_);
    line->addLayout(titles, 1);
    // The layout already leaves 8 between neighbours, so 12 - 8 = 4 more gives a gap of at least
    // 12 after the titles.
    line->addSpacing(minimumGap - mainSpacing);
    line->addWidget(measuringLabel_, 0, Qt::AlignVCenter);
    line->addWidget(sizeText_, 0, Qt::AlignVCenter);
    // A fixed, right-aligned column keeps the size beside it from shifting when the share grows
    // from 9% to 10%.
    shareLabel_->setFixedWidth(shareWidth);
    shareLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(shareLabel_, 0, Qt::AlignVCenter);
    line->addWidget(chevron_, 0, Qt::AlignVCenter);
    column->addLayout(line);

    auto* barLine = new QHBoxLayout;
    barLine->setContentsMargins(barIndent, 0, 0, 0);
    barLine->addWidget(shareBar_);
    column->addLayout(barLine);
    setContent(rowBody);

    // showRow() calls setVisible(), and Qt opens a shown widget that has no parent as a window of
    // its own, so the layouts must have adopted the labels first.
    showRow();
    setSelectable(selectable);
    // The flag is read at click time, so setSelectable() needs no reconnecting.
    connect(this, &ClickableRow::clicked, this, [this] {
        if (isSelectable_)
            emit selected();
    });
}

void StorageCategoryRow::setRow(const StorageComposition::Row& row)
{
    // An update that leaves the row as it is repaints nothing.
    if (row == row_)
        return;
    row_ = row;
    showRow();
}

void StorageCategoryRow::showRow()
{
    const StorageComposition::Row& row = row_;
    const QColor color = KVColor::named(row.color);
    badge->setSystemImage(row.systemImage);
    badge->setTint(color);
    titleLabel_->setText(row.title);
    detailLabel_->setText(row.detail.value_or(QString()));
    // The text is set even when the label stays hidden: a compact row with a detail gives !true,
    // so false.
    detailLabel_->setVisible(showsDetail(row, isCompact_));
    measuringLabel_->setVisible(row.isMeasuring);
    sizeText_->setText(ByteFormatter::format(row.bytes));
    shareLabel_->setText(ByteFormatter::percent(row.fraction));
    shareBar_->setColor(color);
    shareBar_->setFraction(row.fraction);
    updateAccessibility();
}

void StorageCategoryRow::setSelectable(bool selectable)
{
    // Stored first because the checks below, and the one in updateAccessibility(), read it.
    isSelectable_ = selectable;
    chevron_->setVisible(isSelectable());
    // A new policy does not take away a focus already held, hence the separate check below.
    setFocusPolicy(isSelectable() ? Qt::TabFocus : Qt::NoFocus);
    // A row that opens nothing is no place for the focus: its screen
    // (FocusKeeper) finds the focus another.
    if (!isSelectable() && hasFocus())
        clearFocus();
    setCursor(isSelectable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    updateAccessibility();
}

QString StorageCategoryRow::accessibilityLabel(const StorageComposition::Row& row)
{
    return row.title + QStringLiteral(", ") + ByteFormatter::format(row.bytes) + QStringLiteral(", ")
           + ByteFormatter::percent(row.fraction) + QStringLiteral(" of the disk");
}

QString StorageCategoryRow::accessibilityHint(bool selectable)
{
    return selectable ? QStringLiteral("Shows details") : QString();
}

int StorageCategoryRow::verticalPadding(bool compact)
{
    return compact ? compactPadding : fullPadding;
}

bool StorageCategoryRow::showsDetail(const StorageComposition::Row& row, bool compact)
{
    return !compact && row.detail.has_value();
}

void StorageCategoryRow::updateAccessibility()
{
    setAccessibleName(accessibilityLabel(row_));
    setAccessibleDescription(accessibilityHint(isSelectable()));
}
