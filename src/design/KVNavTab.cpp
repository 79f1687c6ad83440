/*
 * Keeps the texts and symbol of each navigation tab in one constant table and answers the lookups
 * of KVNavTab from it. The accessors find their row by the tab's case, while fromRawValue searches
 * by title, so a tab's title is also its key.
 */
#include "design/KVNavTab.h"

#include "engine/util/CaseTable.h"

namespace {

struct TabFacts {
    KVNavTab::Case value;
    const char* rawValue;
    const char* systemImage;
    const char* subtitle;
};

// One row per case, in the navigation bar's order.
constexpr std::array<TabFacts, KVNavTab::caseCount> facts{{
    {KVNavTab::overview, "Overview", "square.grid.2x2", "Storage, live system metrics and cleanup potential"},
    {KVNavTab::storage, "Storage", "internaldrive", "Where your disk space goes, by category"},
    {KVNavTab::cleanup, "Cleanup", "sparkles", "Scan for files that are safe to remove"},
    {KVNavTab::largeFiles, "Large Files", "doc.zipper", "Files of 100 MB or more in your home folders"},
    {KVNavTab::apps, "Apps", "app", "Installed applications and their sizes"},
}};
// Stops the build when a case is added or moved without its row following.
static_assert(CaseTable::followsCaseOrder(facts), "one row per case, in declaration order");

const TabFacts& factsOf(KVNavTab tab)
{
    return CaseTable::rowOf(facts, tab.id());
}

} // namespace

std::optional<KVNavTab> KVNavTab::fromRawValue(const QString& rawValue)
{
    return CaseTable::fromRawValue<KVNavTab>(facts, rawValue);
}

const QList<KVNavTab>& KVNavTab::allCases()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const QList<KVNavTab> tabs = CaseTable::casesOf<KVNavTab>(facts);
    return tabs;
}

QString KVNavTab::rawValue() const
{
    return QString::fromUtf8(factsOf(*this).rawValue);
}

QString KVNavTab::systemImage() const
{
    return QString::fromUtf8(factsOf(*this).systemImage);
}

QString KVNavTab::subtitle() const
{
    return QString::fromUtf8(factsOf(*this).subtitle);
}
