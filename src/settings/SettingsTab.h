#pragma once

#include <QList>
#include <QString>

// The tabs of the settings window, in order: each a title and the name of its
// symbol (KVSymbol).
//
// Usage: for (const SettingsTab& tab : SettingsTab::all()) bar->addTab(tab.title);
struct SettingsTab {
    enum class Pane { general, cleanup, exclusions, history, privacy, about };

    Pane pane;
    QString title;
    QString symbol;

    // The six tabs, General first.
    static QList<SettingsTab> all();
    // The tab of `pane`.
    static SettingsTab of(Pane pane);
};
