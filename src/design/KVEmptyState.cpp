/*
 * Stacks a badge and title row, a message and an optional action in one column. The constructor
 * adds the action through setAction(), so first and later actions take the same path.
 */
#include "design/KVEmptyState.h"

#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVIconBadge.h"
#include "design/KVSlot.h"
#include "design/KVWrappingLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int columnSpacing = 12;
constexpr int titleSpacing = 8;
} // namespace

KVEmptyState::KVEmptyState(const QString& systemImage, const QColor& tint, const QString& title, const QString& message,
                           QWidget* action, QWidget* parent)
    : QWidget(parent), column(new QVBoxLayout(this)),
      titleLabel_(new KVWrappingLabel(title, KVFont::headline(), KVColor::textPrimary)),
      messageLabel_(new KVWrappingLabel(message, KVFont::body(), KVColor::textSecondary))
{
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(columnSpacing);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(titleSpacing);
    titleRow->addWidget(new KVIconBadge(systemImage, tint));
    // The stretch gives the title all the width the badge leaves, so it wraps beside the badge.
    titleRow->addWidget(titleLabel_, 1, Qt::AlignVCenter);
    column->addLayout(titleRow);

    column->addWidget(messageLabel_);
    setAction(action);
}

void KVEmptyState::setAction(QWidget* action)
{
    // The action is appended to the column, which puts it below the message, since nothing else is
    // added after construction.
    KVSlot::replace(actionView, action, [this](QWidget* w) { column->addWidget(w, 0, Qt::AlignLeft); });
}
