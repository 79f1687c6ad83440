/*
 * Finds an icon in three steps: the cache, then the icon theme, then a drawn symbol. icon() turns
 * the path and kind into a cache key and a list of theme names, and stores whichever icon it ends
 * up with. The symbols are QIcons over SymbolEngine, which paints on demand and carries a name
 * prefix that isSymbol recognises.
 */
#include "screens/common/FileIcons.h"

#include "design/KVColor.h"
#include "design/KVPainter.h"

#include <QHash>
#include <QIconEngine>
#include <QMimeDatabase>
#include <QPainter>

namespace FileIcons {

namespace {

// Draws a design symbol at whatever size the icon is asked for.
class SymbolEngine : public QIconEngine {
public:
    explicit SymbolEngine(QString symbolName) : name(std::move(symbolName)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const QColor color = mode == QIcon::Disabled ? KVColor::textTertiary : KVColor::textSecondary;
        // The symbol's body fills the rect, as a theme icon fills its frame.
        KVPainter::symbol(*painter, rect, name, rect.height(), color);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // A new QPixmap has undefined contents, so it is cleared before the symbol is painted over
        // it.
        QPixmap result(size);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return result;
    }

    QIconEngine* clone() const override { return new SymbolEngine(name); }
    QString key() const override { return QStringLiteral("KuvroSymbol"); }
    // The prefix must match the one isSymbol tests for.
    QString iconName() override { return QStringLiteral("kuvro-symbol-") + name; }

private:
    QString name;
};

QHash<QString, QIcon>& cache()
{
    static QHash<QString, QIcon> icons;
    return icons;
}

QString symbolName(Kind kind)
{
    switch (kind) {
    case Kind::folder:
        return QStringLiteral("folder");
    case Kind::app:
        return QStringLiteral("app");
    case Kind::file:
        break;
    }
    return QStringLiteral("doc");
}

QIcon themeIcon(const QStringList& names)
{
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        // fromTheme gives a null icon for a name the theme lacks, and the next name is tried.
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon;
    }
    return QIcon();
}

// The type of a file by its name alone.
QMimeType typeOf(const FilePath& path)
{
    static const QMimeDatabase database;
    return database.mimeTypeForFile(QString::fromLocal8Bit(path.lastComponent()), QMimeDatabase::MatchExtension);
}

} // namespace

QString mimeTypeName(const FilePath& path)
{
    return typeOf(path).name();
}

QIcon symbolIcon(Kind kind)
{
    // QIcon takes ownership of the engine.
    return QIcon(new SymbolEngine(symbolName(kind)));
}

bool isSymbol(const QIcon& icon)
{
    return icon.name().startsWith(QStringLiteral("kuvro-symbol-"));
}

QIcon icon(const FilePath& path, Kind kind)
{
    QString key;
    QStringList names;
    switch (kind) {
    case Kind::folder:
        // Folders and applications use a fixed key, and their path is not read.
        key = QStringLiteral("inode/directory");
        names = {QStringLiteral("folder")};
        break;
    case Kind::app:
        key = QStringLiteral("application/x-executable");
        names = {QStringLiteral("application-x-executable")};
        break;
    case Kind::file: {
        const QMimeType type = typeOf(path);
        key = type.name();
        // The specific icon comes first, the generic one second.
        names = {type.iconName(), type.genericIconName()};
        break;
    }
    }
    QHash<QString, QIcon>& icons = cache();
    // A hit skips the theme lookup, but a file's type has already been worked out from its name,
    // as the key needs it.
    if (const auto found = icons.constFind(key); found != icons.constEnd())
        return found.value();
    QIcon result = themeIcon(names);
    if (result.isNull())
        result = symbolIcon(kind);
    // A fallback symbol is stored too, so an icon the theme gains later shows only after
    // clearCache().
    icons.insert(key, result);
    return result;
}

void clearCache()
{
    cache().clear();
}

} // namespace FileIcons
