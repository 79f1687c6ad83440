#pragma once

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

// The five screens of the main window, in the navigation bar's order. The raw
// value is the tab's title; each tab also has a symbol and a one-line
// explanation (the tab's tooltip).
//
// Usage: KVNavTab tab = KVNavTab::largeFiles; tab.rawValue() == "Large Files"
class KVNavTab {
public:
    enum Case { overview, storage, cleanup, largeFiles, apps };

    constexpr KVNavTab(Case tabCase) : value(tabCase) {}

    // The tab whose title is exactly `rawValue` (case-sensitive, no trimming).
    static std::optional<KVNavTab> fromRawValue(const QString& rawValue);
    // All five tabs in order.
    static const std::array<KVNavTab, 5>& allCases();

    QString rawValue() const;
    QString systemImage() const;
    QString subtitle() const;

    constexpr Case id() const { return value; }
    constexpr operator Case() const { return value; }

private:
    Case value;
};

inline size_t qHash(KVNavTab tab, size_t seed = 0)
{
    return qHash(tab.rawValue(), seed);
}
