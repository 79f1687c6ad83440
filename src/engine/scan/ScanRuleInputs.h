#pragma once

#include "engine/safety/SafetyPolicyProtocol.h"
#include "engine/scan/SharedFolderWalks.h"
#include "platform/FilePath.h"

#include <memory>
#include <optional>

// What the scan rules of a new scan are built from: the user's folders and
// the current settings. Each category builds its own rule from these
// (CleanCategory::makeRule).
struct ScanRuleInputs {
    std::optional<FilePath> home;
    // The age settings, in days, that age rules name in their recipe.
    int installerDays = 0;
    int downloadsDays = 0;
    // The safety policy of this scan, shared by its rules: built for the
    // scan, it reads the protected folders once for all of them.
    std::shared_ptr<const SafetyPolicyProtocol> policy;
    // The walks of this scan, shared by its rules that walk the same folder.
    std::shared_ptr<SharedFolderWalks> sharedWalks;
};
