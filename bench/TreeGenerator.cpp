/*
 * Builds a repeatable folder tree shaped like a home folder in a scratch place, and removes it
 * again. Builder makes the top folders first, then random folders, files, large files, packages
 * and links, and counts what it makes in `tree`. The later steps pick from pendingFolders, filled
 * by the first two. One random generator serves all the steps, so adding, dropping or reordering a
 * draw changes everything made after it for the same seed.
 */
#include "TreeGenerator.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// splitmix64: a small generator whose sequence is fixed by its seed on every
// platform (unlike the standard distributions).
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}
    std::uint64_t next()
    {
        // The state moves by a fixed step and wraps on overflow; the mixing works on a copy, so
        // the sequence depends on the seed and the number of calls alone.
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // A number from 0 to bound − 1.
    std::uint64_t below(std::uint64_t bound) { return bound == 0 ? 0 : next() % bound; }

private:
    std::uint64_t state;
};

struct Folder {
    QByteArray path;
    int depth;
};

constexpr std::array extensions = {"txt", "pdf",  "jpg", "png",  "mp4", "mov",  "zip",    "dmg",
                                   "pkg", "docx", "csv", "json", "mp3", "heic", "tar.gz", "iso"};

// Top folders of the home and how many of the generated folders go below each.
struct Top {
    const char* path;
    int weight;
};
// Weights are relative to their sum, which pickTop works out, so they need not add up to 100.
constexpr std::array tops = {Top{"Downloads", 30}, Top{"Desktop", 10}, Top{"Movies", 10}, Top{"Documents", 30},
                             Top{"Library/Caches", 20}};
constexpr std::array cacheNames = {"com.apple.helpd",    "GeoServices",         "Quick Look",
                                   "com.apple.touristd", "com.example.browser", "org.example.editor"};

void makeFolder(const QByteArray& path)
{
    ::mkdir(path.constData(), 0755);
}

void writeFile(const QByteArray& path, qint64 size)
{
    static const QByteArray block(4096, 'k');
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // A single write from the shared block, so no file gets more than 4096 bytes; the callers ask
    // for 2048 at most.
    if (size > 0 && ::write(fd, block.constData(), size_t(qMin<qint64>(size, block.size()))) < 0) {
    }
    ::close(fd);
}

class Builder {
public:
    Builder(const FilePath& root, const TreeSpec& spec) : random(spec.seed), treeSpec(spec) { tree.root = root; }

    GeneratedTree build()
    {
        makeTops();
        makeFolders();
        makeFiles();
        makeLargeFiles();
        makePackages();
        makeLinks();
        return tree;
    }

private:
    QByteArray at(const char* relative) const { return tree.root.native() + '/' + relative; }

    void makeTops()
    {
        // mkdir makes one level at a time, so Library must exist before Library/Caches.
        makeFolder(at("Library"));
        for (const Top& top : tops) {
            makeFolder(at(top.path));
            // The top folders must be the first entries, in the order of `tops`: makeFolders uses
            // a top's index as its index here.
            pendingFolders.push_back({at(top.path), 1});
            tree.folders += 1;
        }
        ++tree.folders; // Library
        for (const char* name : cacheNames) {
            const QByteArray path = at("Library/Caches") + '/' + name;
            makeFolder(path);
            pendingFolders.push_back({path, 2});
            ++tree.folders;
        }
    }

    int pickTop()
    {
        int total = 0;
        for (const Top& top : tops)
            total += top.weight;
        // With the weights 30, 10, 10, 30, 20 a roll of 45 becomes 15 after Downloads and 5 after
        // Desktop, which is below 10 and picks Movies.
        int roll = int(random.below(std::uint64_t(total)));
        for (int i = 0; i < int(tops.size()); ++i) {
            if (roll < tops[size_t(i)].weight)
                return i;
            roll -= tops[size_t(i)].weight;
        }
        return 0;
    }

    void makeFolders()
    {
        // For each top, the indexes of the folders that may become parents. The cache folders from
        // makeTops are not among them, so they get files but no random subfolders.
        std::vector<std::vector<size_t>> byTop(tops.size());
        for (size_t i = 0; i < tops.size(); ++i)
            byTop[i].push_back(i);
        // makeTops has already counted 12 folders towards the total; a smaller request makes this
        // negative and the loop does nothing.
        const int toMake = treeSpec.folders - int(tree.folders);
        for (int i = 0; i < toMake; ++i) {
            std::vector<size_t>& candidates = byTop[size_t(pickTop())];
            size_t parent = candidates[random.below(candidates.size())];
            // A parent at the depth limit is replaced by the top folder itself, so the new folder
            // lands at depth 2.
            if (pendingFolders[parent].depth >= treeSpec.maxDepth)
                parent = candidates.front();
            const Folder folder{pendingFolders[parent].path + "/d" + QByteArray::number(i),
                                pendingFolders[parent].depth + 1};
            makeFolder(folder.path);
            // The index the new folder is about to get, so this must come before the push below.
            candidates.push_back(pendingFolders.size());
            pendingFolders.push_back(folder);
            ++tree.folders;
        }
    }

