#pragma once

#include "engine/models/CleanItem.h"
#include "engine/models/SkippedFolder.h"

#include <QList>

// What one scan rule hands back: its items in its own order and the folders
// it could not read.
struct RuleScanOutput {
    QList<CleanItem> items;
    QList<SkippedFolder> skippedFolders;

    friend bool operator==(const RuleScanOutput&, const RuleScanOutput&) = default;
};
