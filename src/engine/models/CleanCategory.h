#pragma once

#include "platform/StandardFolders.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

struct AgeRuleRecipe;
class ScanRule;
struct ScanRuleInputs;

// The kinds of cleanup candidate, one per scan rule, in their fixed order,
// which is also the order every list sorted by category follows. The raw
// value is the display title and is stored in the settings and the cleanup
// history, so it must never change.
//
// Every fact about a case (its rule, texts, symbol, tint and nouns) is one
// row of the table in CleanCategory.cpp; a new case adds an enumerator here,
// raises caseCount, and adds its row there (the build fails while they
// disagree). Nothing else lists the cases.
class CleanCategory {
public:
    enum Value { oldInstallers, oldDownloads, heavyFiles, safeCache };
    // The number of cases: the last enumerator + 1.
    static constexpr int caseCount = safeCache + 1;

    constexpr CleanCategory(Value value) : value_(value) {}

    // Every case, in declaration order.
    static const QList<CleanCategory>& allCases();
    // The category whose raw value equals `rawValue` exactly (case-sensitive).
    static std::optional<CleanCategory> fromRawValue(QStringView rawValue);

    constexpr Value value() const { return value_; }

    QString rawValue() const;
    QString displayName() const { return rawValue(); }
    QString id() const { return rawValue(); }
    // The short name where the category is one figure among others: the
    // overview's reclaimable list, the scan's "checking" tile ("Installers",
    // "Caches", ...).
    QString shortTitle() const;
    // Symbol name; the design layer maps it to a glyph.
    QString iconName() const;
    // The name of the theme colour its symbol badge is tinted with
    // ("warning"); the design layer maps it to the colour.
    QString colorToken() const;
    constexpr int sortOrder() const { return static_cast<int>(value_); }
    // The rule description shown with the category.
    QString explanation() const;
    // How a removed item of this category comes back.
    QString restoreLine() const;
    // Singular only for exactly 1.
    QString itemNoun(qint64 count) const;
    // What the scan says as the category's rule starts: "Looking for old installers…".
    QString scanStartText() const;
    // The noun of the scan's running count: "old installer" for exactly 1,
    // "old installers" otherwise.
    QString foundNoun(qint64 count) const;

    // The rule that finds the category's candidates, built for a new scan.
    std::shared_ptr<const ScanRule> makeRule(const ScanRuleInputs& inputs) const;
    // The row's age recipe, for a category whose rule is one (AgeScanRule);
    // none otherwise.
    const AgeRuleRecipe* ageRule() const;
    // The protected standard folder the category's rule may take files
    // from, as its row declares; the safety policy opens that folder to this
    // category alone, at scan and at clean time.
    std::optional<StandardFolders::Kind> protectedFolderException() const;

    // Three sentences name every category, each in its own words.
    // The invitation to a first scan: "old installers" in "Run Kuvro's scan
    // to find old installers, downloads, heavy files and caches …".
    QString findNoun() const;
    // The cleanup screen's introduction: "installers" in "Kuvro checks
    // downloads, installers, heavy files and caches, …".
    QString checkNoun() const;
    // The scan that found nothing: "stale downloads" in "No old installers,
    // stale downloads, heavy files or disposable caches matched.".
    QString noMatchNoun() const;
    // Every category's noun of each sentence, listed as the sentence lists
    // them: in category order, except that the introduction names old
    // downloads first.
    static QString findList();
    static QString checkList();
    static QString noMatchList();

    friend constexpr bool operator==(CleanCategory a, CleanCategory b) { return a.value_ == b.value_; }
    friend constexpr bool operator<(CleanCategory a, CleanCategory b) { return a.sortOrder() < b.sortOrder(); }

private:
    Value value_;
};

inline size_t qHash(CleanCategory category, size_t seed = 0) noexcept
{
    return qHash(category.sortOrder(), seed);
}

template <>
struct std::hash<CleanCategory> {
    size_t operator()(CleanCategory category) const noexcept { return qHash(category); }
};
