/*
 * Keeps the table of settings tabs and looks one up by its pane.
 */
#include "settings/SettingsTab.h"

QList<SettingsTab> SettingsTab::all()
{
    // An entry's position here is also its tab index in SettingsView, which converts both ways
    // through this list.
    return {
        {Pane::general, QStringLiteral("General"), QStringLiteral("gearshape")},
        {Pane::cleanup, QStringLiteral("Cleanup"), QStringLiteral("sparkles")},
        {Pane::exclusions, QStringLiteral("Exclusions"), QStringLiteral("hand.raised")},
        {Pane::history, QStringLiteral("History"), QStringLiteral("clock")},
        {Pane::privacy, QStringLiteral("Privacy"), QStringLiteral("lock")},
        {Pane::about, QStringLiteral("About"), QStringLiteral("info.circle")},
    };
}

SettingsTab SettingsTab::of(Pane pane)
{
    for (const SettingsTab& tab : all())
        if (tab.pane == pane)
            return tab;
    // Reached only when no entry has this pane.
    return all().first();
}
