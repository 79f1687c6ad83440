#pragma once

#include "platform/FilePath.h"

#include <QtGlobal>
#include <cstdint>
#include <optional>

// The shape of a generated tree. The defaults give a home folder of about
// 300,000 files in 20,000 folders.
struct TreeSpec {
    int folders = 20000;
    int averageFilesPerFolder = 15;
    int maxDepth = 8;
    // Files whose space is really allocated (fallocate), and sparse ones
    // (a large logical size, almost nothing allocated).
    int allocatedLargeFiles = 2;
    qint64 allocatedLargeFileSize = 600'000'000;
    int sparseLargeFiles = 4;
    qint64 sparseLargeFileSize = 2'000'000'000;
    std::uint64_t seed = 20240601;
};

// What was made.
struct GeneratedTree {
    FilePath root;
    qint64 folders = 0;        // visible folders, packages included
    qint64 files = 0;          // visible regular files outside packages
    qint64 hiddenEntries = 0;  // hidden files and folders (and what is inside hidden folders)
    qint64 packageEntries = 0; // entries inside packages
    qint64 symbolicLinks = 0;  // visible links (to files, to folders, and one loop)
};

// Builds the same tree for the same spec, every time: a home folder with
// Downloads, Desktop, Movies, Documents and Library/Caches (the four cache
// folders the cleanup scan offers among others), hidden files and folders,
// application packages, symbolic links to files and folders and one link
// that loops back to the top. Used by the benchmarks of every walk.
namespace TreeGenerator {

// A new empty folder for a tree, below $KUVRO_BENCH_DIR (default: the
// system's temporary folder); absent, with the reason printed, when it
// cannot be made.
std::optional<FilePath> makeScratchFolder();

// Fills `root`, which must exist and be empty.
GeneratedTree generate(const FilePath& root, const TreeSpec& spec = {});

// The tree `spec` gives (the default one unless told) in a new scratch
// folder, with $KUVRO_BENCH_FOLDERS folders when that is set; absent when no
// folder could be made.
std::optional<GeneratedTree> generateInScratchFolder(TreeSpec spec = {});

// Removes `root` and everything below it (links are not followed).
void remove(const FilePath& root);

}
