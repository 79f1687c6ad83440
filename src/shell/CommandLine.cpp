#include "shell/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace CommandLine {

namespace {

// The options QCoreApplication, QGuiApplication, QApplication and the X11
// platform plugin take out of the command line themselves, with a value and
// without one.
const QStringList qtOptionsWithValue = {
    QStringLiteral("platform"),
    QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"),
    QStringLiteral("geometry"),
    QStringLiteral("qwindowtitle"),
    QStringLiteral("title"),
    QStringLiteral("qwindowicon"),
    QStringLiteral("icon"),
    QStringLiteral("display"),
    QStringLiteral("style"),
    QStringLiteral("stylesheet"),
    QStringLiteral("session"),
    QStringLiteral("name"),
    QStringLiteral("visual"),
    QStringLiteral("qmljsdebugger"),
    QStringLiteral("dialogs"),
    QStringLiteral("fontengine"),
};
const QStringList qtFlags = {
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"), QStringLiteral("dograb"),
    QStringLiteral("sync"),    QStringLiteral("testability"), QStringLiteral("qdevel"),
};

void addQtOptions(QCommandLineParser& parser)
{
    for (const QString& name : qtOptionsWithValue) {
        QCommandLineOption option(name, QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const QString& name : qtFlags) {
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

const QString program = QStringLiteral("kuvro");

// The line that says the `count` files or folders named are not used. They
// are not repeated: a path is the user's bytes, which this text would not
// keep.
QString unusedPathsNotice(qsizetype count)
{
    if (count == 0)
        return {};
    const QString named = count == 1 ? QStringLiteral("the file or folder named is not used")
                                     : QStringLiteral("the %1 files or folders named are not used").arg(count);
    return program + QStringLiteral(": ") + named + QStringLiteral("; Kuvro always looks at your home folder.\n");
}

} // namespace

Outcome read(const QStringList& arguments, const QString& version)
{
    QCommandLineParser parser;
    // Qt's options are written with one dash ("-platform wayland").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Shows where the space on your disk goes and helps you free it safely.\n"
                       "Started again, it opens a new window in the copy that runs."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(versionOption);
    addQtOptions(parser);

    const QStringList given = arguments.isEmpty() ? QStringList{program} : arguments;
    // Qt names the program by the path it was started from (or, before the
    // application object exists, "<executable_name>"); the usage names the command.
    const QString qtHelp = parser.helpText();
    const QString helpText =
        QStringLiteral("Usage: ") + program + QStringLiteral(" [options]") + qtHelp.sliced(qtHelp.indexOf(u'\n'));
    if (!parser.parse(given))
        return {Action::refuse, program + QStringLiteral(": ") + parser.errorText() + u'\n' + helpText};
    if (parser.isSet(help))
        return {Action::showHelp, helpText};
    if (parser.isSet(versionOption))
        return {Action::showVersion, program + u' ' + version + u'\n'};
    return {Action::run, QString(), unusedPathsNotice(parser.positionalArguments().size())};
}

} // namespace CommandLine
