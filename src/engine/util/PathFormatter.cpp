/*
 * Shortens paths for display by swapping a leading home folder for "~"; the overloads without a
 * home argument look it up and delegate.
 */
#include "PathFormatter.h"

#include "platform/HomeFolder.h"

namespace PathFormatter {

QString abbreviated(const FilePath& path, const std::optional<FilePath>& home)
{
    if (!home || !home->isAbsolute())
        return path.toString();
    const FilePath homePath = home->standardized();
    // With "/" as home, slicing one byte would turn "/etc" into "~etc".
    if (homePath.native() == "/")
        return path.toString();
    if (path == homePath)
        return QStringLiteral("~");
    // The slice keeps its leading slash: "/home/ann/x" under "/home/ann" gives "~/x".
    if (path.isInside(homePath))
        return u'~' + FilePath(path.native().sliced(homePath.native().size())).toString();
    return path.toString();
}

QString abbreviated(const FilePath& path)
{
    return abbreviated(path, HomeFolder::path());
}

QString abbreviatedParent(const FilePath& path, const std::optional<FilePath>& home)
{
    return abbreviated(path.parent(), home);
}

QString abbreviatedParent(const FilePath& path)
{
    return abbreviated(path.parent(), HomeFolder::path());
}

} // namespace PathFormatter
