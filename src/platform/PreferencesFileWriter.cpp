#include "PreferencesFileWriter.h"

#include "platform/RenameWithoutReplacing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

// Past this many earlier copies under the same second the move gives up.
constexpr int maximumAsideCounter = 1000;

} // namespace

PreferencesFileWriter::PreferencesFileWriter(QString path, bool keepExistingFile, WriteFunction write)
    : filePath(std::move(path)),
      writeFile(write ? std::move(write) : WriteFunction(&PreferencesFileWriter::writeAtomically)),
      keepExisting(keepExistingFile),
      thread([this] { run(); })
{
}

PreferencesFileWriter::~PreferencesFileWriter()
{
    finish();
    {
        std::lock_guard lock(mutex);
        ending = true;
    }
    wake.notify_one();
    thread.join();
}

void PreferencesFileWriter::submit(QByteArray content)
{
    {
        std::lock_guard lock(mutex);
        waiting = std::move(content);
        failed.reset();
    }
    wake.notify_one();
}

void PreferencesFileWriter::finish()
{
    std::unique_lock lock(mutex);
    if (!waiting && !writing && failed) {
        waiting = std::move(failed);
        failed.reset();
        wake.notify_one();
    }
    idle.wait(lock, [this] { return !waiting && !writing; });
}

int PreferencesFileWriter::writeCount() const
{
    std::lock_guard lock(mutex);
    return writes;
}

int PreferencesFileWriter::failureCount() const
{
    std::lock_guard lock(mutex);
    return failures;
}

void PreferencesFileWriter::run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return waiting || ending; });
        if (!waiting)
            return;
        QByteArray content = std::move(*waiting);
        waiting.reset();
        writing = true;
        lock.unlock();

        QString error;
        bool written = false;
        if (!keepExisting || moveAside(error)) {
            keepExisting = false;
            written = writeFile(filePath, content, error);
            if (!written)
                qWarning().noquote() << "Could not write the preferences file" << filePath << "-" << error;
        }

        lock.lock();
        writing = false;
        ++writes;
        if (!written) {
            ++failures;
            if (!waiting)
                failed = std::move(content);
        }
        if (!waiting)
            idle.notify_all();
    }
}

bool PreferencesFileWriter::moveAside(QString& error)
{
    const QByteArray from = QFile::encodeName(filePath);
    const QDateTime now = QDateTime::currentDateTime();
    for (int counter = 1; counter <= maximumAsideCounter; ++counter) {
        const QString aside = asideName(filePath, now, counter);
        if (RenameWithoutReplacing::rename(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(aside).constData())
            == 0) {
            qWarning().noquote() << "The preferences file could not be read; it was kept as" << aside;
            return true;
        }
        if (errno == ENOENT)
            return true; // gone meanwhile: nothing left to keep
        if (errno != EEXIST)
            break;
    }
    error = QString::fromLocal8Bit(std::strerror(errno));
    qWarning().noquote() << "Could not move the unreadable preferences file" << filePath << "aside -" << error;
    return false;
}

bool PreferencesFileWriter::writeAtomically(const QString& path, const QByteArray& content, QString& error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

QString PreferencesFileWriter::asideName(const QString& path, const QDateTime& localTime, int counter)
{
    QString name = path + QStringLiteral(".unreadable-") + localTime.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    if (counter > 1)
        name += QLatin1Char('-') + QString::number(counter);
    return name;
}
