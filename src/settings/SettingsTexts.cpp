/*
 * Builds the wording of the settings panes from plain values, keeping no state between calls.
 * ByteFormatter and DateHelpers word the sizes and ages, and the functions here put the fixed text
 * around them. The exclusion subtitle builds on the kind's label, so a change to a label shows
 * there too.
 */
#include "settings/SettingsTexts.h"

#include "settings/AppConfiguration.h"

#include "engine/models/CleanCategory.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/DateHelpers.h"

namespace SettingsTexts {

QString dayChoice(int days)
{
    // Only exactly 1 takes the singular; 0 would read "0 days".
    return days == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(days);
}

QString exclusionSymbol(ExclusionRule::Kind kind)
{
    switch (kind) {
    case ExclusionRule::Kind::file:
        return QStringLiteral("doc");
    case ExclusionRule::Kind::folder:
        return QStringLiteral("folder");
    case ExclusionRule::Kind::fileExtension:
        return QStringLiteral("textformat");
    }
    // Reached only by a value outside the kinds above. As the switch has no default, a compiler
    // can warn when a new kind lacks a case.
    return QString();
}

QString exclusionKindLabel(ExclusionRule::Kind kind)
{
    switch (kind) {
    case ExclusionRule::Kind::file:
        return QStringLiteral("File");
    case ExclusionRule::Kind::folder:
        return QStringLiteral("Folder and contents");
    case ExclusionRule::Kind::fileExtension:
        return QStringLiteral("Extension");
    }
    return QString();
}

QString exclusionSubtitle(const ExclusionRule& rule, const QDateTime& now)
{
    return exclusionKindLabel(rule.kind()) + QStringLiteral(" \u00b7 added ")
           + DateHelpers::relativeAgeDescription(rule.addedAt(), now);
}

bool canAddExtension(const QString& text)
{
    // One character other than a dot or a space is enough, wherever it stands, which gives the
    // same answer as trimming both ends: ". ." is refused and ".tar.gz" accepted. Other white
    // space, such as a tab, counts as something to add.
    for (const QChar c : text) {
        if (c != u'.' && c != u' ')
            return true;
    }
    return false;
}

QString historyCategoryLine(const QStringList& categories)
{
    QStringList titles;
    titles.reserve(categories.size());
    for (const QString& category : categories) {
        // A label that is no known raw value is kept as it is, so each input gives one title, in
        // order and with duplicates.
        const std::optional<CleanCategory> known = CleanCategory::fromRawValue(category);
        titles << (known ? known->displayName() : category);
    }
    return titles.join(QStringLiteral(", "));
}

QString historyFreed(qint64 bytes)
{
    return ByteFormatter::format(bytes) + QStringLiteral(" freed");
}

QString historyItemCount(qint64 count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

QString historyFooter(qint64 totalBytes)
{
    return QStringLiteral("Reclaimed in total: ") + ByteFormatter::format(totalBytes)
           + QStringLiteral(". Stored only on this computer.");
}

QString versionLine(const QString& version, const QString& build)
{
    return QStringLiteral("Version ") + version + QStringLiteral(" (") + build + QStringLiteral(")");
}

bool showsLinkHint(const AppConfiguration& configuration)
{
    // The releases link has no part in this; updatesCaption() tells when that one is absent.
    return !configuration.supportURL() || !configuration.privacyURL();
}

QString updatesCaption(const AppConfiguration& configuration)
{
    return configuration.releasesURL() ? QStringLiteral("Opens the download page in your browser.")
                                       : QStringLiteral("Release page not configured.");
}

} // namespace SettingsTexts
