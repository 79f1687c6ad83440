/*
 * Loads the preferences once, then passes later changes to a PreferencesFileWriter as differences.
 * load() turns the file into values, the bytes behind them and a read problem, and the private
 * constructor spreads these over the base class, the save state and the writer. changed() leads to
 * handOver(), which compares the current values with handedOver, the set last passed on, and
 * submits what differs. Save results come back through a report posted to the main thread. On
 * destruction the exit hook goes first, then pending changes are flushed.
 */
#include "JsonFilePreferences.h"

#include "platform/BoundedFileRead.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderListing.h"
#include "platform/LinkTarget.h"
#include "platform/MainThread.h"
#include "platform/PosixFiles.h"
#include "platform/PreferencesJson.h"

#include <QDebug>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QString JsonFilePreferences::standardFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/solvantrek/kuvro.json");
}

JsonFilePreferences::JsonFilePreferences() : JsonFilePreferences(standardFilePath()) {}

JsonFilePreferences::JsonFilePreferences(const QString& filePath) : JsonFilePreferences(filePath, Options()) {}

namespace {

// Keeps the file as it is under a free "<name>.unreadable-<date>-<time>"
// beside it, by a second name for the same file (so a file that cannot be
// read or opened is kept too), else by a copy of `content` when there is
// one. The writer's first save then replaces the file and leaves that name.
std::optional<FilePath> keepOriginal(const FilePath& target, const std::optional<QByteArray>& content)
{
    // Kept by an earlier launch that found it so too.
    const QByteArray prefix = target.lastComponent() + ".unreadable-";
    for (const QByteArray& name : FolderListing::names(target.parent())) {
        const FilePath earlier = target.parent().appending(QByteArrayView(name));
        // Either the same file under a second name or a copy with equal content will do, so
        // launches that find the file unchanged do not add a new name each time.
        if (name.startsWith(prefix)
            && (BoundedFileRead::sameEntry(target, earlier) || BoundedFileRead::sameContent(target, earlier)))
            return earlier;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // A name already taken, seen as EEXIST from linkat() or open(), moves on to the next counter;
    // after 1000 of them nothing is kept.
    for (int counter = 1; counter <= 1000; ++counter) {
        const FilePath aside(QFile::encodeName(PreferencesFileWriter::asideName(target.toString(), now, counter)));
        if (::linkat(AT_FDCWD, target.c_str(), AT_FDCWD, aside.c_str(), 0) == 0)
            return aside;
        if (errno == EEXIST)
            continue;
        if (!content)
            return std::nullopt;
        // O_EXCL makes the open fail on a name that exists, so the copy never overwrites another
        // file; mode 0600 gives access to the owner alone.
        FileDescriptor copy(::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!copy.isValid()) {
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        // A copy counts only once it is wholly written and synced; otherwise it is unlinked, so
        // that no partial copy passes for the original.
        if (!PosixFiles::writeAll(copy.get(), *content, {}) || ::fsync(copy.get()) != 0) {
            ::unlink(aside.c_str());
            return std::nullopt;
        }
        return aside;
    }
    return std::nullopt;
}

} // namespace

// What the file at `path` holds, and what of it was not read. Such a file is
// named in the log and kept (keepOriginal).
JsonFilePreferences::Loaded JsonFilePreferences::load(const QString& path)
{
    const FilePath named(QFile::encodeName(path));
    const auto resolved = LinkTarget::resolve(named);
    if (const int* error = std::get_if<int>(&resolved)) {
        qWarning().noquote() << "The preferences file" << path
                             << "is a link that cannot be followed (" + QString::fromLocal8Bit(std::strerror(*error))
                                    + ") - it is not used, and it is not replaced";
        // Returns before keepOriginal(), as there is no resolved target to keep.
        PreferencesReadProblem problem{PreferencesReadProblem::Reason::unfollowableLink, *error};
        problem.file = named;
        return Loaded{{}, std::nullopt, std::move(problem)};
    }
    const FilePath& target = std::get<FilePath>(resolved);
    const BoundedFileRead file = BoundedFileRead::read(target, PreferencesFileWriter::sizeBound);
    // A missing file is no read problem: values, content and problem all stay empty, and
    // wasUnreadable() is false.
    if (file.outcome == BoundedFileRead::Outcome::missing)
        return {};

    PreferencesReadProblem problem;
    problem.file = named;
    Values values;
    QString why;
    if (file.outcome == BoundedFileRead::Outcome::unusable) {
        why = file.reason;
        problem.errorNumber = file.errorNumber;
        problem.entryType = file.entryType;
        // entryType is tested before tooLarge, so an entry that is no regular file is reported as
        // that even if both are set.
        problem.reason = file.entryType  ? PreferencesReadProblem::Reason::notAFile
                         : file.tooLarge ? PreferencesReadProblem::Reason::tooLarge
                                         : PreferencesReadProblem::Reason::cannotBeRead;
    } else if (file.content.trimmed().isEmpty()) {
        why = QStringLiteral("is empty");
        problem.reason = PreferencesReadProblem::Reason::empty;
    } else {
        PreferencesJson::Reading reading = PreferencesJson::read(file.content);
        // The only return that passes the file's bytes on to the writer; after a missing file or a
        // read problem, content is absent.
        if (reading.whole)
            return {std::move(reading.values), file.content, std::nullopt};
        if (!reading.isObject) {
            why = QStringLiteral("does not parse");
            problem.reason = PreferencesReadProblem::Reason::notSettings;
        } else {
            why = QStringLiteral("was read in part");
            problem.unreadKeys = reading.unreadKeys;
            problem.repairedKeys = reading.repairedKeys;
            problem.cut = reading.cut;
            values = std::move(reading.values);
        }
    }
    // Without bytes from a completed read, keepOriginal() can add a second name for the file but
    // cannot fall back to a copy.
    const std::optional<QByteArray> content =
        file.outcome == BoundedFileRead::Outcome::read ? std::optional<QByteArray>(file.content) : std::nullopt;
    problem.keptAs = keepOriginal(target, content);
    qWarning().noquote() << "The preferences file" << path << why << "- what was not read is at its defaults;"
                         << (problem.keptAs ? "the file is kept as " + problem.keptAs->toString()
                                            : QStringLiteral("the file is kept aside at the next save"));
    return Loaded{std::move(values), std::nullopt, std::move(problem)};
}

JsonFilePreferences::JsonFilePreferences(const QString& filePath, Options options)
    : JsonFilePreferences(filePath, std::move(options), load(filePath))
{
}

// The base class and handedOver start from the same values, so the first change is told from what
// was loaded. Both take them here, before the body moves loaded.values into the writer.
JsonFilePreferences::JsonFilePreferences(const QString& filePath, Options options, Loaded loaded)
    : MemoryPreferences(loaded.values), filePath_(filePath), wasUnreadable_(loaded.problem.has_value()),
      handedOver(loaded.values)
{
    saveStatus.setReadProblem(loaded.problem);
    PreferencesFileWriter::Report report = [this](const std::optional<PreferencesSaveState::Problem>& problem) {
        // The writer works on its own thread, so its report is posted rather than applied to
        // saveStatus directly.
        MainThread::post(&saveStatus, [this, problem] { saveStatus.report(problem); });
    };
    writer = std::make_unique<PreferencesFileWriter>(
        filePath_, std::move(loaded.values), std::move(loaded.content),
        PreferencesFileWriter::Options{std::move(options.fileOperations),
                                       std::move(report),
                                       std::chrono::milliseconds(options.writeDelayMilliseconds),
                                       {}});
    // Set last, because flush() uses the writer without checking that it exists.
    exitFlush.emplace([this] { flush(); });
}

JsonFilePreferences::~JsonFilePreferences()
{
    // The hook's callback captures this object, so it goes before anything the callback needs.
    exitFlush.reset();
    flush();
}

void JsonFilePreferences::changed()
{
    // The writer holds every change at once, so that a flush from another
    // thread finds it; it gathers a burst into one write.
    handOver();
}

void JsonFilePreferences::setMerge(const QString& key, PreferenceMerge merge)
{
    writer->setMerge(key, std::move(merge));
}

void JsonFilePreferences::handOver()
{
    // Only what changed here since the last hand-over goes: the writer puts
    // it over the file as it finds it.
    const Values& now = values();
    // Each change pairs the new value with the one last handed over, absent standing for no such
    // key. If a goes from 1 to 2, b is added as 5 and c, which was 7, is removed, the changes are
    // a: {2, 1}, b: {5, absent} and c: {absent, 7}.
    PreferencesFileWriter::Changes changes;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto before = handedOver.constFind(it.key());
        if (before == handedOver.cend())
            changes.insert(it.key(), {it.value(), std::nullopt});
        else if (*before != it.value())
            changes.insert(it.key(), {it.value(), *before});
    }
    for (auto it = handedOver.cbegin(); it != handedOver.cend(); ++it) {
        if (!now.contains(it.key()))
            changes.insert(it.key(), {std::nullopt, it.value()});
    }
    // Tracks what was given to the writer, not what has reached the disk.
    handedOver = now;
    if (!changes.isEmpty())
        writer->submit(std::move(changes));
}

QByteArray JsonFilePreferences::encode(const Values& values)
{
    return PreferencesJson::encode(values);
}

std::optional<JsonFilePreferences::Values> JsonFilePreferences::parse(const QByteArray& json)
{
    return PreferencesJson::parse(json);
}

JsonFilePreferences::Values JsonFilePreferences::decode(const QByteArray& json)
{
    return parse(json).value_or(Values());
}
