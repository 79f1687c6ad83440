// Reads every source file below the folders it is given and checks how
// members are named. Members are plain lowerCamelCase (no m_ prefix), except
// that a data member an accessor returns unchanged is named after the
// accessor with a trailing underscore (`header_` for `header()`), and a
// trailing underscore means exactly that. No member of a class derived from
// a Qt class takes the name of a function of that Qt class.
//
// What it reports, one line each ("file:line: ...", the file relative to the
// folder it was found below):
//  - "m_name": a name in the old m_ style, at its first use in the file;
//  - "member backs name()": an accessor `T name() const { return member; }`
//    (or `return *member;`, with noexcept, override or final) of a class in a
//    header, inline or defined out of line in that header or in the .cpp of
//    the same stem, returns a data member of that class not named `name_`.
//    A data member is a non-static member declared at class scope in the
//    header; other names (locals, constants, statics) are not judged;
//  - "name_ backs no accessor": a data member of a header's class ends in
//    an underscore and no accessor name() of its class returns it so;
//  - "member hides Base::name()": a data member (static ones too) of a
//    class in any file read that derives from the Qt class Base, directly or
//    through classes read (`class X : public Y`), takes the name of one of
//    Base's functions listed below.
// Comments, string literals, character literals and preprocessor lines are
// read as no code (the m_ style is also looked for in preprocessor lines).
//
// Usage: kuvro_member_names [--except <folder>]... <folder>...
// Exits 1 when it reports anything, 0 otherwise (2 on wrong use).

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ------------------------------------------------------------------ Tokens

enum class Kind { word, number, literal, punctuation };

struct Token {
    std::string text;
    int line;
    Kind kind;
    bool directive; // on a preprocessor line
};

using Tokens = std::vector<Token>;

bool isWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Splits a source text into tokens. Comments are dropped; a string or
// character literal is one token `""`; a number is one token `0`.
class Lexer {
public:
    explicit Lexer(const std::string& source) : text(source) {}

    Tokens read()
    {
        while (at < text.size())
            readOne();
        return std::move(tokens);
    }

private:
    void readOne()
    {
        const char c = text[at];
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (c == '/' && next == '/')
            skipTo(text.find('\n', at));
        else if (c == '/' && next == '*')
            skipTo(endOf("*/", at + 2));
        else if (c == '"' || c == '\'')
            readQuoted(c);
        else if (std::isdigit(static_cast<unsigned char>(c)))
            readNumber();
        else if (isWordChar(c))
            readWord();
        else if (std::isspace(static_cast<unsigned char>(c)))
            skipTo(at + 1);
        else
            readPunctuation();
    }

    void emit(std::string tokenText, Kind kind)
    {
        tokens.push_back({std::move(tokenText), line, kind, at < directiveEnd});
    }

    // Moves to `end` (the end of the text for npos), counting lines.
    void skipTo(size_t end)
    {
        end = std::min(end, text.size());
        line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(at),
                                            text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        at = end;
    }

    // Just past `closer` found from `from`, or npos.
    size_t endOf(const std::string& closer, size_t from) const
    {
        const size_t found = text.find(closer, from);
        return found == std::string::npos ? found : found + closer.size();
    }

    void readQuoted(char quote)
    {
        emit("\"\"", Kind::literal);
        size_t end = at + 1;
        while (end < text.size() && text[end] != quote && text[end] != '\n')
            end += text[end] == '\\' ? 2 : 1;
        skipTo(end + 1);
    }

    // A number, digit separators (') and suffixes included.
    void readNumber()
    {
        emit("0", Kind::number);
        size_t end = at + 1;
        while (end < text.size() && (isWordChar(text[end]) || text[end] == '.' || text[end] == '\''))
            ++end;
        skipTo(end);
    }

    void readWord()
    {
        size_t end = at + 1;
        while (end < text.size() && isWordChar(text[end]))
            ++end;
        std::string word = text.substr(at, end - at);
        if (end < text.size() && text[end] == '"' && word.back() == 'R') {
            // R"delimiter( ... )delimiter"
            emit("\"\"", Kind::literal);
            const size_t open = text.find('(', end);
            const std::string close = ")" + text.substr(end + 1, open - end - 1) + "\"";
            skipTo(open == std::string::npos ? open : endOf(close, open));
            return;
        }
        emit(std::move(word), Kind::word);
        skipTo(end);
    }

    void readPunctuation()
    {
        if (text[at] == '#' && startsLine(at))
            directiveEnd = endOfDirective();
        const std::string pair = text.substr(at, 2);
        const bool joined = pair == "::" || pair == "->";
        emit(joined ? pair : std::string(1, text[at]), Kind::punctuation);
        skipTo(at + (joined ? 2 : 1));
    }

    bool startsLine(size_t position) const
    {
        while (position > 0 && (text[position - 1] == ' ' || text[position - 1] == '\t'))
            --position;
        return position == 0 || text[position - 1] == '\n';
    }

