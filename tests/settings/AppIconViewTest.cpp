// The About pane's application icon: read through the SVG image-format
// plugin, it must look as the SVG drawn straight onto the pane at the icon's
// size.
#include "DesignTestSupport.h"

#include "settings/AppIconView.h"
#include "settings/AppResources.h"

#include "design/KVColor.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdlib>

namespace {

// The largest difference of one colour channel between two images of the
// same size.
int largestChannelDifference(const QImage& first, const QImage& second)
{
    const QImage a = first.convertToFormat(QImage::Format_ARGB32);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

class AppIconViewTest : public DesignTest {};

TEST_F(AppIconViewTest, DrawsTheSvgAtItsSide)
{
    for (const int side : {16, 48, 100}) {
        AppIconView view(side);
        EXPECT_TRUE(view.isValid());
        EXPECT_EQ(view.sizeHint(), QSize(side, side));
        const QImage shown = DesignTestSupport::render(&view);
        ASSERT_EQ(shown.size(), QSize(side, side));

        AppResources::initialize();
        QSvgRenderer svg(QString::fromLatin1(AppResources::iconPath));
        ASSERT_TRUE(svg.isValid());
        QImage expected(side, side, QImage::Format_ARGB32_Premultiplied);
        expected.fill(KVColor::background);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, side, side));
        painter.end();
        // Drawn into its own picture first, an edge pixel may round apart by
        // a step or two; a missing, shifted or scaled icon differs by far more.
        EXPECT_LE(largestChannelDifference(shown, expected), 2) << side;
        QImage bare(side, side, QImage::Format_ARGB32_Premultiplied);
        bare.fill(KVColor::background);
        EXPECT_GT(largestChannelDifference(shown, bare), 64) << "no icon drawn at " << side;
    }
}

} // namespace
