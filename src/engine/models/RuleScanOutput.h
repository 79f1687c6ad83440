#pragma once

#include "engine/models/CleanItem.h"
#include "engine/models/SkippedFolder.h"

#include <QList>

// What one scan rule hands back: its items in its own order and the folders
// it could not read.
struct RuleScanOutput {
    QList<CleanItem> items;
    QList<SkippedFolder> skippedFolders;
    // The canonical path of each item, in the items' order, when the rule
    // resolved them as it went; empty otherwise. The scan tells the items of
    // two rules for the same file apart by these.
    QList<FilePath> canonicalPaths;

    friend bool operator==(const RuleScanOutput&, const RuleScanOutput&) = default;
};