    // The end of the preprocessor line starting at `at`, continued lines included.
    size_t endOfDirective() const
    {
        size_t end = text.find('\n', at);
        while (end != std::string::npos && end > 0
               && (text[end - 1] == '\\' || (text[end - 1] == '\r' && end > 1 && text[end - 2] == '\\')))
            end = text.find('\n', end + 1);
        return end == std::string::npos ? text.size() : end;
    }

    const std::string& text;
    Tokens tokens;
    size_t at = 0;
    int line = 1;
    size_t directiveEnd = 0;
};

// --------------------------------------------------------- Token helpers

bool is(const Tokens& code, size_t at, std::string_view text)
{
    return at < code.size() && code[at].text == text;
}

bool isWord(const Tokens& code, size_t at)
{
    return at < code.size() && code[at].kind == Kind::word;
}

bool isOpening(const std::string& text)
{
    return text == "(" || text == "[" || text == "{";
}

bool isClosing(const std::string& text)
{
    return text == ")" || text == "]" || text == "}";
}

// The bracket closing the one at `open`, or `end` when there is none before it.
size_t closing(const Tokens& code, size_t open, size_t end)
{
    int depth = 0;
    for (size_t at = open; at < end; ++at) {
        if (isOpening(code[at].text))
            ++depth;
        else if (isClosing(code[at].text) && --depth == 0)
            return at;
    }
    return end;
}

// Just past the bracket closing the one at `open` (at most `end`).
size_t after(const Tokens& code, size_t open, size_t end)
{
    return std::min(closing(code, open, end) + 1, end);
}

// Calls visit(at, angle) for each token of [from, to) outside brackets (a
// bracketed group is visited at its opening bracket only), `angle` being how
// deep in template brackets it stands, until visit returns false.
template <typename Visit>
void forTopLevel(const Tokens& code, size_t from, size_t to, Visit visit)
{
    int angle = 0;
    for (size_t at = from; at < to;) {
        const std::string& text = code[at].text;
        if (text == "<")
            ++angle;
        else if (text == ">")
            angle = std::max(0, angle - 1);
        if (!visit(at, angle))
            return;
        at = isOpening(text) ? after(code, at, to) : at + 1;
    }
}

bool hasTopLevelWord(const Tokens& code, size_t from, size_t to, const std::set<std::string_view>& words)
{
    bool found = false;
    forTopLevel(code, from, to, [&](size_t at, int angle) {
        found = angle == 0 && words.count(code[at].text) > 0;
        return !found;
    });
    return found;
}

// The opening parenthesis of a function's parameters in the declaration
// [from, to) (the `operator` keyword for an operator), or none when it
// declares no function.
std::optional<size_t> parameters(const Tokens& code, size_t from, size_t to)
{
    std::optional<size_t> found;
    forTopLevel(code, from, to, [&](size_t at, int angle) {
        const std::string& text = code[at].text;
        if (text == "operator" || (angle == 0 && text == "("))
            found = at;
        return !found && !(angle == 0 && text == "=");
    });
    return found;
}

// A Qt-style macro with no semicolon after it (Q_OBJECT, Q_PROPERTY(...), ...).
bool isMacro(const Tokens& code, size_t at)
{
    if (!isWord(code, at) || code[at].text.rfind("Q_", 0) != 0)
        return false;
    const std::string& text = code[at].text;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_';
    });
}

size_t skipMacros(const Tokens& code, size_t at, size_t to)
{
    while (at < to && isMacro(code, at)) {
        ++at;
        if (is(code, at, "("))
            at = after(code, at, to);
    }
    return at;
}

// Just past an access label (`public:`, `signals:`, `private Q_SLOTS:`)
// starting at `at`, or `at` when there is none.
size_t afterLabel(const Tokens& code, size_t at, size_t to)
{
    static const std::set<std::string_view> words = {"public", "protected", "private", "signals",
                                                     "slots",  "Q_SIGNALS", "Q_SLOTS"};
    size_t end = at;
    while (end < to && words.count(code[end].text) > 0)
        ++end;
    return end > at && is(code, end, ":") ? end + 1 : at;
}

// ------------------------------------------------------------ File facts

struct Member {
    std::string name;
    int line;
    bool isStatic;
};

// An accessor `name()` whose body returns `returned` unchanged.
struct Accessor {
    std::string name;
    std::string returned;
    int line;
};

struct ClassFacts {
    std::string name;
    std::vector<std::string> bases; // unqualified, without template arguments
    std::vector<Member> members;
    std::vector<Accessor> accessors; // defined in the class body
};

// An accessor defined outside its class (`T Class::name() const { ... }`).
struct Definition {
    std::string className;
    Accessor accessor;
};

struct FileFacts {
    std::vector<ClassFacts> classes; // nested ones too, each on its own
    std::vector<Definition> definitions;
};

struct ClassHead {
    std::string name;
    std::vector<std::string> bases;
};

