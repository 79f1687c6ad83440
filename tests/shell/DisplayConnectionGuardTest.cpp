#include "shell/DisplayConnectionGuard.h"

#include <QLoggingCategory>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QProcessEnvironment environmentWith(const QList<QPair<QString, QString>>& variables)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    return environment;
}

TEST(DisplayConnectionGuard, TheLineSaysWhichDisplayWasMissingOrWouldNotOpen)
{
    struct Case {
        QList<QPair<QString, QString>> variables;
        QByteArray line;
    };
    const QString platform = QStringLiteral("QT_QPA_PLATFORM");
    const QString wayland = QStringLiteral("WAYLAND_DISPLAY");
    const QString x11 = QStringLiteral("DISPLAY");
    const Case cases[] = {
        {{},
         "Kuvro can't start: there is no display to open its window on (neither WAYLAND_DISPLAY nor DISPLAY is "
         "set).\n"},
        // An empty variable names no display.
        {{{x11, QString()}, {wayland, QString()}},
         "Kuvro can't start: there is no display to open its window on (neither WAYLAND_DISPLAY nor DISPLAY is "
         "set).\n"},
        {{{platform, QStringLiteral("xcb")}},
         "Kuvro can't start: there is no display to open its window on (neither WAYLAND_DISPLAY nor DISPLAY is set; "
         "QT_QPA_PLATFORM=xcb).\n"},
        {{{x11, QStringLiteral(":99")}},
         "Kuvro can't start: its window could not be opened on the display (DISPLAY=:99).\n"},
        {{{x11, QStringLiteral(":0")}, {wayland, QStringLiteral("wayland-1")}, {platform, QStringLiteral("wayland")}},
         "Kuvro can't start: its window could not be opened on the display (QT_QPA_PLATFORM=wayland, "
         "WAYLAND_DISPLAY=wayland-1, DISPLAY=:0).\n"},
        // Still one line, whatever the variable holds.
        {{{x11, QStringLiteral(":1\nsecond line\t")}},
         "Kuvro can't start: its window could not be opened on the display (DISPLAY=:1?second line?).\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayConnectionGuard::problemLine(environmentWith(c.variables)), c.line) << c.line.toStdString();
}

struct Received {
    QtMsgType type;
    QByteArray category;
    QString text;

    friend bool operator==(const Received&, const Received&) = default;
};
QList<Received> received;

void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    received.append({type, QByteArray(context.category), message});
}

Q_LOGGING_CATEGORY(guardTestCategory, "kuvro.test.guard")

// What Qt says while the connection is made reaches the handler after it,
// in order and with its category; what it says later goes straight on.
TEST(DisplayConnectionGuard, MessagesAreHeldUntilReleasedThenPassedOnInOrder)
{
    received.clear();
    const QtMessageHandler before = qInstallMessageHandler(&record);
    {
        DisplayConnectionGuard guard{QProcessEnvironment()};
        qWarning("first");
        qCWarning(guardTestCategory) << "second";
        qInfo("third");
        EXPECT_TRUE(received.isEmpty());
        guard.release();
        const QList<Received> passedOn{{QtWarningMsg, "default", QStringLiteral("first")},
                                       {QtWarningMsg, "kuvro.test.guard", QStringLiteral("second")},
                                       {QtInfoMsg, "default", QStringLiteral("third")}};
        EXPECT_EQ(received, passedOn);
        qWarning("after");
        EXPECT_EQ(received.size(), 4);
        // A second release (the destructor's) passes nothing on again.
    }
    EXPECT_EQ(received.size(), 4);
    qInstallMessageHandler(before);
}

// Qt's fatal message (no platform could be opened) ends the program with
// status 1 and the guard's line as the last it writes, not Qt's own text.
// (The program test sees that the line is all a launch writes.)
TEST(DisplayConnectionGuardDeathTest, AFatalMessageEndsTheProgramWithStatusOneAndOneLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            DisplayConnectionGuard guard{environmentWith({{QStringLiteral("DISPLAY"), QStringLiteral(":42")}})};
            qWarning("qt.qpa.xcb: could not connect to display :42");
            qFatal("This application failed to start. Reinstalling the application may fix this problem.");
        },
        ::testing::ExitedWithCode(1),
        "Kuvro can't start: its window could not be opened on the display \\(DISPLAY=:42\\)\\.\n$");
}

} // namespace
