/*
 * Mirrors the history store into a list of rows and a footer with the total. Each change signal
 * runs showHistory(), which refreshes the footer, stops if the events are the ones already shown,
 * and otherwise keeps a copy of them and hands the list one key per event.
 */
#include "settings/HistorySettingsPane.h"

#include "settings/HistoryEventRow.h"
#include "settings/SettingsRowList.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsTexts.h"

#include "engine/stores/CleanupHistoryStore.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

HistorySettingsPane::HistorySettingsPane(CleanupHistoryStore& historyStore, QWidget* parent)
    : SettingsForm(parent), history(historyStore), section(addSection(QStringLiteral("Cleanups"))),
      eventList_(
          new SettingsRowList(QStringLiteral("No cleanups yet. Each cleanup is recorded here with its date, size and "
                                             "item count. File names are not stored.")))
{
    section->addRow(eventList_);

    showHistory();
    connect(&historyStore, &CleanupHistoryStore::changed, this, &HistorySettingsPane::showHistory);
}

QLabel* HistorySettingsPane::footer() const
{
    return section->footerLabel();
}

void HistorySettingsPane::showHistory()
{
    section->setFooter(SettingsTexts::historyFooter(history.totalReclaimedBytes()));
    // A free-space reading or a scan changes the store but not its events:
    // the rows stay as they are.
    const QList<CleanupEvent>& events = history.events();
    // The optional tells "nothing shown yet" from "an empty list shown", so the first call passes
    // even with no events.
    if (shownEvents && *shownEvents == events)
        return;
    // Assigned before setRows(), since both callbacks read their event from this copy by index.
    shownEvents = events;
    // Events are known by their date; two with the same date still get a row each.
    QStringList keys;
    keys.reserve(events.size());
    QHash<QString, int> seen;
    for (const CleanupEvent& event : events) {
        // UTC keeps the keys distinct through the local hour that repeats when daylight saving
        // time ends.
        const QString key = event.id_.toUTC().toString(Qt::ISODateWithMs);
        // Counts from 0: three events with one date get the keys "date", "date#1" and "date#2".
        const int repeat = seen[key]++;
        keys << key + (repeat ? QStringLiteral("#%1").arg(repeat) : QString());
    }
    eventList_->setRows(
        keys, [this](qsizetype i) { return new HistoryEventRow(shownEvents->at(i)); },
        [this](QWidget* row, qsizetype i) { static_cast<HistoryEventRow*>(row)->setEvent(shownEvents->at(i)); });
}

QLabel* HistorySettingsPane::emptyText() const
{
    return eventList_->emptyLabel();
}
