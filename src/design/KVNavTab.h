#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// The screens of the main window, in the navigation bar's order. The raw
// value is the tab's title; each tab also has a symbol and a one-line
// explanation (the tab's tooltip), all in its row of the table in
// KVNavTab.cpp.
//
// Usage: KVNavTab tab = KVNavTab::largeFiles; tab.rawValue() == "Large Files"
class KVNavTab {
public:
    enum Case { overview, storage, cleanup, largeFiles, apps };
    // The number of cases: the last enumerator + 1.
    static constexpr int caseCount = apps + 1;

    constexpr KVNavTab(Case tabCase) : id_(tabCase) {}

    // The tab whose title is exactly `rawValue` (case-sensitive, no trimming).
    static std::optional<KVNavTab> fromRawValue(const QString& rawValue);
    // Every tab, in order.
    static const QList<KVNavTab>& allCases();

    QString rawValue() const;
    QString systemImage() const;
    QString subtitle() const;

    constexpr Case id() const { return id_; }
    constexpr operator Case() const { return id_; }

private:
    Case id_;
};

inline size_t qHash(KVNavTab tab, size_t seed = 0)
{
    return qHash(tab.rawValue(), seed);
}
