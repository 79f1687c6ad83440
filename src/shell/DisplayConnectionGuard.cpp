/*
 * Takes the place of Qt's message handler while the application object is being made. Qt calls a
 * plain function, so the static hold() reaches the guard through `active`, and one mutex covers
 * that pointer, the queue and the switch of handlers. A fatal message writes the line prepared in
 * the constructor and ends the process. Other messages are queued until release() puts the earlier
 * handler back and replays them to it.
 */
#include "shell/DisplayConnectionGuard.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <cstdlib>
#include <unistd.h>

namespace {

// The guard that holds Qt's messages, while one does. Qt may write from any
// thread.
QMutex activeMutex;
DisplayConnectionGuard* active = nullptr;

// The variables that choose the platform and name its display, in the order
// the line names them.
const char* const displayVariables[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"};

// `value` on one line: a control character stands as '?'.
QString oneLine(QString value)
{
    for (QChar& character : value) {
        if (character.unicode() < 0x20 || character.unicode() == 0x7f)
            character = u'?';
    }
    return value;
}

// Writes straight to the descriptor, because it runs inside the message handler with the mutex
// held. A partial write goes on from where it stopped; an error or a zero result ends the attempt.
void writeAll(const QByteArray& text)
{
    qsizetype written = 0;
    while (written < text.size()) {
        const ssize_t wrote = ::write(STDERR_FILENO, text.constData() + written, size_t(text.size() - written));
        if (wrote <= 0)
            return;
        written += wrote;
    }
}

} // namespace

DisplayConnectionGuard::DisplayConnectionGuard(const QProcessEnvironment& environment)
    : failureLine(problemLine(environment))
{
    QMutexLocker locker(&activeMutex);
    Q_ASSERT(active == nullptr);
    active = this;
    holding = true;
    previous = qInstallMessageHandler(&DisplayConnectionGuard::hold);
}

DisplayConnectionGuard::~DisplayConnectionGuard()
{
    release();
}

void DisplayConnectionGuard::release()
{
    QList<HeldMessage> messages;
    {
        QMutexLocker locker(&activeMutex);
        // The destructor's call after an explicit release() stops here, so messages are replayed
        // once and a handler installed since then is left alone.
        if (!holding)
            return;
        holding = false;
        active = nullptr;
        qInstallMessageHandler(previous);
        // Swapped out so that the replay below runs without the mutex.
        messages.swap(held);
    }
    for (const HeldMessage& message : messages) {
        // A null field was stored as a null byte array and is handed back as a null pointer, not
        // as an empty string.
        const QMessageLogContext context(message.file.isNull() ? nullptr : message.file.constData(), message.line,
                                         message.function.isNull() ? nullptr : message.function.constData(),
                                         message.category.isNull() ? nullptr : message.category.constData());
        previous(message.type, context, message.text);
    }
}

void DisplayConnectionGuard::hold(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QMutexLocker locker(&activeMutex);
    // A thread that entered before release() switched handlers may get the mutex only afterwards,
    // when no guard is left to hold its message.
    if (active == nullptr)
        return;
    if (type == QtFatalMsg) {
        // Qt gave up on the window system and would abort after this.
        writeAll(active->failureLine);
        // Ends the process without running destructors or exit handlers, as the application object
        // is only half built.
        std::_Exit(failureStatus);
    }
    // The context only points at its strings, so they are copied to last until the replay.
    active->held.append(HeldMessage{type, QByteArray(context.file), context.line, QByteArray(context.function),
                                    QByteArray(context.category), message});
}

QByteArray DisplayConnectionGuard::problemLine(const QProcessEnvironment& environment)
{
    QStringList named;
    for (const char* variable : displayVariables) {
        const QString value = environment.value(QString::fromLatin1(variable));
        if (!value.isEmpty())
            named.append(QString::fromLatin1(variable) + u'=' + oneLine(value));
    }
    // Only the two display variables count here: with just QT_QPA_PLATFORM=xcb set, the line says
    // there is no display and adds that setting after a semicolon.
    const bool noDisplay = environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
                           && environment.value(QStringLiteral("DISPLAY")).isEmpty();
    QString text = QStringLiteral("Kuvro can't start: ");
    if (noDisplay) {
        text += QStringLiteral("there is no display to open its window on (neither WAYLAND_DISPLAY nor DISPLAY is set");
        if (!named.isEmpty())
            text += QStringLiteral("; ") + named.join(QStringLiteral(", "));
        text += QStringLiteral(").");
    } else {
        text += QStringLiteral("its window could not be opened on the display (") + named.join(QStringLiteral(", "))
                + QStringLiteral(").");
    }
    return text.toLocal8Bit() + '\n';
}
