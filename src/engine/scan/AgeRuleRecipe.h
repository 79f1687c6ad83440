#pragma once

#include "engine/scan/ScanRuleInputs.h"
#include "platform/FilePath.h"
#include "platform/StandardFolders.h"

#include <span>

// A cleanup rule that offers the files of some of the user's standard
// folders once they are older than a number of days, written as data: one
// of these in a category's row of CleanCategory's table is the whole rule,
// and AgeScanRule runs it. Whether the rule may take files from a protected
// folder is the row's too (its protected-folder exception), and the safety
// policy, which reads it there, stays the judge of every file.
struct AgeRuleRecipe {
    // The folders walked, in order (where the user set them).
    std::span<const StandardFolders::Kind> folders;
    // Which files are the rule's kind, judged by their name's extension
    // (lower-cased) before anything is read about them (FileNameTests).
    bool (*accepts)(const QString& lowercasedExtension) = nullptr;
    // The setting that gives the age in days (a field of ScanRuleInputs), or
    // none for a rule with a fixed age.
    int ScanRuleInputs::*ageSetting = nullptr;
    // The age in days of a rule without a setting.
    int fixedAgeDays = 0;
    // Why an item is offered: "{age}" stands for the age text ("3 days
    // ago"), "{EXTENSION}" for the file's extension in upper case.
    const char* reason = nullptr;
    // Whether the items are offered ticked.
    bool selectedByDefault = true;
};
