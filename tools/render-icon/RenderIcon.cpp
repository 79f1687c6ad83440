// Renders the application icon, an SVG file, into square PNG files for the
// icon theme's fixed sizes (hicolor/NxN/apps), which panels and menus that do
// not read SVG use.
//
// Usage: kuvro_render_icon <icon.svg> <output folder> <name.png> <size>...
// writes <output folder>/<size>x<size>/<name.png> for each size.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fputs("usage: kuvro_render_icon <icon.svg> <output folder> <name.png> <size>...\n", stderr);
        return 2;
    }
    // The icon is shapes only: drawing it into an image needs no application
    // object, so no display and no runtime folder.
    QSvgRenderer icon(QString::fromLocal8Bit(argv[1]));
    if (!icon.isValid()) {
        std::fprintf(stderr, "kuvro_render_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int index = 4; index < argc; ++index) {
        const int size = QByteArray(argv[index]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "kuvro_render_icon: %s is not a size\n", argv[index]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        icon.render(&painter);
        painter.end();
        const QString folder = QStringLiteral("%1x%1").arg(size);
        output.mkpath(folder);
        const QString file = output.filePath(folder + u'/' + name);
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "kuvro_render_icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
