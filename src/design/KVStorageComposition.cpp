#include "design/KVStorageComposition.h"

#include "design/KVColor.h"

namespace KVStorageComposition {

QColor color(StorageComposition::ColorToken token)
{
    using Token = StorageComposition::ColorToken;
    switch (token) {
    case Token::categoryApplications:
        return KVColor::categoryApplications;
    case Token::categoryDownloads:
        return KVColor::categoryDownloads;
    case Token::categoryDocuments:
        return KVColor::categoryDocuments;
    case Token::categoryMedia:
        return KVColor::categoryMedia;
    case Token::categoryDeveloper:
        return KVColor::categoryDeveloper;
    case Token::categoryCaches:
        return KVColor::categoryCaches;
    case Token::categoryOther:
        return KVColor::categoryOther;
    case Token::safe:
        return KVColor::safe;
    }
    return KVColor::categoryOther;
}

std::vector<KVStorageSegment> segments(const StorageComposition& composition)
{
    std::vector<KVStorageSegment> result;
    result.reserve(static_cast<size_t>(composition.rows().size()));
    for (const StorageComposition::Row& row : composition.rows())
        result.push_back({row.title, row.bytes, color(row.color)});
    return result;
}

} // namespace KVStorageComposition
