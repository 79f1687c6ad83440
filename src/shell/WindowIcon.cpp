#include "shell/WindowIcon.h"

#include <QImageReader>
#include <QPixmap>

namespace WindowIcon {

QList<int> sizes()
{
    return {16, 32, 64, 128};
}

QIcon make()
{
    QIcon icon;
    for (const int size : sizes()) {
        // Read as PNG, named: left to find the format from the contents, Qt
        // would first load every image-format plugin to ask each of them.
        QImageReader reader(QStringLiteral(":/kuvro/window-icon/%1x%1/com.solvantrek.kuvro.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace WindowIcon
