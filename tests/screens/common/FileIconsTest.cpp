/*
 * Checks how an icon is chosen for a path and a kind: first the theme's icon for the exact type,
 * then its generic icon, and last a built-in symbol. The fixture points Qt's icon lookup at a
 * temporary directory and names a theme that is not there, so a test sees only the icons it
 * installs. Theme settings and the icon cache belong to the whole process, so they are saved,
 * replaced and restored around each test. Whenever the theme changes, the cache has to be cleared
 * after it.
 */
#include "screens/common/FileIcons.h"

#include "DesignTestSupport.h"
#include "TempDir.h"

#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

// Whether the icon draws anything at 22 x 22.
bool drawsSomething(const QIcon& icon)
{
    // A null icon gives an image without pixels, so the loops do not run and the answer is false.
    const QImage image = icon.pixmap(22, 22).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

// Each test chooses the icon theme: none, or a small one made on disk.
class FileIconsTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        savedPaths = QIcon::themeSearchPaths();
        savedTheme = QIcon::themeName();
        savedFallback = QIcon::fallbackThemeName();
        // With this as the only search path, themes installed on the machine cannot supply an icon
        // and change the result.
        QIcon::setThemeSearchPaths({QString::fromLocal8Bit(themes.path())});
        QIcon::setFallbackThemeName(QStringLiteral("none"));
        QIcon::setThemeName(QStringLiteral("none"));
        // Icons found under the previous theme would otherwise still be handed out.
        FileIcons::clearCache();
    }

    void TearDown() override
    {
        QIcon::setThemeSearchPaths(savedPaths);
        QIcon::setFallbackThemeName(savedFallback);
        QIcon::setThemeName(savedTheme);
        // Drops icons that came from the temporary theme, which the next test does not have.
        FileIcons::clearCache();
    }

    // A theme "test" with 22-point icons under the given names.
    void installTheme(const QStringList& names)
    {
        themes.makeDir("test/22x22");
        QFile index(QString::fromLocal8Bit(themes.file("test/index.theme")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        // Qt looks only in the directories the index lists, so 22x22 here must match the directory
        // the images are saved in.
        index.write("[Icon Theme]\nName=test\nDirectories=22x22\n\n[22x22]\nSize=22\nType=Fixed\n");
        index.close();
        QImage image(22, 22, QImage::Format_ARGB32);
        // One solid colour lets a test recognise the theme's icon by a single pixel.
        image.fill(Qt::red);
        for (const QString& name : names)
            ASSERT_TRUE(image.save(QString::fromLocal8Bit(themes.path()) + "/test/22x22/" + name + ".png"));
        // The theme is named only once its files are on disk, so it is not read half written.
        QIcon::setThemeName(QStringLiteral("test"));
        FileIcons::clearCache();
    }

    TempDir themes;
    QStringList savedPaths;
    QString savedTheme;
    QString savedFallback;
};

TEST_F(FileIconsTest, WithoutAnIconThemeTheDesignSymbolsStandIn)
{
    using Kind = FileIcons::Kind;
    for (const Kind kind : {Kind::file, Kind::folder, Kind::app}) {
        const QIcon icon = FileIcons::icon(FilePath("/home/ada/Movies/clip.mp4"), kind);
        EXPECT_TRUE(FileIcons::isSymbol(icon)) << static_cast<int>(kind);
        EXPECT_TRUE(drawsSomething(icon)) << static_cast<int>(kind);
    }
    // The path is the same in both calls, so the kind alone makes the symbols differ.
    EXPECT_NE(FileIcons::icon(FilePath("/a"), Kind::folder).name(), FileIcons::icon(FilePath("/a"), Kind::file).name());
}

TEST_F(FileIconsTest, TheThemesIconForTheTypeIsFoundOnceAndShared)
{
    installTheme({"video-mp4", "folder"});
    const QIcon clip = FileIcons::icon(FilePath("/home/ada/Movies/clip.mp4"), FileIcons::Kind::file);
    EXPECT_FALSE(FileIcons::isSymbol(clip));
    EXPECT_EQ(clip.pixmap(22, 22).toImage().pixelColor(11, 11), QColor(Qt::red));
    // The files need not exist: the type comes from the name.
    const QIcon other = FileIcons::icon(FilePath("/nowhere/other.MP4"), FileIcons::Kind::file);
    // Equal cache keys mean copies of one icon, not two equal ones. The capital suffix leads to
    // the same type, so it shares the entry.
    EXPECT_EQ(other.cacheKey(), clip.cacheKey()) << "one icon per type";
    EXPECT_FALSE(FileIcons::isSymbol(FileIcons::icon(FilePath("/home/ada/x"), FileIcons::Kind::folder)));
    EXPECT_TRUE(FileIcons::isSymbol(FileIcons::icon(FilePath("/home/ada/notes.txt"), FileIcons::Kind::file)))
        << "a type the theme lacks falls back to the symbol";
}

TEST_F(FileIconsTest, TheGenericIconOfTheTypeComesNext)
{
    // The theme has no icon for the exact type of an .mkv file, video/x-matroska, so the lookup
    // must go on to the generic name.
    installTheme({"video-x-generic"});
    EXPECT_FALSE(FileIcons::isSymbol(FileIcons::icon(FilePath("/a/clip.mkv"), FileIcons::Kind::file)));
}

TEST_F(FileIconsTest, TypesComeFromTheNameAlone)
{
    struct Case {
        QByteArray path;
        const char* type;
    };
    // The double suffix .tar.gz wins over .gz, README matches as a whole name, and a name that
    // matches nothing gets the general binary type. The byte e9 is not valid UTF-8 here, yet the
    // suffix after it must still count.
    const Case cases[] = {
        {"/home/ada/clip.mp4", "video/mp4"},
        {"/home/ada/CLIP.MP4", "video/mp4"},
        {"/home/ada/backup.tar.gz", "application/x-compressed-tar"},
        {"/home/ada/README", "text/x-readme"},
        {"/home/ada/data", "application/octet-stream"},
        {"/home/ada/caf\xe9.pdf", "application/pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileIcons::mimeTypeName(FilePath(c.path)), QString::fromLatin1(c.type)) << c.path.constData();
}
