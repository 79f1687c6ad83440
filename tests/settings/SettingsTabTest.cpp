/*
 * Pins the settings tab list: its order, titles and symbols, that each symbol has a glyph to draw,
 * and that looking up a pane returns its entry.
 */
#include "settings/SettingsTab.h"

#include "design/KVSymbol.h"

#include <gtest/gtest.h>

TEST(SettingsTab, ListsTheSixPanesInOrderWithTheirTitlesAndSymbols)
{
    const QList<SettingsTab> tabs = SettingsTab::all();
    ASSERT_EQ(tabs.size(), 6);
    const QStringList titles = {"General", "Cleanup", "Exclusions", "History", "Privacy", "About"};
    const QStringList symbols = {"gearshape", "sparkles", "hand.raised", "clock", "lock", "info.circle"};
    for (int i = 0; i < tabs.size(); ++i) {
        EXPECT_EQ(tabs[i].title, titles[i]);
        EXPECT_EQ(tabs[i].symbol, symbols[i]);
        // The Pane values count from 0 in tab order, so history, fourth in the list, is 3.
        EXPECT_EQ(static_cast<int>(tabs[i].pane), i);
        EXPECT_FALSE(KVSymbol::glyph(tabs[i].symbol).isEmpty()) << tabs[i].symbol.toStdString();
    }
}

TEST(SettingsTab, FindsTheTabOfAPane)
{
    EXPECT_EQ(SettingsTab::of(SettingsTab::Pane::history).title, QStringLiteral("History"));
    EXPECT_EQ(SettingsTab::of(SettingsTab::Pane::about).symbol, QStringLiteral("info.circle"));
}
