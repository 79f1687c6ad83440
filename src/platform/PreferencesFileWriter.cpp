#include "PreferencesFileWriter.h"

#include "platform/BoundedFileRead.h"
#include "platform/FileDescriptor.h"
#include "platform/LinkTarget.h"
#include "platform/PreferenceEntries.h"
#include "platform/PreferencesJson.h"
#include "platform/RenameWithoutReplacing.h"

#include <QDebug>
#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Past this many earlier copies under the same second the move gives up.
constexpr int maximumAsideCounter = 1000;
// Between two tries for a lock another copy holds.
constexpr auto lockRetryPause = std::chrono::milliseconds(20);
// Tries after which the wait is said in the log (about five seconds).
constexpr int lockTriesBeforeNotice = 250;

QString errorText(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

// The advisory lock on "<file>.lock" beside the file, held while it lives.
// A lock another copy holds is waited for (`pause` between tries); without
// a lock file (a folder that takes no new file) or on a file system without
// locks the write goes on and meets the real failure.
class WriteLock {
public:
    enum class Wait { untilFree, never };

    WriteLock(const FilePath& file, Wait wait, const std::function<void()>& pause = {})
        : descriptor(::open((file.native() + ".lock").constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600))
    {
        struct stat entry {};
        if (!descriptor.isValid() || ::fstat(descriptor.get(), &entry) != 0 || !S_ISREG(entry.st_mode))
            return;
        for (int tries = 1;; ++tries) {
            if (::flock(descriptor.get(), LOCK_EX | LOCK_NB) == 0) {
                isHeld = true;
                return;
            }
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK || wait == Wait::never)
                return;
            if (tries == lockTriesBeforeNotice)
                qWarning().noquote() << "Waiting for another copy of Kuvro to finish writing" << file.toString();
            if (pause)
                pause();
            else
                std::this_thread::sleep_for(lockRetryPause);
        }
    }

    bool held() const { return isHeld; }

private:
    FileDescriptor descriptor;
    bool isHeld = false;
};

// The names in `folder`, or none when it cannot be listed.
QList<QByteArray> namesIn(const FilePath& folder)
{
    QList<QByteArray> names;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing))
        names.append(QByteArray(entry->d_name));
    ::closedir(listing);
    return names;
}

// Moves the file at `target` aside under a free asideName(), or drops it
// when an earlier copy beside it holds the same bytes (the write's rename
// then takes its place).
std::optional<PlatformError> moveAside(const FilePath& target)
{
    const QString path = target.toString();
    const QByteArray prefix = target.lastComponent() + ".unreadable-";
    for (const QByteArray& name : namesIn(target.parent())) {
        const FilePath earlier = target.parent().appending(QByteArrayView(name));
        // The launch that found the file unreadable may have kept it under a
        // second name already.
        if (name.startsWith(prefix)
            && (BoundedFileRead::sameEntry(target, earlier) || BoundedFileRead::sameContent(target, earlier))) {
            qWarning().noquote() << "The preferences file that was not used is already kept as" << earlier.toString();
            return std::nullopt;
        }
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (int counter = 1; counter <= maximumAsideCounter; ++counter) {
        const QString aside = PreferencesFileWriter::asideName(path, now, counter);
        if (RenameWithoutReplacing::rename(AT_FDCWD, target.c_str(), AT_FDCWD, QFile::encodeName(aside).constData())
            == 0) {
            qWarning().noquote() << "The preferences file that was not used is kept as" << aside;
            return std::nullopt;
        }
        if (errno == ENOENT)
            return std::nullopt; // gone meanwhile: nothing left to keep
        if (errno != EEXIST)
            break;
    }
    return PlatformError::posix(errno,
                                QStringLiteral("moving the file that was not used aside: %1").arg(errorText(errno)));
}

} // namespace

PreferencesFileWriter::PreferencesFileWriter(QString path, Values loaded, std::optional<QByteArray> loadedContent,
                                             Options options)
    : filePath(std::move(path)), fileWriter(std::move(options.operations)), report(std::move(options.report)),
      gathering(options.gathering), lockPause(std::move(options.lockPause)), image(std::move(loaded)),
      imageContent(std::move(loadedContent)), thread([this] { run(); })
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

