#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QtGlobal>

// Stands guard while the application object connects to the window system.
// When Qt finds no platform it can open (no display set, a display that does
// not answer, a plugin that will not load), it ends the program with an
// abort and several lines that suggest reinstalling; under this guard the
// program ends instead with status `failureStatus` and the one line
// problemLine() makes. Qt's own verdict is the test, whichever platform it
// chose and however it tried it, so nothing is guessed in advance and a
// launch that works pays nothing.
//
// The messages Qt writes meanwhile (its reasons for the failure, among them)
// are held back; when the connection is made they are passed on in order, as
// they would have been without the guard. One guard at a time, on the main
// thread, around the QApplication constructor:
//
//     DisplayConnectionGuard guard(QProcessEnvironment::systemEnvironment());
//     QApplication application(argc, argv);
//     guard.release();
class DisplayConnectionGuard {
public:
    // The status of a program that could not start, as kuvro(1) gives it.
    static constexpr int failureStatus = 1;

    // Starts holding Qt's messages; a fatal one ends the program with the
    // line made from `environment`.
    explicit DisplayConnectionGuard(const QProcessEnvironment& environment);
    // Releases, if release() has not.
    ~DisplayConnectionGuard();
    DisplayConnectionGuard(const DisplayConnectionGuard&) = delete;
    DisplayConnectionGuard& operator=(const DisplayConnectionGuard&) = delete;

    // Gives Qt's messages back to the handler that had them before and
    // passes on the ones held, in order.
    void release();

    // The one line (with its newline) that says why no window could open,
    // from the variables that choose and name the display.
    static QByteArray problemLine(const QProcessEnvironment& environment);

private:
    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& message);

    struct HeldMessage {
        QtMsgType type;
        QByteArray file;
        int line;
        QByteArray function;
        QByteArray category;
        QString text;
    };

    QByteArray failureLine;
    QtMessageHandler previous = nullptr;
    QList<HeldMessage> held;
    bool holding = false;
};
