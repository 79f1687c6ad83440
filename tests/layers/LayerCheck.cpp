// Reads the #include lines of every source file below a source root and
// reports each one that reaches into a library above the including file's own.
//
// The libraries, lowest first:
//   platform <- engine <- measurement <- design <- screens <- settings <- shell
// with desktop (platform/desktop) beside them: desktop may use platform only;
// design and everything above it may use desktop.
//
// Usage: kuvro_layer_check <source root>
// Prints one line per upward include ("file:line: ...", the file relative to
// the root) and exits 1 when there is any, 0 otherwise.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class Layer { Platform, Desktop, Engine, Measurement, Design, Screens, Settings, Shell };

struct LayerName {
    Layer layer;
    const char* name;
};

constexpr LayerName layerNames[] = {
    {Layer::Platform, "platform"},       {Layer::Desktop, "desktop"}, {Layer::Engine, "engine"},
    {Layer::Measurement, "measurement"}, {Layer::Design, "design"},   {Layer::Screens, "screens"},
    {Layer::Settings, "settings"},       {Layer::Shell, "shell"},
};

const char* nameOf(Layer layer)
{
    for (const LayerName& entry : layerNames) {
        if (entry.layer == layer)
            return entry.name;
    }
    return "?";
}

// Position in the chain; desktop shares platform's place but is kept apart by
// mayInclude.
int rankOf(Layer layer)
{
    switch (layer) {
    case Layer::Platform:
    case Layer::Desktop:
        return 0;
    case Layer::Engine:
        return 1;
    case Layer::Measurement:
        return 2;
    case Layer::Design:
        return 3;
    case Layer::Screens:
        return 4;
    case Layer::Settings:
        return 5;
    case Layer::Shell:
        return 6;
    }
    return 0;
}

bool mayInclude(Layer from, Layer to)
{
    if (from == to)
        return true;
    if (to == Layer::Desktop)
        return rankOf(from) >= rankOf(Layer::Design);
    if (from == Layer::Desktop)
        return to == Layer::Platform;
    return rankOf(to) <= rankOf(from);
}

// The library a path below the root belongs to, from its leading folders.
std::optional<Layer> layerOfRelative(const fs::path& relative)
{
    auto part = relative.begin();
    if (part == relative.end())
        return std::nullopt;
    const std::string top = part->string();
    if (top == "platform") {
        auto next = std::next(part);
        // platform/desktop/X is desktop; a file directly in platform/ is not.
        if (next != relative.end() && std::next(next) != relative.end() && next->string() == "desktop")
            return Layer::Desktop;
        return Layer::Platform;
    }
    for (const LayerName& entry : layerNames) {
        if (entry.layer != Layer::Platform && entry.layer != Layer::Desktop && top == entry.name)
            return entry.layer;
    }
    return std::nullopt;
}

// Whether `path` (lexically normal) lies below `root`; gives the rest.
std::optional<fs::path> below(const fs::path& root, const fs::path& path)
{
    auto rootPart = root.begin();
    auto pathPart = path.begin();
    for (; rootPart != root.end(); ++rootPart, ++pathPart) {
        if (rootPart->empty())
            continue; // trailing separator
        if (pathPart == path.end() || *rootPart != *pathPart)
            return std::nullopt;
    }
    fs::path rest;
    for (; pathPart != path.end(); ++pathPart)
        rest /= *pathPart;
    return rest;
}

struct Violation {
    std::string file;
    int line;
    std::string header;
    Layer from;
    Layer to;
};

// Where an included name lands: beside the including file when it exists
// there (quoted form only), otherwise below the root, which is the include
// directory every library shares. Names that lead elsewhere (Qt, the system,
// generated files) give nothing.
std::optional<Layer> layerOfInclude(const fs::path& root, const fs::path& includingDir, const std::string& header,
                                    bool quoted)
{
    if (quoted) {
        const fs::path beside = (includingDir / header).lexically_normal();
        if (fs::exists(beside)) {
            if (auto rest = below(root, beside))
                return layerOfRelative(*rest);
            return std::nullopt;
        }
    }
    const fs::path fromRoot = fs::path(header).lexically_normal();
    if (fromRoot.empty() || fromRoot.is_absolute() || fromRoot.begin()->string() == "..")
        return std::nullopt;
    // The angle form names a library only when the file is really there, so
    // a system header that happens to share a folder name is left alone.
    if (!quoted && !fs::exists(root / fromRoot))
        return std::nullopt;
    return layerOfRelative(fromRoot);
}

bool isSource(const fs::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".cpp" || extension == ".hpp" || extension == ".in";
}

struct Counts {
    int files = 0;
    int libraryIncludes = 0;
};

std::vector<Violation> check(const fs::path& root, Counts& counts)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && isSource(entry.path()))
            files.push_back(entry.path().lexically_normal());
    }
    std::sort(files.begin(), files.end());

    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Violation> violations;
    for (const fs::path& file : files) {
        const fs::path relative = *below(root, file);
        const std::optional<Layer> from = layerOfRelative(relative);
        if (!from)
            continue;
        ++counts.files;
        std::ifstream in(file);
        std::string text;
        int lineNumber = 0;
        while (std::getline(in, text)) {
            ++lineNumber;
            std::smatch match;
            if (!std::regex_search(text, match, includeLine))
                continue;
            const bool quoted = match[1] == "\"";
            const std::string header = match[2];
            const std::optional<Layer> to = layerOfInclude(root, file.parent_path(), header, quoted);
            if (to)
                ++counts.libraryIncludes;
            if (to && !mayInclude(*from, *to))
                violations.push_back({relative.generic_string(), lineNumber, header, *from, *to});
        }
    }
    return violations;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <source root>\n";
        return 2;
    }
    const fs::path root = fs::absolute(argv[1]).lexically_normal();
    if (!fs::is_directory(root)) {
        std::cerr << root.string() << " is not a folder\n";
        return 2;
    }
    Counts counts;
    const std::vector<Violation> violations = check(root, counts);
    for (const Violation& violation : violations) {
        std::cout << violation.file << ':' << violation.line << ": " << nameOf(violation.from) << " may not include \""
                  << violation.header << "\" (" << nameOf(violation.to) << ")\n";
    }
    if (!violations.empty()) {
        std::cout << violations.size() << " include(s) against the library order\n";
        return 1;
    }
    if (counts.libraryIncludes == 0) {
        std::cerr << "no include of a library found below " << root.string() << '\n';
        return 2;
    }
    std::cout << counts.files << " files, " << counts.libraryIncludes << " includes of a library, all in order\n";
    return 0;
}
