/*
 * Shows one CleanupEvent as four labels in a two-by-two grid. The constructor creates the labels
 * empty, fixes how they share the width and then calls setEvent(), which fills in the texts. The
 * history pane calls the same method to give an existing row another event, so new and reused rows
 * read alike.
 */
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
    : QWidget(parent), dateLabel_(KVText::label(QString(), KVFont::body(), KVColor::textPrimary)),
      categoriesLabel_(new KVElidedLabel(QString(), KVFont::caption(), KVColor::textSecondary)),
      freedLabel_(KVText::label(QString(), KVFont::body(), KVColor::textPrimary)),
      itemsLabel_(KVText::label(QString(), KVFont::caption(), KVColor::textSecondary))
{
    // Two lines, each a left text and a right figure on one baseline.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    grid->addWidget(dateLabel_, 0, 0, Qt::AlignLeft | Qt::AlignBaseline);
    grid->addWidget(freedLabel_, 0, 1, Qt::AlignRight | Qt::AlignBaseline);
    // Placed without an alignment, so the label fills its whole cell and has the full column width
    // to cut its text to.
    grid->addWidget(categoriesLabel_, 1, 0);
    grid->addWidget(itemsLabel_, 1, 1, Qt::AlignRight | Qt::AlignBaseline);
    grid->setColumnStretch(0, 1);
    // The figures keep their width; the categories line gives way.
    freedLabel_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    itemsLabel_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Ignored leaves the text's own width out of the layout, so a long list of categories cannot
    // widen the row.
    categoriesLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setEvent(event);
}

void HistoryEventRow::setEvent(const CleanupEvent& event)
{
    // The event's id is its date and time.
    dateLabel_->setText(DateHelpers::abbreviatedDateTime(event.id_));
    categoriesLabel_->setText(SettingsTexts::historyCategoryLine(event.categories));
    freedLabel_->setText(SettingsTexts::historyFreed(event.bytesFreed));
    itemsLabel_->setText(SettingsTexts::historyItemCount(event.itemCount));
}
