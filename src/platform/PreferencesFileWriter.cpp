#include "PreferencesFileWriter.h"

#include "platform/RenameWithoutReplacing.h"

#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

// Past this many earlier copies under the same second the move gives up.
constexpr int maximumAsideCounter = 1000;

} // namespace

PreferencesFileWriter::PreferencesFileWriter(QString path, bool keepExistingFile,
                                             AtomicFileWriter::FileOperations operations)
    : filePath(std::move(path)),
      fileWriter(std::move(operations)),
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
        handedOverSinceFinish = true;
    }
    wake.notify_one();
}

void PreferencesFileWriter::finish()
{
    std::unique_lock lock(mutex);
    // Content handed over since the last finish() has had its try (or is
    // having it): only a failure from before is tried once more.
    const bool retry = !handedOverSinceFinish;
    handedOverSinceFinish = false;
    if (retry && !waiting && !writing && failed) {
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

        // The file that was not used goes aside only once its successor is
        // whole on disk: a write that fails leaves it where it was.
        AtomicFileWriter::BeforeReplacing keepOld;
        if (keepExisting)
            keepOld = [this] { return moveAside(); };
        const auto failure = fileWriter.write(FilePath(QFile::encodeName(filePath)), content, keepOld);
        if (failure)
            qWarning().noquote() << "Could not write the preferences file" << filePath << "-" << failure->description;
        else
            keepExisting = false;
        const bool written = !failure;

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

std::optional<PlatformError> PreferencesFileWriter::moveAside()
{
    const QByteArray from = QFile::encodeName(filePath);
    const QDateTime now = QDateTime::currentDateTime();
    for (int counter = 1; counter <= maximumAsideCounter; ++counter) {
        const QString aside = asideName(filePath, now, counter);
        if (RenameWithoutReplacing::rename(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(aside).constData())
            == 0) {
            qWarning().noquote() << "The preferences file that was not used is kept as" << aside;
            return std::nullopt;
        }
        if (errno == ENOENT)
            return std::nullopt; // gone meanwhile: nothing left to keep
        if (errno != EEXIST)
            break;
    }
    return PlatformError::posix(errno, QStringLiteral("moving the file that was not used aside: %1")
                                           .arg(QString::fromLocal8Bit(std::strerror(errno))));
}

QString PreferencesFileWriter::asideName(const QString& path, const QDateTime& localTime, int counter)
{
    QString name = path + QStringLiteral(".unreadable-") + localTime.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    if (counter > 1)
        name += QLatin1Char('-') + QString::number(counter);
    return name;
}
