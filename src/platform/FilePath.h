#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
#include <QString>
#include <functional>

// A file's path as the native bytes the kernel sees. Never round-trips through
// QString, so a name that is not valid UTF-8 still reaches the same file.
// Convert with toString() only to show or store text.
class FilePath {
public:
    FilePath() = default;
    explicit FilePath(QByteArray native) : native_(std::move(native)) {}
    explicit FilePath(const char* native) : native_(native) {}

    // From text typed or stored by the user (locale encoding, UTF-8 here).
    static FilePath fromString(const QString& text);

    const QByteArray& native() const { return native_; }
    const char* c_str() const { return native_.constData(); }
    // The path as text, for display and storage only.
    QString toString() const;

    bool isEmpty() const { return native_.isEmpty(); }
    bool isAbsolute() const { return native_.startsWith('/'); }

    // "." and ".." components and duplicate or trailing "/" removed; ".." at
    // the root stays at the root. Relative paths stay relative.
    FilePath standardized() const;
    // standardized(), then symbolic links resolved; components that do not
    // exist are kept as they are. A file's identity wherever files are compared.
    FilePath canonical() const;
    // standardized(), then symbolic links resolved in the folders above the
    // last component only: the entry itself is kept as it is, so a link
    // stays the link and is never replaced by what it points to. The path an
    // action on this very entry (a move, a removal) must use.
    FilePath withCanonicalParent() const;

    // The last component ("" for "/" and for an empty path).
    QByteArray lastComponent() const;
    // The last component as text, for display.
    QString fileName() const;
    // The text after the last "." of the last component; empty when there is
    // none, when the name ends with "." or when the only "." leads the name.
    QByteArray pathExtension() const;
    // pathExtension() as lower-cased text: the form extensions are compared in.
    QString lowercasedExtension() const;
    // True when lowercasedExtension() equals `lowercase` (given lower-case).
    bool hasExtension(QStringView lowercase) const;

    // The containing folder: "/a/b" -> "/a", "/a" -> "/", "/" -> "/".
    FilePath parent() const;
    // This path followed by "/" and `component` (which may hold several components).
    FilePath appending(QByteArrayView component) const;
    FilePath appending(const char* component) const { return appending(QByteArrayView(component)); }

    // Equal to `folder`, or starting with it followed by "/", byte for byte.
    bool isInside(const FilePath& folder) const;

    friend bool operator==(const FilePath& a, const FilePath& b) { return a.native_ == b.native_; }
    friend bool operator!=(const FilePath& a, const FilePath& b) { return a.native_ != b.native_; }
    friend bool operator<(const FilePath& a, const FilePath& b) { return a.native_ < b.native_; }

private:
    QByteArray native_;
};

inline size_t qHash(const FilePath& path, size_t seed = 0) noexcept
{
    return qHash(path.native(), seed);
}

template <>
struct std::hash<FilePath> {
    size_t operator()(const FilePath& path) const noexcept { return qHash(path.native()); }
};