bool isAllCaps(const std::string& word)
{
    return std::none_of(word.begin(), word.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// The base classes listed in [from, to) (after the colon of a class head).
std::vector<std::string> baseNames(const Tokens& code, size_t from, size_t to)
{
    static const std::set<std::string_view> access = {"public", "protected", "private", "virtual"};
    std::vector<std::string> names;
    std::string last;
    forTopLevel(code, from, to, [&](size_t at, int angle) {
        if (angle == 0 && code[at].text == ",")
            names.push_back(std::exchange(last, {}));
        else if (angle == 0 && isWord(code, at) && access.count(code[at].text) == 0)
            last = code[at].text;
        return true;
    });
    names.push_back(last);
    names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
    return names;
}

// The class keyword of a class definition's head [from, to).
std::optional<size_t> classKeyword(const Tokens& code, size_t from, size_t to)
{
    static const std::set<std::string_view> keywords = {"class", "struct", "union"};
    std::optional<size_t> found;
    forTopLevel(code, from, to, [&](size_t at, int angle) {
        if (angle == 0 && keywords.count(code[at].text) > 0 && !(at > from && is(code, at - 1, "enum")))
            found = at;
        return true;
    });
    return found;
}

// The name and bases of the class whose body follows the head [from, to),
// or none when [from, to) heads no class (a function, an enumeration, a
// variable of an elaborated type).
std::optional<ClassHead> classHead(const Tokens& code, size_t from, size_t to)
{
    const std::optional<size_t> keyword = classKeyword(code, from, to);
    if (!keyword)
        return std::nullopt;
    size_t at = *keyword + 1;
    std::vector<std::string> words;
    for (; at < to && (isWord(code, at) || is(code, at, "[")); at = is(code, at, "[") ? after(code, at, to) : at + 1)
        words.push_back(code[at].text);
    if (!words.empty() && words.back() == "final")
        words.pop_back();
    if (words.size() > 1 && !std::all_of(words.begin(), words.end() - 1, isAllCaps))
        return std::nullopt;
    for (int angle = 0; at < to && (is(code, at, "<") || angle > 0); ++at)
        angle += is(code, at, "<") ? 1 : is(code, at, ">") ? -1 : 0;
    if (is(code, at, "final"))
        ++at;
    if (at < to && !is(code, at, ":"))
        return std::nullopt;
    std::string name = words.empty() ? std::string() : words.back();
    return ClassHead{std::move(name), at < to ? baseNames(code, at + 1, to) : std::vector<std::string>()};
}

bool opensNamespace(const Tokens& code, size_t from, size_t to)
{
    const bool externBlock = to == from + 2 && is(code, from, "extern") && code[from + 1].kind == Kind::literal;
    return externBlock || hasTopLevelWord(code, from, to, {"namespace"});
}

// Whether the brace at `brace` initialises a member in a constructor's
// initialiser list (`Panel() : count{0} {`) rather than opening its body.
bool initialisesMember(const Tokens& code, size_t paren, size_t brace)
{
    bool listed = false;
    forTopLevel(code, after(code, paren, brace), brace, [&](size_t at, int) {
        listed = code[at].text == ":";
        return !listed;
    });
    return listed && !is(code, brace - 1, ")") && !is(code, brace - 1, "}");
}

bool isName(const Tokens& code, size_t at)
{
    static const std::set<std::string_view> keywords = {"const", "volatile", "mutable",  "int",   "unsigned", "signed",
                                                        "long",  "short",    "char",     "bool",  "float",    "double",
                                                        "auto",  "void",     "noexcept", "final", "override"};
    return isWord(code, at) && keywords.count(code[at].text) == 0;
}

bool endsDeclarator(const std::string& text)
{
    return text == "=" || text == "{" || text == "[" || text == ":" || text == ",";
}

// The names declared by the member declaration [from, to) (`Type a = 1, *b{};`).
std::vector<size_t> declarators(const Tokens& code, size_t from, size_t to)
{
    size_t first = to;
    forTopLevel(code, from, to, [&](size_t at, int angle) {
        if (angle == 0 && endsDeclarator(code[at].text))
            first = at;
        return first == to;
    });
    std::vector<size_t> names;
    if (first > from && isName(code, first - 1))
        names.push_back(first - 1);
    for (size_t at = first; at < to; at = isOpening(code[at].text) ? after(code, at, to) : at + 1) {
        if (!is(code, at, ","))
            continue;
        size_t name = at + 1;
        while (is(code, name, "*") || is(code, name, "&"))
            ++name;
        if (isName(code, name) && (name + 1 == to || endsDeclarator(code[name + 1].text)))
            names.push_back(name);
    }
    return names;
}

// The member a function body [brace, close] returns unchanged (`return x;`
// or `return *x;` and nothing else).
std::optional<std::string> returnedName(const Tokens& code, size_t brace, size_t close)
{
    size_t at = brace + 1;
    if (!is(code, at, "return"))
        return std::nullopt;
    ++at;
    if (is(code, at, "*"))
        ++at;
    if (!isName(code, at) || !is(code, at + 1, ";") || at + 2 != close)
        return std::nullopt;
    return code[at].text;
}

// Whether [from, brace) heads an accessor `T name() const ...` whose
// parameters open at `paren`.
bool isAccessorHead(const Tokens& code, size_t from, size_t paren, size_t brace)
{
    static const std::set<std::string_view> qualifiers = {"const", "noexcept", "override", "final", "&"};
    if (!is(code, paren, "(") || paren < from + 2 || !isWord(code, paren - 1) || is(code, paren - 2, "~"))
        return false;
    size_t at = paren + 1;
    if (is(code, at, "void"))
        ++at;
    if (!is(code, at, ")"))
        return false;
    for (++at; at < brace; ++at) {
        if (is(code, at, "(") && is(code, at - 1, "noexcept"))
            at = after(code, at, brace) - 1;
        else if (qualifiers.count(code[at].text) == 0)
            return false;
    }
    return true;
}

// The class qualifying the function name at `name` (`Class::name`,
// `Class<T>::name`), if any.
std::optional<std::string> qualifyingClass(const Tokens& code, size_t from, size_t name)
{
    if (name < from + 2 || !is(code, name - 1, "::"))
        return std::nullopt;
    size_t at = name - 2;
    for (int angle = 0; at > from && (is(code, at, ">") || angle > 0); --at)
        angle += is(code, at, ">") ? 1 : is(code, at, "<") ? -1 : 0;
    if (!isWord(code, at))
        return std::nullopt;
    return code[at].text;
}

// Reads the classes, their members and accessors, and the accessors defined
// out of line, from a file's tokens.
class Reader {
public:
    explicit Reader(const Tokens& tokens)
    {
        std::copy_if(tokens.begin(), tokens.end(), std::back_inserter(code),
                     [](const Token& token) { return !token.directive; });
    }

    FileFacts read()
    {
        readScope(0, code.size(), outside);
        return std::move(facts);
    }

private:
    static constexpr size_t outside = SIZE_MAX; // at namespace scope

    void readScope(size_t from, size_t to, size_t owner)
    {
        for (size_t at = from; at < to;) {
            at = skipMacros(code, at, to);
            const size_t label = afterLabel(code, at, to);
            at = label != at ? label : readStatement(at, to, owner);
        }
    }

    // Reads the declaration or definition starting at `from`; returns where
    // the next one starts.
    size_t readStatement(size_t from, size_t to, size_t owner)
    {
        for (size_t at = from; at < to;) {
            const std::string& text = code[at].text;
            if (text == ";") {
                declare(from, at, owner);
                return at + 1;
            }
            if (text == "}")
                return at + 1;
            if (text == "{") {
                const size_t close = closing(code, at, to);
                if (const std::optional<size_t> next = readBlock(from, at, close, to, owner))
                    return *next;
                at = std::min(close + 1, to);
                continue;
            }
            at = isOpening(text) ? after(code, at, to) : at + 1;
        }
        return to;
    }

    // Reads the block [brace, close] of the statement starting at `from`:
    // returns where the next statement starts, or none when the block is
    // part of the statement (an initialiser).
    std::optional<size_t> readBlock(size_t from, size_t brace, size_t close, size_t to, size_t owner)
    {
        const size_t next = std::min(close + 1, to);
        if (opensNamespace(code, from, brace)) {
            readScope(brace + 1, close, outside);
            return next;
        }
        if (const std::optional<ClassHead> head = classHead(code, from, brace)) {
            facts.classes.push_back({head->name, head->bases, {}, {}});
            readScope(brace + 1, close, facts.classes.size() - 1);
            return pastSemicolon(next, to);
        }
        if (hasTopLevelWord(code, from, brace, {"enum"}))
            return pastSemicolon(next, to);
        const std::optional<size_t> paren = parameters(code, from, brace);
        if (!paren || initialisesMember(code, *paren, brace))
            return std::nullopt;
        readFunction(from, *paren, brace, close, owner);
        return next;
    }

    size_t pastSemicolon(size_t at, size_t to) const
    {
        while (at < to && !is(code, at, ";"))
            at = isOpening(code[at].text) ? after(code, at, to) : at + 1;
        return std::min(at + 1, to);
    }

    void readFunction(size_t from, size_t paren, size_t brace, size_t close, size_t owner)
    {
        const std::optional<std::string> returned = returnedName(code, brace, close);
        if (!returned || !isAccessorHead(code, from, paren, brace))
            return;
        const Accessor accessor{code[paren - 1].text, *returned, code[paren - 1].line};
        if (owner != outside)
            facts.classes[owner].accessors.push_back(accessor);
        else if (const std::optional<std::string> className = qualifyingClass(code, from, paren - 1))
            facts.definitions.push_back({*className, accessor});
    }

    // Records the data members the class-scope declaration [from, to) declares.
    void declare(size_t from, size_t to, size_t owner)
    {
        static const std::set<std::string_view> noData = {"using", "typedef", "friend", "template", "static_assert",
                                                          "enum",  "class",   "struct", "union",    "operator"};
        while (is(code, from, "["))
            from = after(code, from, to);
        if (owner == outside || from >= to || hasTopLevelWord(code, from, to, noData) || parameters(code, from, to))
            return;
        const bool isStatic = hasTopLevelWord(code, from, to, {"static"});
        for (const size_t name : declarators(code, from, to))
            facts.classes[owner].members.push_back({code[name].text, code[name].line, isStatic});
    }

    Tokens code;
    FileFacts facts;
};

// ----------------------------------------------------------- Qt classes

// The Qt classes a project class may derive from, each with the Qt class it
// derives from ("" for a root).
const std::map<std::string_view, std::string_view>& qtBase()
{
    static const std::map<std::string_view, std::string_view> bases = {
        {"QObject", ""},
        {"QWidget", "QObject"},
        {"QFrame", "QWidget"},
        {"QLabel", "QFrame"},
        {"QAbstractScrollArea", "QFrame"},
        {"QScrollArea", "QAbstractScrollArea"},
        {"QAbstractItemView", "QAbstractScrollArea"},
        {"QListView", "QAbstractItemView"},
        {"QTreeView", "QAbstractItemView"},
        {"QTableView", "QAbstractItemView"},
        {"QHeaderView", "QAbstractItemView"},
        {"QListWidget", "QListView"},
        {"QTreeWidget", "QTreeView"},
        {"QTableWidget", "QTableView"},
        {"QTextEdit", "QAbstractScrollArea"},
        {"QPlainTextEdit", "QAbstractScrollArea"},
        {"QTextBrowser", "QTextEdit"},
        {"QStackedWidget", "QFrame"},
        {"QSplitter", "QFrame"},
        {"QAbstractButton", "QWidget"},
        {"QPushButton", "QAbstractButton"},
        {"QToolButton", "QAbstractButton"},
        {"QCheckBox", "QAbstractButton"},
        {"QRadioButton", "QAbstractButton"},
        {"QLineEdit", "QWidget"},
        {"QMainWindow", "QWidget"},
        {"QDialog", "QWidget"},
        {"QMessageBox", "QDialog"},
        {"QMenu", "QWidget"},
        {"QToolBar", "QWidget"},
        {"QStatusBar", "QWidget"},
        {"QTabBar", "QWidget"},
        {"QTabWidget", "QWidget"},
        {"QGroupBox", "QWidget"},
        {"QComboBox", "QWidget"},
        {"QProgressBar", "QWidget"},
        {"QAbstractSlider", "QWidget"},
        {"QSlider", "QAbstractSlider"},
        {"QScrollBar", "QAbstractSlider"},
        {"QAbstractSpinBox", "QWidget"},
        {"QSpinBox", "QAbstractSpinBox"},
        {"QDialogButtonBox", "QWidget"},
        {"QRubberBand", "QWidget"},
        {"QSizeGrip", "QWidget"},
        {"QAbstractItemModel", "QObject"},
        {"QAbstractListModel", "QAbstractItemModel"},
        {"QAbstractTableModel", "QAbstractItemModel"},
        {"QAbstractProxyModel", "QAbstractItemModel"},
        {"QSortFilterProxyModel", "QAbstractProxyModel"},
        {"QIdentityProxyModel", "QAbstractProxyModel"},
        {"QStandardItemModel", "QAbstractItemModel"},
        {"QStringListModel", "QAbstractListModel"},
        {"QAbstractItemDelegate", "QObject"},
        {"QStyledItemDelegate", "QAbstractItemDelegate"},
        {"QItemDelegate", "QAbstractItemDelegate"},
        {"QLayout", "QObject"},
        {"QBoxLayout", "QLayout"},
        {"QVBoxLayout", "QBoxLayout"},
        {"QHBoxLayout", "QBoxLayout"},
        {"QGridLayout", "QLayout"},
        {"QStackedLayout", "QLayout"},
        {"QStyle", "QObject"},
        {"QCommonStyle", "QStyle"},
        {"QProxyStyle", "QCommonStyle"},
        {"QCoreApplication", "QObject"},
        {"QGuiApplication", "QCoreApplication"},
        {"QApplication", "QGuiApplication"},
        {"QGraphicsEffect", "QObject"},
        {"QGraphicsOpacityEffect", "QGraphicsEffect"},
        {"QAbstractAnimation", "QObject"},
        {"QVariantAnimation", "QAbstractAnimation"},
        {"QPropertyAnimation", "QVariantAnimation"},
        {"QTimer", "QObject"},
        {"QThread", "QObject"},
        {"QAction", "QObject"},
        {"QWindow", "QObject"},
        {"QIODevice", "QObject"},
        {"QValidator", "QObject"},
        {"QItemSelectionModel", "QObject"},
    };
    return bases;
}

// Functions of a Qt class (not of its bases) a data member could be named
// like: getters and the like, no setters, no event handlers.
const std::map<std::string_view, std::set<std::string_view>>& qtFunctions()
{
    static const std::map<std::string_view, std::set<std::string_view>> functions = {
        {"QObject",
         {"parent",
          "children",
          "thread",
          "objectName",
          "property",
          "dynamicPropertyNames",
          "event",
          "eventFilter",
          "sender",
          "senderSignalIndex",
          "receivers",
          "signalsBlocked",
          "blockSignals",
          "findChild",
          "findChildren",
          "inherits",
          "isWidgetType",
          "isWindowType",
          "metaObject",
          "destroyed",
          "deleteLater",
          "startTimer",
          "killTimer",
          "installEventFilter",
          "removeEventFilter",
          "moveToThread",
          "connect",
          "disconnect"}},
        {"QWidget",
         {"layout",
          "font",
          "palette",
          "style",
          "styleSheet",
          "window",
          "windowHandle",
          "screen",
          "rect",
          "size",
          "width",
          "height",
          "pos",
          "x",
          "y",
          "geometry",
          "frameGeometry",
          "normalGeometry",
          "frameSize",
          "contentsRect",
          "contentsMargins",
          "childrenRect",
          "childrenRegion",
          "mask",
          "visibleRegion",
          "sizeHint",
          "minimumSizeHint",
          "minimumSize",
          "maximumSize",
          "minimumWidth",
          "minimumHeight",
          "maximumWidth",
          "maximumHeight",
          "sizePolicy",
          "sizeIncrement",
          "baseSize",
          "update",
          "repaint",
          "show",
          "hide",
          "close",
          "raise",
          "lower",
          "move",
          "resize",
          "scroll",
          "render",
          "grab",
          "cursor",
          "locale",
          "actions",
          "focusWidget",
          "focusProxy",
          "focusPolicy",
          "parentWidget",
          "nativeParentWidget",
          "toolTip",
          "statusTip",
          "whatsThis",
          "windowTitle",
          "windowIcon",
          "windowFlags",
          "windowState",
          "windowOpacity",
          "windowModality",
          "windowRole",
          "windowType",
          "accessibleName",
          "accessibleDescription",
          "fontMetrics",
          "fontInfo",
          "graphicsEffect",
          "backgroundRole",
          "foregroundRole",
          "layoutDirection",
          "autoFillBackground",
          "acceptDrops",
          "updatesEnabled",
          "isVisible",
          "isEnabled",
          "isHidden",
          "isWindow",
          "hasFocus",
          "underMouse",
          "winId",
          "childAt",
          "inputMethodHints",
          "contextMenuPolicy"}},
        {"QFrame", {"frameShape", "frameShadow", "frameStyle", "frameWidth", "frameRect", "lineWidth", "midLineWidth"}},
        {"QAbstractScrollArea",
         {"viewport", "horizontalScrollBar", "verticalScrollBar", "horizontalScrollBarPolicy",
          "verticalScrollBarPolicy", "cornerWidget", "scrollBarWidgets", "sizeAdjustPolicy", "viewportMargins",
          "maximumViewportSize", "viewportSizeHint"}},
        {"QScrollArea",
         {"widget", "takeWidget", "widgetResizable", "alignment", "ensureVisible", "ensureWidgetVisible"}},
        {"QAbstractItemView",
         {"model",
          "selectionModel",
          "rootIndex",
          "currentIndex",
          "itemDelegate",
          "iconSize",
          "indexAt",
          "visualRect",
          "selectionMode",
          "selectionBehavior",
          "editTriggers",
          "textElideMode",
          "state",
          "indexWidget",
          "alternatingRowColors",
          "autoScrollMargin",
          "tabKeyNavigation",
          "dragEnabled",
          "dragDropMode",
          "defaultDropAction",
          "horizontalScrollMode",
          "verticalScrollMode",
          "selectedIndexes",
          "horizontalOffset",
          "verticalOffset",
          "sizeHintForRow",
          "sizeHintForColumn",
          "reset",
          "edit",
          "clicked",
          "pressed",
          "activated",
          "entered",
          "doubleClicked"}},
        {"QAbstractItemModel",
         {"data",
          "index",
          "parent",
          "sibling",
          "rowCount",
          "columnCount",
          "hasChildren",
          "flags",
          "headerData",
          "roleNames",
          "itemData",
          "mimeTypes",
          "mimeData",
          "match",
          "span",
          "buddy",
          "sort",
          "submit",
          "revert",
          "canFetchMore",
          "fetchMore",
          "supportedDropActions",
          "supportedDragActions",
          "createIndex",
          "persistentIndexList",
          "checkIndex",
          "multiData",
          "hasIndex",
          "dataChanged",
          "headerDataChanged",
          "layoutChanged",
          "modelReset"}},
        {"QAbstractButton",
         {"text", "icon", "iconSize", "shortcut", "isCheckable", "isChecked", "isDown", "autoRepeat", "autoExclusive",
          "group", "click", "toggle", "animateClick", "clicked", "pressed", "released", "toggled"}},
        {"QLabel",
         {"text", "pixmap", "picture", "movie", "textFormat", "alignment", "wordWrap", "indent", "margin", "buddy",
          "hasScaledContents", "hasSelectedText", "selectedText", "selectionStart", "openExternalLinks",
          "textInteractionFlags", "clear"}},
    };
    return functions;
}

// ---------------------------------------------------------- The project

struct SourceFile {
    fs::path path;
    std::string shown; // relative to the folder it was found below
    Tokens tokens;
    FileFacts facts;
};

bool isHeader(const fs::path& path)
{
    return path.extension() == ".h" || path.extension() == ".hpp";
}

fs::path stem(const fs::path& path)
{
    return fs::path(path).replace_extension();
}

// All files read, and where to find a stem's header and .cpp and a class
// defined in a header.
struct Project {
    std::vector<SourceFile> files;
    std::map<fs::path, const SourceFile*> headers;
    std::map<fs::path, const SourceFile*> implementations;
    std::multimap<std::string, const ClassFacts*> headerClasses;

    void index()
    {
        for (const SourceFile& file : files) {
            if (isHeader(file.path)) {
                headers.emplace(stem(file.path), &file);
                for (const ClassFacts& owner : file.facts.classes)
                    headerClasses.emplace(owner.name, &owner);
            } else if (file.path.extension() == ".cpp") {
                implementations.emplace(stem(file.path), &file);
            }
        }
    }

    const SourceFile* headerOf(const SourceFile& file) const
    {
        const auto found = headers.find(stem(file.path));
        return found == headers.end() ? nullptr : found->second;
    }

    const SourceFile* implementationOf(const SourceFile& file) const
    {
        const auto found = implementations.find(stem(file.path));
        return found == implementations.end() ? nullptr : found->second;
    }
};

// ---------------------------------------------------------------- Checks

struct Finding {
    int line;
    std::string text;
};

bool isOldStyleMember(const std::string& word)
{
    return word.size() > 2 && word[0] == 'm' && word[1] == '_' && std::isalpha(static_cast<unsigned char>(word[2]));
}

void findOldStyleNames(const SourceFile& file, std::vector<Finding>& findings)
{
    std::set<std::string> named;
    for (const Token& token : file.tokens) {
        if (token.kind == Kind::word && isOldStyleMember(token.text) && named.insert(token.text).second)
            findings.push_back({token.line, token.text});
    }
}

bool hasDataMember(const ClassFacts& owner, const std::string& name)
{
    return std::any_of(owner.members.begin(), owner.members.end(),
                       [&](const Member& member) { return !member.isStatic && member.name == name; });
}

// Reports `accessor` when it returns a data member of one of `owners` that
// is not named after it.
void judgeAccessor(const Accessor& accessor, const std::vector<const ClassFacts*>& owners,
                   std::vector<Finding>& findings)
{
    const bool namedApart = accessor.returned != accessor.name + "_";
    if (namedApart && std::any_of(owners.begin(), owners.end(), [&](const ClassFacts* owner) {
            return hasDataMember(*owner, accessor.returned);
        }))
        findings.push_back({accessor.line, accessor.returned + " backs " + accessor.name + "()"});
}

std::vector<const ClassFacts*> classesNamed(const SourceFile& file, const std::string& name)
{
    std::vector<const ClassFacts*> found;
    for (const ClassFacts& owner : file.facts.classes) {
        if (owner.name == name)
            found.push_back(&owner);
    }
    return found;
}

void findAccessorsNamedApart(const SourceFile& file, const Project& project, std::vector<Finding>& findings)
{
    if (isHeader(file.path)) {
        for (const ClassFacts& owner : file.facts.classes) {
            for (const Accessor& accessor : owner.accessors)
                judgeAccessor(accessor, {&owner}, findings);
        }
    }
    const SourceFile* header = project.headerOf(file);
    if (header == nullptr)
        return;
    for (const Definition& definition : file.facts.definitions)
        judgeAccessor(definition.accessor, classesNamed(*header, definition.className), findings);
}

bool backs(const Accessor& accessor, const std::string& member)
{
    return accessor.returned == member && accessor.name + "_" == member;
}

bool isBackedOutOfLine(const SourceFile* file, const ClassFacts& owner, const std::string& member)
{
    if (file == nullptr)
        return false;
    const std::vector<Definition>& definitions = file->facts.definitions;
    return std::any_of(definitions.begin(), definitions.end(), [&](const Definition& definition) {
        return definition.className == owner.name && backs(definition.accessor, member);
    });
}

void findUnderscoresBackingNothing(const SourceFile& file, const Project& project, std::vector<Finding>& findings)
{
    if (!isHeader(file.path))
        return;
    for (const ClassFacts& owner : file.facts.classes) {
        for (const Member& member : owner.members) {
            if (member.isStatic || member.name.size() < 2 || member.name.back() != '_')
                continue;
            const bool inClass = std::any_of(owner.accessors.begin(), owner.accessors.end(),
                                             [&](const Accessor& accessor) { return backs(accessor, member.name); });
            if (!inClass && !isBackedOutOfLine(&file, owner, member.name)
                && !isBackedOutOfLine(project.implementationOf(file), owner, member.name))
                findings.push_back({member.line, member.name + " backs no accessor"});
        }
    }
}

// The classes named `name` a class of `file` may derive from: the file's
// own, else the headers'.
std::vector<const ClassFacts*> projectClasses(const std::string& name, const SourceFile& file, const Project& project)
{
    std::vector<const ClassFacts*> found = classesNamed(file, name);
    if (found.empty()) {
        const auto [first, last] = project.headerClasses.equal_range(name);
        for (auto at = first; at != last; ++at)
            found.push_back(at->second);
    }
    return found;
}

void addQtChain(std::string_view qtClass, std::vector<std::string_view>& chain)
{
    for (; !qtClass.empty(); qtClass = qtBase().at(qtClass)) {
        if (std::find(chain.begin(), chain.end(), qtClass) == chain.end())
            chain.push_back(qtClass);
    }
}

// Adds the Qt classes `bases` derive from to `chain`, the most derived first.
void collectQtBases(const std::vector<std::string>& bases, const SourceFile& file, const Project& project,
                    std::set<std::string>& seen, std::vector<std::string_view>& chain)
{
    for (const std::string& base : bases) {
        if (!seen.insert(base).second)
            continue;
        if (const auto qt = qtBase().find(base); qt != qtBase().end())
            addQtChain(qt->first, chain);
        else {
            for (const ClassFacts* owner : projectClasses(base, file, project))
                collectQtBases(owner->bases, file, project, seen, chain);
        }
    }
}

// The Qt class whose listed function `name` is, among those of `chain`.
std::optional<std::string_view> hiddenIn(const std::string& name, const std::vector<std::string_view>& chain)
{
    for (const std::string_view qtClass : chain) {
        const auto functions = qtFunctions().find(qtClass);
        if (functions != qtFunctions().end() && functions->second.count(name) > 0)
            return qtClass;
    }
    return std::nullopt;
}

void findHiddenFunctions(const SourceFile& file, const Project& project, std::vector<Finding>& findings)
{
    for (const ClassFacts& owner : file.facts.classes) {
        std::set<std::string> seen{owner.name};
        std::vector<std::string_view> chain;
        collectQtBases(owner.bases, file, project, seen, chain);
        for (const Member& member : owner.members) {
            if (const std::optional<std::string_view> qtClass = hiddenIn(member.name, chain))
                findings.push_back(
                    {member.line, member.name + " hides " + std::string(*qtClass) + "::" + member.name + "()"});
        }
    }
}

// Everything to report on `file`, in the order of its lines.
std::vector<Finding> check(const SourceFile& file, const Project& project)
{
    std::vector<Finding> findings;
    findOldStyleNames(file, findings);
    findAccessorsNamedApart(file, project, findings);
    findUnderscoresBackingNothing(file, project, findings);
    findHiddenFunctions(file, project, findings);
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings;
}

// ------------------------------------------------------------- Reading

bool isSource(const fs::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".cpp" || extension == ".hpp" || extension == ".in";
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

std::vector<fs::path> sourcesBelow(const fs::path& root, const std::vector<fs::path>& except)
{
    std::vector<fs::path> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const fs::path path = entry.path().lexically_normal();
        if (entry.is_regular_file() && isSource(path) && !isInside(path, except))
            paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

SourceFile readSource(const fs::path& path, const fs::path& root)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    SourceFile file{path, path.lexically_relative(root).generic_string(), Lexer(text.str()).read(), {}};
    file.facts = Reader(file.tokens).read();
    return file;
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
    Project project;
    for (const fs::path& root : roots) {
        if (!fs::is_directory(root)) {
            std::cerr << root.string() << " is not a folder\n";
            return 2;
        }
        for (const fs::path& path : sourcesBelow(root, except))
            project.files.push_back(readSource(path, root));
    }
    project.index();
    size_t reported = 0;
    for (const SourceFile& file : project.files) {
        const std::vector<Finding> findings = check(file, project);
        for (const Finding& finding : findings)
            std::cout << file.shown << ':' << finding.line << ": " << finding.text << '\n';
        reported += findings.size();
    }
    if (reported > 0) {
        std::cout << reported << " member name(s) against the rule\n";
        return 1;
    }
    if (project.files.empty()) {
        std::cerr << "no source file found\n";
        return 2;
    }
    std::cout << project.files.size() << " files, every member name follows the rule\n";
    return 0;
}
