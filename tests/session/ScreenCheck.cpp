// kuvro_screen_check: what a screenshot shows of a Kuvro main window.
//
//   kuvro_screen_check grab SHOT.png    saves the whole screen of the display
//                                       it runs on (X11) as SHOT.png
//   kuvro_screen_check find SHOT.png    prints "WIDTH HEIGHT LEFT TOP PAINTED":
//                                       the box around every pixel of the
//                                       window's background colour, in device
//                                       pixels, and the per cent of the box
//                                       painted in other colours (text,
//                                       cards, bars); exits 1 when the
//                                       screenshot holds no such pixel
//
// The desktop-session smoke test runs it beside the real program.
#include "design/KVColor.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: kuvro_screen_check grab|find SHOT.png\n", stderr);
    return 2;
}

int grab(int argc, char** argv, const QString& file)
{
    QGuiApplication application(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    const QPixmap shot = screen->grabWindow(0);
    return !shot.isNull() && shot.save(file, "PNG") ? 0 : 1;
}

int find(const QString& file)
{
    QImage shot(file);
    if (shot.isNull()) {
        std::fprintf(stderr, "kuvro_screen_check: cannot read %s\n", qPrintable(file));
        return 2;
    }
    shot = shot.convertToFormat(QImage::Format_RGB32);
    // By colour alone, the alpha byte left out.
    const auto isBackground = [background = KVColor::background.rgb() & 0xffffff](QRgb pixel) {
        return (pixel & 0xffffff) == background;
    };
    int left = shot.width(), top = shot.height(), right = -1, bottom = -1;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if (!isBackground(line[x]))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return 1;
    qint64 painted = 0;
    for (int y = top; y <= bottom; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = left; x <= right; ++x)
            painted += !isBackground(line[x]);
    }
    const qint64 area = qint64(right - left + 1) * (bottom - top + 1);
    std::printf("%d %d %d %d %d\n", right - left + 1, bottom - top + 1, left, top, int(painted * 100 / area));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return usage();
    const QString command = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    if (command == QLatin1String("grab"))
        return grab(argc, argv, file);
    if (command == QLatin1String("find"))
        return find(file);
    return usage();
}
