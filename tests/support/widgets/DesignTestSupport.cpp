#include "DesignTestSupport.h"

#include "design/KVColor.h"
#include "design/KVMotion.h"
#include "design/KVTheme.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>

#include <ostream>

void DesignTest::SetUpTestSuite()
{
    ASSERT_TRUE(KVTheme::install()) << "the embedded fonts did not load";
}

void DesignTest::SetUp()
{
    KVMotion::setAnimationsEnabled(false);
}

namespace DesignTestSupport {

QImage render(QWidget* widget, QSize size)
{
    widget->ensurePolished();
    if (widget->layout())
        widget->layout()->activate();
    if (!size.isValid()) {
        size = widget->sizeHint();
        if (widget->hasHeightForWidth())
            size.setHeight(widget->heightForWidth(size.width()));
    }
    widget->resize(size);
    // Away from the pointer, so that showing the window sends no enter event.
    if (widget->isWindow())
        widget->move(3000, 3000);
    widget->show();
    QApplication::processEvents();
    if (widget->layout())
        widget->layout()->activate();
    QApplication::processEvents();
    // The widget's own painting over the window background, as it is seen
    // inside a screen.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(KVColor::background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor over(const QColor& top, const QColor& bottom)
{
    const double a = top.alphaF();
    auto channel = [a](double t, double b) { return t * a + b * (1.0 - a); };
    QColor result;
    result.setRgbF(static_cast<float>(channel(top.redF(), bottom.redF())),
                   static_cast<float>(channel(top.greenF(), bottom.greenF())),
                   static_cast<float>(channel(top.blueF(), bottom.blueF())));
    return result;
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance
           && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

void enter(QWidget* widget)
{
    const QPointF middle = QRectF(widget->rect()).center();
    QEnterEvent event(middle, widget->mapToGlobal(middle), widget->mapToGlobal(middle));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

void pressKey(QWidget* widget, int key, const QString& text)
{
    widget->setFocus(Qt::TabFocusReason);
    sendKey(widget, key, text);
}

void sendKey(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void sendKeyWith(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

void holdKey(QWidget* widget, int key, int repeats)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    for (int i = 0; i < repeats; ++i) {
        // Each event goes to whatever has the focus by then.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : widget;
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(target, &up);
        target = QApplication::focusWidget() ? QApplication::focusWidget() : widget;
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(target, &down);
    }
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : widget;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void click(QWidget* widget)
{
    clickAt(widget, QRectF(widget->rect()).center());
}

void clickAt(QWidget* widget, QPointF position)
{
    const QPointF global = widget->mapToGlobal(position);
    QMouseEvent press(QEvent::MouseButtonPress, position, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, position, global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void doubleClick(QWidget* widget)
{
    const QPointF position = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(position);
    clickAt(widget, position);
    QMouseEvent twice(QEvent::MouseButtonDblClick, position, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &twice);
    QMouseEvent release(QEvent::MouseButtonRelease, position, global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void moveTo(QWidget* widget, QPointF position)
{
    QMouseEvent event(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QAction* menuAction(const QWidget* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QStringList menuTitles(const QWidget* menu)
{
    QStringList titles;
    for (const QAction* action : menu->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

} // namespace DesignTestSupport

void PrintTo(const QColor& color, std::ostream* os)
{
    *os << color.name(QColor::HexArgb).toStdString();
}

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

std::ostream& operator<<(std::ostream& os, const QString& text)
{
    return os << text.toStdString();
}
