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
    : m_path(std::move(path)),
      m_write(write ? std::move(write) : WriteFunction(&PreferencesFileWriter::writeAtomically)),
      m_keepExisting(keepExistingFile),
      m_thread([this] { run(); })
{
}

PreferencesFileWriter::~PreferencesFileWriter()
{
    finish();
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void PreferencesFileWriter::submit(QByteArray content)
{
    {
        std::lock_guard lock(m_mutex);
        m_waiting = std::move(content);
        m_failed.reset();
    }
    m_wake.notify_one();
}

void PreferencesFileWriter::finish()
{
    std::unique_lock lock(m_mutex);
    if (!m_waiting && !m_writing && m_failed) {
        m_waiting = std::move(m_failed);
        m_failed.reset();
        m_wake.notify_one();
    }
    m_idle.wait(lock, [this] { return !m_waiting && !m_writing; });
}

int PreferencesFileWriter::writeCount() const
{
    std::lock_guard lock(m_mutex);
    return m_writes;
}

int PreferencesFileWriter::failureCount() const
{
    std::lock_guard lock(m_mutex);
    return m_failures;
}

void PreferencesFileWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_waiting || m_ending; });
        if (!m_waiting)
            return;
        QByteArray content = std::move(*m_waiting);
        m_waiting.reset();
        m_writing = true;
        lock.unlock();

        QString error;
        bool written = false;
        if (!m_keepExisting || moveAside(error)) {
            m_keepExisting = false;
            written = m_write(m_path, content, error);
            if (!written)
                qWarning().noquote() << "Could not write the preferences file" << m_path << "-" << error;
        }

        lock.lock();
        m_writing = false;
        ++m_writes;
        if (!written) {
            ++m_failures;
            if (!m_waiting)
                m_failed = std::move(content);
        }
        if (!m_waiting)
            m_idle.notify_all();
    }
}

bool PreferencesFileWriter::moveAside(QString& error)
{
    const QByteArray from = QFile::encodeName(m_path);
    const QDateTime now = QDateTime::currentDateTime();
    for (int counter = 1; counter <= maximumAsideCounter; ++counter) {
        const QString aside = asideName(m_path, now, counter);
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
    qWarning().noquote() << "Could not move the unreadable preferences file" << m_path << "aside -" << error;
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
