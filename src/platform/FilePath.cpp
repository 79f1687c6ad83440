/*
 * Works on paths as raw bytes, turning them into text only at the edges through QFile's encoding.
 * standardized() cleans a path purely by its text; canonical() starts from that result and asks
 * the kernel about links, and withCanonicalParent() does so for the folders alone. The extension
 * methods build on lastComponent(), which like parent() ignores trailing slashes.
 */
#include "FilePath.h"

#include <QFile>
#include <QList>
#include <climits>
#include <cstdlib>

FilePath FilePath::fromString(const QString& text)
{
    return FilePath(QFile::encodeName(text));
}

QString FilePath::toString() const
{
    return QFile::decodeName(native_);
}

FilePath FilePath::standardized() const
{
    if (native_.isEmpty())
        return {};
    const bool absolute = isAbsolute();
    QList<QByteArrayView> parts;
    const QByteArrayView all(native_);
    qsizetype start = 0;
    // A trailing slash leaves start equal to the size, which gives one empty part that is skipped.
    // "/a/../../b/./c/" becomes "/b/c"; the relative "a/../../b" becomes "../b".
    while (start <= all.size()) {
        qsizetype end = all.indexOf('/', start);
        if (end < 0)
            end = all.size();
        const QByteArrayView part = all.sliced(start, end - start);
        if (part.isEmpty() || part == ".") {
            // skip
        } else if (part == "..") {
            if (!parts.isEmpty() && parts.last() != "..")
                parts.removeLast();
            else if (!absolute)
                parts.append(part);
            // ".." at the root stays at the root
        } else {
            parts.append(part);
        }
        start = end + 1;
    }
    QByteArray out;
    out.reserve(native_.size());
    if (absolute)
        out.append('/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out.append('/');
        out.append(parts[i]);
    }
    // A relative path that cancels out, such as "a/..", names the current folder.
    if (out.isEmpty())
        out = ".";
    return FilePath(std::move(out));
}

FilePath FilePath::canonical() const
{
    const FilePath standard = standardized();
    if (!standard.isAbsolute())
        return standard;
    // Resolve the longest prefix that exists; the components after it cannot
    // exist either and are kept as they are.
    QByteArray prefix = standard.native_;
    QByteArray rest;
    for (;;) {
        char resolved[PATH_MAX];
        if (::realpath(prefix.constData(), resolved)) {
            QByteArray out(resolved);
            if (!rest.isEmpty()) {
                // Only a prefix resolved to "/" already ends with a slash.
                if (!out.endsWith('/'))
                    out.append('/');
                out.append(rest);
            }
            return FilePath(std::move(out));
        }
        if (prefix == "/")
            return standard;
        const qsizetype slash = prefix.lastIndexOf('/');
        const QByteArray last = prefix.mid(slash + 1);
        // With /a a link to /x and no b in it, "/a/b/c" fails twice, rest grows to "b/c", and "/a"
        // resolves to "/x", giving "/x/b/c".
        rest = rest.isEmpty() ? last : last + '/' + rest;
        prefix = slash <= 0 ? QByteArray("/") : prefix.left(slash);
    }
}

FilePath FilePath::withCanonicalParent() const
{
    const FilePath standard = standardized();
    // The root has no last component to put back.
    if (!standard.isAbsolute() || standard.native() == "/")
        return standard;
    const QByteArray name = standard.lastComponent();
    return standard.parent().canonical().appending(QByteArrayView(name));
}

QByteArray FilePath::lastComponent() const
{
    QByteArrayView view(native_);
    while (view.size() > 1 && view.endsWith('/'))
        view.chop(1);
    if (view == "/")
        return {};
    const qsizetype slash = view.lastIndexOf('/');
    return view.sliced(slash + 1).toByteArray();
}

QString FilePath::fileName() const
{
    return QFile::decodeName(lastComponent());
}

QByteArray FilePath::pathExtension() const
{
    const QByteArray name = lastComponent();
    const qsizetype dot = name.lastIndexOf('.');
    // ".profile" (dot at 0) and "name." have no extension; "a.tar.gz" gives "gz".
    if (dot <= 0 || dot == name.size() - 1)
        return {};
    return name.mid(dot + 1);
}

QString FilePath::lowercasedExtension() const
{
    return QFile::decodeName(pathExtension()).toLower();
}

bool FilePath::hasExtension(QStringView lowercase) const
{
    return lowercasedExtension() == lowercase;
}

FilePath FilePath::parent() const
{
    QByteArrayView view(native_);
    while (view.size() > 1 && view.endsWith('/'))
        view.chop(1);
    const qsizetype slash = view.lastIndexOf('/');
    // A bare name and an empty path both lie in the current folder.
    if (slash < 0)
        return FilePath(QByteArray("."));
    if (slash == 0)
        return FilePath(QByteArray("/"));
    return FilePath(view.first(slash).toByteArray());
}

FilePath FilePath::appending(QByteArrayView component) const
{
    QByteArray out = native_;
    if (!out.isEmpty() && !out.endsWith('/'))
        out.append('/');
    qsizetype skip = 0;
    // Leading slashes of the component are dropped only when something stands before it: "/a" and
    // "/b" give "/a/b", while an empty path and "/b" give "/b".
    while (skip < component.size() && component[skip] == '/' && !out.isEmpty())
        ++skip;
    out.append(component.sliced(skip));
    return FilePath(std::move(out));
}

bool FilePath::isInside(const FilePath& folder) const
{
    const QByteArray& f = folder.native_;
    if (native_ == f)
        return true;
    if (f.isEmpty())
        return false;
    if (f == "/")
        return native_.startsWith('/');
    // The byte after the prefix must be a slash: "/ab" starts with "/a" but is not inside it.
    return native_.size() > f.size() && native_.startsWith(f) && native_[f.size()] == '/';
}
