#pragma once

#include <QString>
#include <QStringList>

// What the words after `kuvro` ask for. Read before anything touches the
// display or the running copy, so `kuvro --help` and `kuvro --version` work
// in scripts, in help2man and with no desktop at all. Qt's own window-system
// options (-platform, -display, -visual, -style, …) are accepted and left to
// Qt. Files and folders named after the options (a launcher appends the one
// it was handed when the desktop entry takes none) are not used: Kuvro
// always looks at the home folder, and says so on standard error.
namespace CommandLine {

enum class Action {
    // Start (or ask the running copy for a window).
    run,
    // Print `text` on standard output and end with status 0.
    showHelp,
    showVersion,
    // Print `text` on standard error and end with status `usageErrorStatus`.
    refuse,
};

// The status of a command line that cannot be read, as most programs end it.
inline constexpr int usageErrorStatus = 2;

struct Outcome {
    Action action = Action::run;
    // What to print: the help, the one version line, or the complaint
    // followed by the usage.
    QString text;
    // For a run: a line for standard error before starting (the files or
    // folders named that are not used), or empty.
    QString notice;
};

// `arguments` as a program gets them, the program's own name first.
// `version` is the one the version line names.
Outcome read(const QStringList& arguments, const QString& version);

} // namespace CommandLine
