// An icon made on first use: nothing is made until the icon is drawn or
// measured, it is made once, and what is drawn is the made icon's.
#include "DesignTestSupport.h"

#include "design/DeferredIconEngine.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

// A one-colour icon with a single 16 by 16 pixmap: the colour shows whose drawing it is, and the
// single size is what the size checks expect.
QIcon square(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

class DeferredIconEngineTest : public DesignTest {};

TEST_F(DeferredIconEngineTest, MakesTheIconOnceWhenItIsFirstUsed)
{
    int made = 0;
    // The QIcon below takes ownership of the engine; the raw pointer is kept only to ask isMade()
    // while that icon lives.
    auto* engine = new DeferredIconEngine([&made] {
        ++made;
        return square(Qt::red);
    });
    const QIcon icon(engine);
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(made, 0) << "asking whether there is an icon makes none";
    EXPECT_FALSE(engine->isMade());

    const QImage drawn = icon.pixmap(QSize(16, 16)).toImage();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(engine->isMade());
    EXPECT_EQ(QColor(drawn.pixel(8, 8)), QColor(Qt::red));

    // Asking for 32 by 32 gives 16 by 16, since a pixmap icon is not scaled up: the answer comes
    // from the made icon.
    EXPECT_EQ(icon.actualSize(QSize(32, 32)), QSize(16, 16));
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(16, 16)});
    QImage painted(16, 16, QImage::Format_ARGB32_Premultiplied);
    // Cleared first, so that a red pixel can only come from paint().
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    icon.paint(&painter, QRect(0, 0, 16, 16));
    painter.end();
    EXPECT_EQ(QColor(painted.pixel(8, 8)), QColor(Qt::red));
    EXPECT_EQ(made, 1) << "made once, whatever is asked of it after";
}

TEST_F(DeferredIconEngineTest, ACopyMakesItsOwnIconWhenItIsUsed)
{
    int made = 0;
    const DeferredIconEngine engine([&made] {
        ++made;
        return square(Qt::blue);
    });
    // clone() hands the caller a new engine to own. Both engines run the same function and so
    // raise the same counter; one making in total, with the first engine still unmade, shows that
    // the copy made its own.
    std::unique_ptr<QIconEngine> copy(engine.clone());
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(copy->isNull());
    EXPECT_EQ(QColor(copy->pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off).toImage().pixel(4, 4)), QColor(Qt::blue));
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(engine.isMade());
}
