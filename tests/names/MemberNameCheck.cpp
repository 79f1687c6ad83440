// Reads every source file below the folders it is given and reports each
// identifier that starts with "m_" and a letter: members are named in plain
// lowerCamelCase, so such a name is a member (or a variable) in the old style.
// Comments, string literals and character literals are skipped.
//
// Usage: kuvro_member_names [--except <folder>]... <folder>...
// Prints one line per such name and file ("file:line: name" at its first use,
// the file relative to the folder it was found below) and exits 1 when there
// is any, 0 otherwise.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Finding {
    std::string file;
    int line;
    std::string name;
};

bool isSource(const fs::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".cpp" || extension == ".hpp" || extension == ".in";
}

bool isWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isOldStyleMember(const std::string& word)
{
    return word.size() > 2 && word[0] == 'm' && word[1] == '_' && std::isalpha(static_cast<unsigned char>(word[2]));
}

// The identifiers of `text` outside comments and literals, each with its line.
std::vector<std::pair<std::string, int>> identifiers(const std::string& text)
{
    std::vector<std::pair<std::string, int>> found;
    int line = 1;
    size_t at = 0;
    const size_t size = text.size();
    auto skipTo = [&](size_t end) {
        line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(at),
                                            text.begin() + static_cast<std::ptrdiff_t>(std::min(end, size)), '\n'));
        at = std::min(end, size);
    };
    // A quoted literal opened at `at`: its end, after the closing quote.
    auto endOfQuoted = [&](char quote) {
        size_t end = at + 1;
        while (end < size && text[end] != quote && text[end] != '\n')
            end += text[end] == '\\' ? 2 : 1;
        return end + 1;
    };
    while (at < size) {
        const char c = text[at];
        if (c == '/' && at + 1 < size && text[at + 1] == '/') {
            const size_t end = text.find('\n', at);
            skipTo(end == std::string::npos ? size : end);
        } else if (c == '/' && at + 1 < size && text[at + 1] == '*') {
            const size_t end = text.find("*/", at + 2);
            skipTo(end == std::string::npos ? size : end + 2);
        } else if (c == '"' || c == '\'') {
            skipTo(endOfQuoted(c));
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // A number, digit separators (') and suffixes included.
            size_t end = at + 1;
            while (end < size && (isWordChar(text[end]) || text[end] == '.' || text[end] == '\''))
                ++end;
            skipTo(end);
        } else if (isWordChar(c)) {
            size_t end = at + 1;
            while (end < size && isWordChar(text[end]))
                ++end;
            const std::string word = text.substr(at, end - at);
            const bool raw = end < size && text[end] == '"' && !word.empty() && word.back() == 'R';
            if (raw) {
                // R"delimiter( ... )delimiter"
                const size_t open = text.find('(', end);
                const std::string close = ")" + text.substr(end + 1, open - end - 1) + "\"";
                const size_t last = open == std::string::npos ? std::string::npos : text.find(close, open);
                skipTo(last == std::string::npos ? size : last + close.size());
            } else {
                found.emplace_back(word, line);
                skipTo(end);
            }
        } else {
            skipTo(at + 1);
        }
    }
    return found;
}

bool isInside(const fs::path& path, const std::vector<fs::path>& folders)
{
    for (const fs::path& folder : folders) {
        const std::string prefix = folder.generic_string() + "/";
        if (path.generic_string().rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

std::vector<Finding> check(const fs::path& root, const std::vector<fs::path>& except, int& files)
{
    std::vector<fs::path> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const fs::path path = entry.path().lexically_normal();
        if (entry.is_regular_file() && isSource(path) && !isInside(path, except))
            paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    std::vector<Finding> findings;
    for (const fs::path& path : paths) {
        ++files;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::set<std::string> named;
        for (const auto& [word, line] : identifiers(text.str())) {
            if (isOldStyleMember(word) && named.insert(word).second)
                findings.push_back({path.lexically_relative(root).generic_string(), line, word});
        }
    }
    return findings;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<fs::path> roots;
    std::vector<fs::path> except;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--except" && i + 1 < argc)
            except.push_back(fs::absolute(argv[++i]).lexically_normal());
        else
            roots.push_back(fs::absolute(argument).lexically_normal());
    }
    if (roots.empty()) {
        std::cerr << "usage: " << argv[0] << " [--except <folder>]... <folder>...\n";
        return 2;
    }
    std::vector<Finding> findings;
    int files = 0;
    for (const fs::path& root : roots) {
        if (!fs::is_directory(root)) {
            std::cerr << root.string() << " is not a folder\n";
            return 2;
        }
        const std::vector<Finding> found = check(root, except, files);
        findings.insert(findings.end(), found.begin(), found.end());
    }
    for (const Finding& finding : findings)
        std::cout << finding.file << ':' << finding.line << ": " << finding.name << '\n';
    if (!findings.empty()) {
        std::cout << findings.size() << " name(s) in the m_ style\n";
        return 1;
    }
    if (files == 0) {
        std::cerr << "no source file found\n";
        return 2;
    }
    std::cout << files << " files, no name in the m_ style\n";
    return 0;
}
