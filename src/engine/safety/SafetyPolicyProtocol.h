#pragma once

#include "engine/models/CleanCategory.h"
#include "platform/FilePath.h"

class CleanItem;

// The gate every cleanup candidate passes: once when a scan rule finds it and
// again right before the cleaner removes it. Answers never fail: anything in
// doubt is refused.
class SafetyPolicyProtocol {
public:
    virtual ~SafetyPolicyProtocol() = default;

    // Whether a scan may offer the file or folder at `url` as an item of
    // `category` (the protected folder its row names is open to it).
    virtual bool mayRecommend(const FilePath& url, CleanCategory category) const = 0;
    // The same answer for a regular file that a scan's walk has just listed
    // and read the facts of (it exists, and is not a link), named `name` in
    // `canonicalFolder`, the canonical form of the folder it was listed in.
    // What the walk already knows is not asked of the disk again; a check
    // made right before a removal never comes here.
    virtual bool mayRecommendListedFile(const FilePath& canonicalFolder, QByteArrayView name,
                                        CleanCategory category) const
    {
        return mayRecommend(canonicalFolder.appending(name), category);
    }
    // Whether the cleaner may remove `item` now.
    virtual bool mayClean(const CleanItem& item) const = 0;
};
