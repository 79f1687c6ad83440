/*
 * Finds out whether a disk spins by turning a path into a device number, that number into the
 * disk's sysfs folder, and the folder into the kernel's flag. A file system with major number 0
 * takes a detour through the mount table to the block device it was mounted from. A step that
 * finds nothing ends in an absent answer, not in a guess.
 */
#include "BlockDevice.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace BlockDevice {
namespace {

QByteArray contentsOf(const QByteArray& path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().trimmed();
}

QByteArray majorMinor(dev_t device)
{
    return QByteArray::number(::major(device)) + ':' + QByteArray::number(::minor(device));
}

// The sysfs folder of the whole disk behind `device`: a partition's folder
// lies inside its disk's.
std::optional<QByteArray> diskFolder(dev_t device, const Sources& sources)
{
    const QFileInfo link(QString::fromLocal8Bit(sources.sysfs + "/dev/block/" + majorMinor(device)));
    // canonicalFilePath() gives an empty string when the link leads nowhere, which is how an
    // unknown device number shows.
    QByteArray folder = link.canonicalFilePath().toLocal8Bit();
    if (folder.isEmpty())
        return std::nullopt;
    // The queue folder belongs to the whole disk, so a partition at ".../block/sda/sda1" is cut at
    // its last slash to ".../block/sda".
    if (QFileInfo::exists(QString::fromLocal8Bit(folder + "/partition")))
        folder = folder.left(folder.lastIndexOf('/'));
    return folder;
}

} // namespace

std::optional<bool> isRotationalDevice(dev_t device, const Sources& sources)
{
    const std::optional<QByteArray> folder = diskFolder(device, sources);
    if (!folder)
        return std::nullopt;
    const QFileInfo driver(QString::fromLocal8Bit(*folder + "/device/driver"));
    if (driver.isSymLink() && QFileInfo(driver.symLinkTarget()).fileName() == QLatin1String("virtio_blk"))
        return std::nullopt;
    const QByteArray flag = contentsOf(*folder + "/queue/rotational");
    if (flag == "1")
        return true;
    if (flag == "0")
        return false;
    return std::nullopt;
}

QByteArray mountSource(dev_t fileSystem, const QByteArray& mountInfo)
{
    const QByteArray wanted = majorMinor(fileSystem);
    for (const QByteArray& line : mountInfo.split('\n')) {
        // id parent major:minor root mount-point options [optional fields...] - type source options
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || fields[2] != wanted)
            continue;
        // The optional fields vary in number, so the lone dash is searched for from index 6, just
        // past the mount options. In "36 35 0:31 / /home rw shared:1 - btrfs /dev/sda2 rw" it
        // stands at 7, which puts the source at 9.
        const qsizetype separator = fields.indexOf("-", 6);
        if (separator >= 0 && separator + 2 < fields.size() && fields[separator + 2].startsWith("/dev/"))
            return fields[separator + 2];
    }
    return {};
}

std::optional<bool> isRotational(const FilePath& path, const Sources& sources)
{
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0)
        return std::nullopt;
    if (::major(facts.st_dev) != 0)
        return isRotationalDevice(facts.st_dev, sources);
    // A file system numbered apart from any disk: ask the device it was mounted from.
    const QByteArray source = mountSource(facts.st_dev, contentsOf(sources.mountInfo));
    struct stat device {};
    if (source.isEmpty() || ::stat(source.constData(), &device) != 0 || !S_ISBLK(device.st_mode))
        return std::nullopt;
    // st_rdev is the number of the device the node stands for; st_dev would name the file system
    // that holds the node.
    return isRotationalDevice(device.st_rdev, sources);
}

}
