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
    return {QStringLiteral("Waiting"), KVStatusPill::Tone::neutral};
}

int CleanupCategoryCard::gridColumns(double width)
{
    return ColumnGrid::columnsFor(width, columnWidth, 2);
}

QList<CleanupCategoryCard*> CleanupCategoryCard::allCategories(std::optional<Status> status)
{
    QList<CleanupCategoryCard*> cards;
    for (CleanCategory category : CleanCategory::allCases())
        cards.append(new CleanupCategoryCard(category, status));
    return cards;
}

CleanupCategoryCard::CleanupCategoryCard(CleanCategory category, std::optional<Status> status, QWidget* parent)
    : KVPanel(true, padding, nullptr, parent),
      m_category(category),
      m_title(KVText::label(category.displayName(), KVFont::headline(), KVColor::textPrimary)),
      m_description(new KVWrappingLabel(category.explanation(), KVFont::body(), KVColor::textSecondary)),
      m_restore(new KVWrappingLabel(category.restoreLine(), KVFont::caption(), KVColor::textTertiary)),
      m_pill(new KVStatusPill(QString(), KVStatusPill::Tone::neutral))
{
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rowSpacing);
    row->addWidget(new KVIconBadge(category.iconName(), cleanCategoryTint(category)), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(columnSpacing);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    titleRow->addWidget(m_title, 0, Qt::AlignVCenter);
    titleRow->addSpacing(titleSpacing);
    titleRow->addStretch(1);
    titleRow->addWidget(m_pill, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);
    column->addWidget(m_description);
    column->addWidget(m_restore);
    row->addLayout(column, 1);
    setContent(body);

    KVAccessibility::combine(this);
    setStatus(status);
}

void CleanupCategoryCard::setStatus(std::optional<Status> status)
{
    if (status == m_status && m_pill->isVisibleTo(this) == status.has_value())
        return;
    m_status = status;
    if (status) {
        const Pill shown = pill(*status);
        m_pill->setText(shown.text);
        m_pill->setTone(shown.tone);
    }
    m_pill->setVisible(status.has_value());
}
