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
        {{QStringLiteral("somefile")}, Action::refuse},
        // An option of Qt's without its value.
        {{QStringLiteral("-platform")}, Action::refuse},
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
    const CommandLine::Outcome extra = readWords({QStringLiteral("somefile")});
    EXPECT_TRUE(extra.text.startsWith(QStringLiteral("kuvro: unexpected argument 'somefile'.\nUsage: kuvro")))
        << extra.text.toStdString();
    EXPECT_EQ(CommandLine::usageErrorStatus, 2);
}

} // namespace