    void makeFiles()
    {
        qint64 serial = 0;
        for (size_t f = 0; f < pendingFolders.size(); ++f) {
            const Folder& folder = pendingFolders[f];
            // Evenly spread from 0 to twice the average, which makes the average come out as
            // asked.
            const std::uint64_t count = random.below(std::uint64_t(2 * treeSpec.averageFilesPerFolder + 1));
            for (std::uint64_t i = 0; i < count; ++i) {
                const char* extension = extensions[random.below(extensions.size())];
                // About half of the files are empty, the others 1 to 2048 bytes.
                const qint64 size = random.below(2) == 0 ? 0 : qint64(random.below(2048)) + 1;
                // The serial number runs on across folders, so no two of these names are alike.
                writeFile(folder.path + "/f" + QByteArray::number(serial++) + '.' + extension, size);
                ++tree.files;
            }
            if (f % 10 == 0) {
                writeFile(folder.path + "/.DS_Store", 64);
                makeFolder(folder.path + "/.hidden");
                writeFile(folder.path + "/.hidden/inside.dmg", 128);
                // The .DS_Store file, the .hidden folder and the file inside it; they are not in
                // the files or folders counts.
                tree.hiddenEntries += 3;
            }
        }
    }

    void makeLargeFiles()
    {
        for (int i = 0; i < treeSpec.allocatedLargeFiles; ++i) {
            const QByteArray path =
                at(i % 2 == 0 ? "Downloads" : "Movies") + "/large-" + QByteArray::number(i) + ".mov";
            const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0) {
                // Reserves real disk blocks without writing the data, so the file takes up its
                // full size.
                if (::posix_fallocate(fd, 0, treeSpec.allocatedLargeFileSize) != 0) {
                }
                ::close(fd);
            }
            ++tree.files;
        }
        for (int i = 0; i < treeSpec.sparseLargeFiles; ++i) {
            const QByteArray path =
                at(i % 2 == 0 ? "Desktop" : "Downloads") + "/sparse-" + QByteArray::number(i) + ".img";
            const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0) {
                // Only sets the length: the file looks large but holds no data blocks, which tells
                // apparent from allocated size.
                if (::ftruncate(fd, treeSpec.sparseLargeFileSize) != 0) {
                }
                ::close(fd);
            }
            ++tree.files;
        }
    }

    void makePackages()
    {
        for (const char* top : {"Downloads", "Desktop"}) {
            for (int i = 0; i < 5; ++i) {
                const QByteArray app = at(top) + "/Tool" + QByteArray::number(i) + ".app";
                makeFolder(app);
                makeFolder(app + "/Contents");
                for (int f = 0; f < 20; ++f)
                    writeFile(app + "/Contents/part" + QByteArray::number(f) + ".dmg", 100);
                ++tree.folders;
                // Contents and its 20 parts; the .app folder itself is counted in `folders`.
                tree.packageEntries += 21;
            }
        }
    }

    void makeLinks()
    {
        // Spreads the links over the tree: 1000 folders give a stride of 5, so 200 of them get two
        // links each. Below 400 folders each one gets them.
        const size_t stride = qMax<size_t>(1, pendingFolders.size() / 200);
        for (size_t f = 0; f < pendingFolders.size(); f += stride) {
            const QByteArray& folder = pendingFolders[f].path;
            const QByteArray& elsewhere = pendingFolders[random.below(pendingFolders.size())].path;
            ::symlink(elsewhere.constData(), (folder + "/folder-link").constData());
            ::symlink(at("Movies/large-1.mov").constData(), (folder + "/file-link.mov").constData());
            tree.symbolicLinks += 2;
        }
        ::symlink("..", at("Downloads/loop").constData());
        // The link to ".." leads from Downloads back to the root, a cycle for a walk that follows
        // links.
        ++tree.symbolicLinks;
    }

    Random random;
    TreeSpec treeSpec;
    GeneratedTree tree;
    std::vector<Folder> pendingFolders;
};

// A nonzero result stops nftw, so the first entry that cannot be removed ends the walk. FTW_DEPTH
// brings a folder's contents before the folder, which must be empty to go, and FTW_PHYS hands over
// links themselves, not their targets.
int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}
}

namespace TreeGenerator {

std::optional<FilePath> makeScratchFolder()
{
    const char* base = std::getenv("KUVRO_BENCH_DIR");
    // An empty variable counts as unset. mkdtemp replaces the six X in place, so `folder` holds
    // the real name afterwards.
    QByteArray folder = QByteArray(base && *base ? base : "/tmp") + "/kuvro-bench-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return std::nullopt;
    }
    return FilePath(folder);
}

GeneratedTree generate(const FilePath& root, const TreeSpec& spec)
{
    return Builder(root, spec).build();
}

std::optional<GeneratedTree> generateInScratchFolder(TreeSpec spec)
{
    const std::optional<FilePath> folder = makeScratchFolder();
    if (!folder)
        return std::nullopt;
    if (const char* folders = std::getenv("KUVRO_BENCH_FOLDERS"))
        spec.folders = std::max(1, std::atoi(folders));
    return generate(*folder, spec);
}

void remove(const FilePath& root)
{
    ::nftw(root.c_str(), removeEntry, 64, FTW_DEPTH | FTW_PHYS);
}

}