PreferencesFileWriter::Changes PreferencesFileWriter::combined(Changes earlier, const Changes& later)
{
    for (auto it = later.cbegin(); it != later.cend(); ++it) {
        const auto found = earlier.find(it.key());
        if (found == earlier.end())
            earlier.insert(it.key(), it.value());
        else
            found->value = it->value;
    }
    return earlier;
}

void PreferencesFileWriter::submit(Changes changes)
{
    {
        std::lock_guard lock(mutex);
        Changes pending = failed.value_or(Changes());
        if (waiting)
            pending = combined(std::move(pending), *waiting);
        else
            due = std::chrono::steady_clock::now() + gathering;
        waiting = combined(std::move(pending), changes);
        failed.reset();
        handedOverSinceFinish = true;
    }
    wake.notify_one();
}

void PreferencesFileWriter::setMerge(const QString& key, PreferenceMerge merge)
{
    std::lock_guard lock(mutex);
    merges.insert(key, std::move(merge));
}

void PreferencesFileWriter::finish()
{
    std::unique_lock lock(mutex);
    // Changes handed over since the last finish() have had their try (or
    // are having it): only a failure from before is tried once more.
    const bool retry = !handedOverSinceFinish;
    handedOverSinceFinish = false;
    if (retry && !waiting && !writing && failed) {
        waiting = std::move(failed);
        failed.reset();
    }
    // What gathers is written now.
    due = std::chrono::steady_clock::time_point::min();
    wake.notify_one();
    idle.wait(lock, [this] { return !waiting && !writing; });
}

bool PreferencesFileWriter::hasWaiting() const
{
    std::lock_guard lock(mutex);
    return waiting.has_value();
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
    removeLeftovers();
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return waiting || ending; });
        if (!waiting)
            return;
        // A burst gathers until it is due (or finish() asks for it).
        wake.wait_until(lock, due, [this] { return ending || due <= std::chrono::steady_clock::now(); });
        Changes changes = std::move(*waiting);
        waiting.reset();
        writing = true;
        lock.unlock();

        const auto problem = write(changes);
        if (report)
            report(problem);

        lock.lock();
        writing = false;
        ++writes;
        if (problem) {
            ++failures;
            // Kept for the next try, under what came meanwhile.
            if (waiting)
                waiting = combined(std::move(changes), *waiting);
            else
                failed = std::move(changes);
        }
        if (!waiting)
            idle.notify_all();
    }
}

std::optional<PreferencesSaveState::Problem> PreferencesFileWriter::write(const Changes& changes)
{
    const FilePath path(QFile::encodeName(filePath));
    const auto resolved = LinkTarget::resolve(path);
    if (const int* error = std::get_if<int>(&resolved)) {
        qWarning().noquote() << "Could not write the preferences file" << filePath
                             << "- it is a link that cannot be followed:" << errorText(*error);
        return PreferencesSaveState::Problem{*error, true, path.parent()};
    }
    const FilePath& target = std::get<FilePath>(resolved);
    const FilePath folder = target.parent();
    const auto writeFailed = [&](const PlatformError& error) {
        qWarning().noquote() << "Could not write the preferences file" << filePath << "-" << error.description;
        return PreferencesSaveState::Problem{error.code, false, folder};
    };
    if (PosixFiles::makeFolders(folder.native(), 0700) != 0)
        return writeFailed(PlatformError::posix(
            errno, QStringLiteral("creating the folder %1: %2").arg(folder.toString(), errorText(errno))));

    // Beside the path itself: the user's own folder, also when the file is
    // a link into another (a dotfile manager's).
    const WriteLock lock(path, WriteLock::Wait::untilFree, lockPause);
    // The file as it is now: another copy may have written it since.
    const BoundedFileRead current = BoundedFileRead::read(target, sizeBound);
    Values theirs = image;
    bool keepCurrent = current.outcome == BoundedFileRead::Outcome::unusable;
    if (current.outcome == BoundedFileRead::Outcome::read && current.content != imageContent) {
        // What reads of a file read in part is kept; the file itself too.
        PreferencesJson::Reading reading = PreferencesJson::read(current.content);
        if (reading.isObject)
            theirs = std::move(reading.values);
        keepCurrent = !reading.whole;
    }
    if (keepCurrent)
        qWarning().noquote() << "The preferences file" << target.toString()
                             << (current.reason.isEmpty() ? QStringLiteral("is empty or does not parse")
                                                          : current.reason)
                             << "- it is kept aside";

    Values values = merged(theirs, changes);
    QByteArray content = PreferencesJson::encode(values);
    if (current.outcome == BoundedFileRead::Outcome::read && !keepCurrent && content == current.content) {
        image = std::move(values);
        imageContent = std::move(content);
        return std::nullopt;
    }
    AtomicFileWriter::BeforeReplacing keepOld;
    if (keepCurrent)
        keepOld = [&target] { return moveAside(target); };
    // A file read keeps its mode (a user's 0644 stays 0644); a new one, or
    // one kept aside, is the owner's alone.
    const unsigned permissions =
        keepCurrent || current.outcome != BoundedFileRead::Outcome::read ? 0600 : current.permissions;
    if (const auto failure = fileWriter.write(target, content, keepOld, permissions))
        return writeFailed(*failure);
    image = std::move(values);
    imageContent = std::move(content);
    return std::nullopt;
}

