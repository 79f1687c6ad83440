#include "settings/HistoryEventRow.h"

#include "settings/SettingsTexts.h"

#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVFont.h"
#include "design/KVText.h"
#include "engine/util/DateHelpers.h"

#include <QGridLayout>
#include <QLabel>

HistoryEventRow::HistoryEventRow(const CleanupEvent& event, QWidget* parent)
    : QWidget(parent)
    , date(KVText::label(QString(), KVFont::body(), KVColor::textPrimary))
    , categories(new KVElidedLabel(QString(), KVFont::caption(), KVColor::textSecondary))
    , freed(KVText::label(QString(), KVFont::body(), KVColor::textPrimary))
    , items(KVText::label(QString(), KVFont::caption(), KVColor::textSecondary))
{
    // Two lines, each a left text and a right figure on one baseline.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    grid->addWidget(date, 0, 0, Qt::AlignLeft | Qt::AlignBaseline);
    grid->addWidget(freed, 0, 1, Qt::AlignRight | Qt::AlignBaseline);
    grid->addWidget(categories, 1, 0);
    grid->addWidget(items, 1, 1, Qt::AlignRight | Qt::AlignBaseline);
    grid->setColumnStretch(0, 1);
    // The figures keep their width; the categories line gives way.
    freed->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    items->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    categories->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setEvent(event);
}

void HistoryEventRow::setEvent(const CleanupEvent& event)
{
    date->setText(DateHelpers::abbreviatedDateTime(event.date));
    categories->setText(SettingsTexts::historyCategoryLine(event.categories));
    freed->setText(SettingsTexts::historyFreed(event.bytesFreed));
    items->setText(SettingsTexts::historyItemCount(event.itemCount));
}
