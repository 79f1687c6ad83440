#pragma once

// The theme colour a part of the storage drawings is drawn in, by the theme
// token's name; the design library maps each to its colour. One token per
// storage category, one for the used space outside them, one for free space.
// `safe` stays last; every token has its colour in the design library's
// table (KVStorageComposition), which the build checks.
enum class StorageColorToken {
    categoryApplications,
    categoryDownloads,
    categoryDocuments,
    categoryMedia,
    categoryDeveloper,
    categoryCaches,
    categoryOther,
    safe,
};
