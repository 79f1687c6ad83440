#include "shell/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using CommandLine::Action;

const QString version = QStringLiteral("1.2.3");

CommandLine::Outcome readWords(const QStringList& words)
{
    return CommandLine::read(QStringList{QStringLiteral("/usr/bin/kuvro")} + words, version);
}

TEST(CommandLine, WhatEachCommandLineAsksFor)
{
    struct Case {
        QStringList words;
        Action action;
    };
    const Case cases[] = {
        {{}, Action::run},
        {{QStringLiteral("--help")}, Action::showHelp},
        {{QStringLiteral("-h")}, Action::showHelp},
        {{QStringLiteral("--version")}, Action::showVersion},
        {{QStringLiteral("-v")}, Action::showVersion},
        // Help wins over everything else it is given with.
        {{QStringLiteral("--version"), QStringLiteral("--help")}, Action::showHelp},
        // Qt's own options are Qt's to read.
        {{QStringLiteral("-platform"), QStringLiteral("wayland")}, Action::run},
        {{QStringLiteral("--platform=xcb"), QStringLiteral("-reverse")}, Action::run},
        {{QStringLiteral("-display"), QStringLiteral(":1"), QStringLiteral("--version")}, Action::showVersion},
        {{QStringLiteral("--bogus")}, Action::refuse},
        {{QStringLiteral("-x")}, Action::refuse},
        {{QStringLiteral("--help"), QStringLiteral("--bogus")}, Action::refuse},
        {{QStringLiteral("--version=2")}, Action::refuse},
        // A file or folder a launcher appends: started as without it.
        {{QStringLiteral("/home/user/Downloads")}, Action::run},
        {{QStringLiteral("file:///home/user/a%20b"), QStringLiteral("/tmp")}, Action::run},
        {{QStringLiteral("--"), QStringLiteral("-file-named-like-an-option")}, Action::run},
        {{QStringLiteral("/tmp"), QStringLiteral("--version")}, Action::showVersion},
        // An option it does not know is refused, a path beside it or not.
        {{QStringLiteral("/tmp"), QStringLiteral("--bogus")}, Action::refuse},
        // An option of Qt's without its value.
        {{QStringLiteral("-platform")}, Action::refuse},
        {{QStringLiteral("-visual")}, Action::refuse},
        // The X11 plugin's visual, as X programs take it.
        {{QStringLiteral("-visual"), QStringLiteral("0x21")}, Action::run},
        {{QStringLiteral("-testability"), QStringLiteral("-name"), QStringLiteral("kuvro")}, Action::run},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readWords(c.words).action, c.action) << c.words.join(u' ').toStdString();
}

TEST(CommandLine, TheVersionIsOneLine)
{
    EXPECT_EQ(readWords({QStringLiteral("--version")}).text, QStringLiteral("kuvro 1.2.3\n"));
}

TEST(CommandLine, TheHelpNamesTheProgramAndItsOptionsButNotQts)
{
    const QString help = readWords({QStringLiteral("-h")}).text;
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: kuvro [options]\n"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("-h, --help"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("-v, --version"))) << help.toStdString();
    EXPECT_FALSE(help.contains(QStringLiteral("platform"))) << help.toStdString();
}

TEST(CommandLine, ARefusalSaysWhatWasWrongThenTheUsage)
{
    const CommandLine::Outcome unknown = readWords({QStringLiteral("--bogus")});
    EXPECT_TRUE(unknown.text.startsWith(QStringLiteral("kuvro: Unknown option 'bogus'.\nUsage: kuvro [options]\n")))
        << unknown.text.toStdString();
    const CommandLine::Outcome noValue = readWords({QStringLiteral("-visual")});
    EXPECT_TRUE(noValue.text.startsWith(QStringLiteral("kuvro: Missing value after '-visual'.\nUsage: kuvro")))
        << noValue.text.toStdString();
    EXPECT_EQ(CommandLine::usageErrorStatus, 2);
}

// A run names the files or folders it does not use in one line (by count:
// a path is the user's bytes), and says nothing when none was given.
TEST(CommandLine, FilesOrFoldersGivenAreSaidToBeUnused)
{
    struct Case {
        QStringList words;
        QString notice;
    };
    const Case cases[] = {
        {{}, QString()},
        {{QStringLiteral("-platform"), QStringLiteral("xcb")}, QString()},
        {{QStringLiteral("/home/user/Downloads")},
         QStringLiteral("kuvro: the file or folder named is not used; Kuvro always looks at your home folder.\n")},
        {{QStringLiteral("a"), QStringLiteral("-reverse"), QStringLiteral("b")},
         QStringLiteral("kuvro: the 2 files or folders named are not used; Kuvro always looks at your home folder.\n")},
    };
    for (const Case& c : cases) {
        const CommandLine::Outcome outcome = readWords(c.words);
        EXPECT_EQ(outcome.action, Action::run) << c.words.join(u' ').toStdString();
        EXPECT_EQ(outcome.notice, c.notice) << c.words.join(u' ').toStdString();
        EXPECT_EQ(outcome.text, QString()) << c.words.join(u' ').toStdString();
    }
}

} // namespace
