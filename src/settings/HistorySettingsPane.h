#pragma once

#include "settings/SettingsForm.h"

#include "engine/stores/CleanupEvent.h"

#include <QList>
#include <optional>

class CleanupHistoryStore;
class SettingsRowList;
class SettingsSection;
class QLabel;

// The "History" pane: the recorded cleanups, newest first, with their date,
// categories, bytes freed and item count, and the total reclaimed so far.
// Only reads the shared history store; follows it in place.
class HistorySettingsPane : public SettingsForm {
    Q_OBJECT

public:
    explicit HistorySettingsPane(CleanupHistoryStore& history, QWidget* parent = nullptr);

    QLabel* emptyText() const;
    SettingsRowList* eventList() const { return eventList_; }
    QLabel* footer() const;

private:
    void showHistory();

    CleanupHistoryStore& history;
    SettingsSection* section;
    SettingsRowList* eventList_;
    // The events the rows show (none before the first showing).
    std::optional<QList<CleanupEvent>> shownEvents;
};
