/*
 * Builds the cards that present the cleanup checks, with an optional status pill on each. The
 * constructor lays out badge, texts and pill once, then hands over to setStatus, which the
 * constructor and later updates share, so a card changes status without being rebuilt. The pill's
 * wording and tone come from one static mapping.
 */
#include "CleanupCategoryCard.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVIconBadge.h"
#include "design/KVText.h"
#include "design/KVWrappingLabel.h"
#include "screens/common/ColumnGrid.h"
#include "screens/cleanup/CleanCategoryTint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int rowSpacing = 12;
constexpr int columnSpacing = 4;
constexpr int titleSpacing = 8;
} // namespace

CleanupCategoryCard::Pill CleanupCategoryCard::pill(Status status)
{
    switch (status) {
    case Status::waiting:
        return {QStringLiteral("Waiting"), KVStatusPill::Tone::neutral};
    case Status::checking:
        return {QStringLiteral("Checking"), KVStatusPill::Tone::accent};
    case Status::done:
        return {QStringLiteral("Done"), KVStatusPill::Tone::safe};
    }
    // Reached only by a value outside the enumerators, which then reads as waiting.
    return {QStringLiteral("Waiting"), KVStatusPill::Tone::neutral};
}

int CleanupCategoryCard::gridColumns(double width)
{
    // gridSpacing is not passed on: a width of 640 already gives two columns, 639 one, and 1000
    // stays at two.
    return ColumnGrid::columnsFor(width, columnWidth, 2);
}

QList<CleanupCategoryCard*> CleanupCategoryCard::allCategories(std::optional<Status> status)
{
    // The cards have no parent yet, so the caller must place them in a layout or delete them.
    QList<CleanupCategoryCard*> cards;
    for (CleanCategory category : CleanCategory::allCases())
        cards.append(new CleanupCategoryCard(category, status));
    return cards;
}

CleanupCategoryCard::CleanupCategoryCard(CleanCategory category, std::optional<Status> status, QWidget* parent)
    : KVPanel(true, padding, nullptr, parent), category_(category),
      titleLabel_(KVText::label(category.displayName(), KVFont::headline(), KVColor::textPrimary)),
      descriptionLabel_(new KVWrappingLabel(category.explanation(), KVFont::body(), KVColor::textSecondary)),
      restoreLabel_(new KVWrappingLabel(category.restoreLine(), KVFont::caption(), KVColor::textTertiary)),
      statusPill_(new KVStatusPill(QString(), KVStatusPill::Tone::neutral))
{
    auto* cardBody = new QWidget;
    auto* row = new QHBoxLayout(cardBody);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rowSpacing);
    row->addWidget(new KVIconBadge(category.iconName(), cleanCategoryTint(category)), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(columnSpacing);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    titleRow->addWidget(titleLabel_, 0, Qt::AlignVCenter);
    titleRow->addSpacing(titleSpacing);
    // The stretch takes up spare width, pushing the pill to the trailing edge; titleSpacing stays
    // as the smallest gap.
    titleRow->addStretch(1);
    titleRow->addWidget(statusPill_, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);
    column->addWidget(descriptionLabel_);
    column->addWidget(restoreLabel_);
    row->addLayout(column, 1);
    setContent(cardBody);

    KVAccessibility::combine(this);
    // Runs after setContent, since setStatus asks for the pill's visibility relative to this card.
    setStatus(status);
}

void CleanupCategoryCard::setStatus(std::optional<Status> status)
{
    // status_ starts empty, so comparing it alone would return early for a new card without status
    // and leave its pill unhidden. isVisibleTo also answers before the card is on screen.
    if (status == status_ && statusPill_->isVisibleTo(this) == status.has_value())
        return;
    status_ = status;
    if (status) {
        const Pill shown = pill(*status);
        statusPill_->setText(shown.text);
        statusPill_->setTone(shown.tone);
    }
    // Without a status the pill keeps its last text and tone while hidden.
    statusPill_->setVisible(status.has_value());
}
