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
    : SettingsForm(parent)
    , history(historyStore)
    , section(addSection(QStringLiteral("Cleanups")))
    , list(new SettingsRowList(QStringLiteral("No cleanups yet. Each cleanup is recorded here with its date, size and "
                                              "item count. File names are not stored.")))
{
    section->addRow(list);

    showHistory();
    connect(&historyStore, &CleanupHistoryStore::changed, this, &HistorySettingsPane::showHistory);
}

QLabel* HistorySettingsPane::footer() const
{
    return section->footerLabel();
}

void HistorySettingsPane::showHistory()
{
    const QList<CleanupEvent>& events = history.events();
    // Events are known by their date; two with the same date still get a row each.
    QStringList keys;
    keys.reserve(events.size());
    QHash<QString, int> seen;
    for (const CleanupEvent& event : events) {
        const QString key = event.date.toUTC().toString(Qt::ISODateWithMs);
        const int repeat = seen[key]++;
        keys << key + (repeat ? QStringLiteral("#%1").arg(repeat) : QString());
    }
    list->setRows(
        keys, [&events](qsizetype i) { return new HistoryEventRow(events[i]); },
        [&events](QWidget* row, qsizetype i) { static_cast<HistoryEventRow*>(row)->setEvent(events[i]); });
    section->setFooter(SettingsTexts::historyFooter(history.totalReclaimedBytes()));
}

QLabel* HistorySettingsPane::emptyText() const
{
    return list->emptyLabel();
}
