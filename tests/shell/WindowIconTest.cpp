// The windows' icon is compiled in as PNG renderings of the application's
// SVG; the window manager must be handed the same pictures at the same sizes
// as when the icon was drawn from the SVG by Qt's SVG icon engine.
#include "shell/WindowIcon.h"

#include "settings/AppResources.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

TEST(WindowIconTest, OffersTheCompiledInSizesOnly)
{
    QList<QSize> expected;
    for (const int size : WindowIcon::sizes())
        expected.append(QSize(size, size));
    EXPECT_EQ(WindowIcon::make().availableSizes(), expected);
    EXPECT_EQ(WindowIcon::sizes(), (QList<int>{16, 32, 64, 128}));
}

TEST(WindowIconTest, EachSizeIsTheSvgDrawnAtThatSize)
{
    AppResources::initialize();
    const QIcon drawn(QString::fromLatin1(AppResources::iconPath));
    const QIcon icon = WindowIcon::make();
    for (const int size : WindowIcon::sizes()) {
        const QImage compiled = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(compiled.size(), QSize(size, size)) << size;
        const QImage reference = drawn.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(reference.size(), QSize(size, size)) << "the SVG icon engine drew nothing at " << size;
        EXPECT_EQ(compiled.convertToFormat(QImage::Format_ARGB32), reference.convertToFormat(QImage::Format_ARGB32))
            << size;
    }
}
