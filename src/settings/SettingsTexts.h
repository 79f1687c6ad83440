#pragma once

#include "engine/models/ExclusionRule.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class AppConfiguration;

// The texts and small rules of the settings panes, apart from the widgets so
// they can be checked without a window.
namespace SettingsTexts {

// Cleanup pane: a row of either threshold picker, "1 day", "3 days", "14 days".
QString dayChoice(int days);

// Exclusions pane: the symbol of a rule's kind ("doc", "folder", "textformat").
QString exclusionSymbol(ExclusionRule::Kind kind);
// Exclusions pane: "File", "Folder and contents", "Extension".
QString exclusionKindLabel(ExclusionRule::Kind kind);
// Exclusions pane: the kind's label, " · added " and the age of the rule on
// the day of `now` ("File · added yesterday").
QString exclusionSubtitle(const ExclusionRule& rule, const QDateTime& now);
// Exclusions pane: whether the extension field holds something to add: its
// text with "." and " " removed from both ends is not empty.
bool canAddExtension(const QString& text);

// History pane: the event's categories, each cleanup category by its title
// and any other label as it is, joined with ", ".
QString historyCategoryLine(const QStringList& categories);
// History pane: "1.2 GB freed".
QString historyFreed(qint64 bytes);
// History pane: "1 item", "3 items".
QString historyItemCount(qint64 count);
// History pane: "Reclaimed in total: 1.2 GB. Stored only on this computer."
QString historyFooter(qint64 totalBytes);

// About pane: "Version 0.1.0 (—)".
QString versionLine(const QString& version, const QString& build);
// About pane: whether the "Links" section explains that links can be
// configured: when support or privacy has no link.
bool showsLinkHint(const AppConfiguration& configuration);
// About pane: the caption beside "Check for Updates…".
QString updatesCaption(const AppConfiguration& configuration);

} // namespace SettingsTexts
