#include "AtomicFileWriter.h"

#include "platform/FileDescriptor.h"

#include <QDebug>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The error of a step that failed with `errnoValue`, e.g. "writing
// /c/kuvro.json.Ab12Cd: No space left on device".
PlatformError stepFailed(int errnoValue, const char* step, const FilePath& path)
{
    return PlatformError::posix(
        errnoValue, QStringLiteral("%1 %2: %3")
                        .arg(QLatin1String(step), path.toString(), QString::fromLocal8Bit(std::strerror(errnoValue))));
}

} // namespace

bool AtomicFileWriter::isTemporaryName(QByteArrayView name, QByteArrayView fileName)
{
    // mkostemp's six characters are letters and digits.
    if (name.size() != fileName.size() + 7 || !name.startsWith(fileName) || name[fileName.size()] != '.')
        return false;
    for (const char c : name.sliced(fileName.size() + 1)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

int AtomicFileWriter::sync(int fd) const
{
    const int result = calls.sync ? calls.sync(fd) : ::fsync(fd);
    // A file system that offers no sync has nothing more to give.
    return result != 0 && errno == EINVAL ? 0 : result;
}

std::optional<PlatformError> AtomicFileWriter::write(const FilePath& path, const QByteArray& content,
                                                     const BeforeReplacing& beforeReplacing, unsigned permissions) const
{
    const FilePath folder = path.parent();
    if (PosixFiles::makeFolders(folder.native(), 0700) != 0)
        return stepFailed(errno, "creating the folder", folder);

    QByteArray name = path.native() + ".XXXXXX";
    FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
    const FilePath temporary(name);
    if (!file.isValid())
        return stepFailed(errno, "creating", temporary);

    const auto failed = [&temporary](const char* step, const FilePath& at) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return stepFailed(error, step, at);
    };
    // The owner may always read and write it: a file the user cannot read
    // must not pass that on to its successor.
    if (::fchmod(file.get(), mode_t((permissions & 0777) | S_IRUSR | S_IWUSR)) != 0)
        return failed("setting the permissions of", temporary);
    if (!PosixFiles::writeAll(file.get(), content, calls.write))
        return failed("writing", temporary);
    if (sync(file.get()) != 0)
        return failed("syncing", temporary);
    if (file.close() != 0)
        return failed("closing", temporary);
    if (beforeReplacing) {
        if (std::optional<PlatformError> refused = beforeReplacing()) {
            ::unlink(temporary.c_str());
            return refused;
        }
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return failed("renaming over", path);

    // The new file is in place: a folder that will not sync only leaves the
    // rename less sure to survive a power cut, which is said in the log.
    FileDescriptor folderDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderDescriptor.isValid() || sync(folderDescriptor.get()) != 0)
        qWarning().noquote() << stepFailed(errno, "syncing the folder", folder).description;
    return std::nullopt;
}