PreferencesFileWriter::Values PreferencesFileWriter::merged(const Values& theirs, const Changes& changes) const
{
    QHash<QString, PreferenceMerge> joins;
    {
        std::lock_guard lock(mutex);
        joins = merges;
    }
    const QDateTime now = QDateTime::currentDateTime();
    Values values = theirs;
    // What the owner kept aside goes in first, and only when the file does
    // not keep that value aside already: replacing the entry it came from
    // then finds it kept, and nothing is kept twice under two times.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        const std::optional<QString> from = PreferenceEntries::keptAsideFrom(it.key());
        if (from && it->value && !PreferenceEntries::keepsAside(values, *from, *it->value))
            values.insert(it.key(), *it->value);
    }
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (PreferenceEntries::keptAsideFrom(it.key()) && it->value)
            continue;
        const auto found = values.constFind(it.key());
        const std::optional<PreferenceValue> stored =
            found == values.cend() ? std::nullopt : std::optional<PreferenceValue>(*found);
        std::optional<PreferenceValue> value = it->value;
        // Another copy changed the key too: joined where the key says how.
        if (stored != it->base && joins.contains(it.key()))
            value = joins.value(it.key())(it->base, it->value, stored);
        PreferenceEntries::replace(values, it.key(), value, now);
    }
    return values;
}

void PreferencesFileWriter::removeLeftovers() const
{
    const FilePath path(QFile::encodeName(filePath));
    const auto resolved = LinkTarget::resolve(path);
    const FilePath* target = std::get_if<FilePath>(&resolved);
    if (!target)
        return;
    // A copy writing now holds the lock: its new file is not a leftover.
    const WriteLock lock(path, WriteLock::Wait::never);
    if (!lock.held())
        return;
    // Beside the file the writes replace, and beside a link to it (where
    // writes went before links were followed).
    QList<FilePath> places{*target};
    if (*target != path)
        places.append(path);
    for (const FilePath& place : places) {
        const FilePath folder = place.parent();
        FileDescriptor listing(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!listing.isValid())
            continue;
        const QByteArray name = place.lastComponent();
        for (const QByteArray& entry : namesIn(folder)) {
            struct stat facts {};
            if (!AtomicFileWriter::isTemporaryName(entry, name)
                || ::fstatat(listing.get(), entry.constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0
                || !S_ISREG(facts.st_mode))
                continue;
            if (::unlinkat(listing.get(), entry.constData(), 0) == 0)
                qWarning().noquote() << "Removed" << folder.appending(QByteArrayView(entry)).toString()
                                     << "- a preferences file whose write was cut short";
        }
    }
}

QString PreferencesFileWriter::asideName(const QString& path, const QDateTime& localTime, int counter)
{
    QString name = path + QStringLiteral(".unreadable-") + localTime.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    if (counter > 1)
        name += QLatin1Char('-') + QString::number(counter);
    return name;
}
