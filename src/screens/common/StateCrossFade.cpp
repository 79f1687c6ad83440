#include "screens/common/StateCrossFade.h"

#include "design/KVAnimation.h"
#include "design/KVColor.h"

#include <QLayout>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Does now the layouts that `root` and the widgets inside it still owe: a
// text that grew in this turn of the event loop asks for its layout in an
// event of its own, still queued. The innermost first: each one that changes
// the size its widget asks for makes the one around it redo its own.
void layOutNow(QWidget* root)
{
    std::vector<std::pair<int, QLayout*>> layouts;
    const auto collect = [&layouts](const auto& self, QWidget* widget, int depth) -> void {
        if (widget->layout())
            layouts.emplace_back(depth, widget->layout());
        for (QObject* child : widget->children())
            if (auto* inner = qobject_cast<QWidget*>(child); inner && !inner->isWindow() && !inner->isHidden())
                self(self, inner, depth + 1);
    };
    collect(collect, root, 0);
    std::stable_sort(layouts.begin(), layouts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, layout] : layouts)
        layout->activate();
}

} // namespace

// The picture of the old child, drawn over the new child at a falling opacity.
// Takes no input: clicks reach the new child below it.
class StateCrossFade::Snapshot : public QWidget {
public:
    explicit Snapshot(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    // `pixmap`'s top left `size` (in points) is the picture.
    void setPicture(const QPixmap& pixmap, const QSize& size)
    {
        picture = pixmap;
        shownSize = size;
        update();
    }

    void setOpacity(double value)
    {
        opacity = std::clamp(value, 0.0, 1.0);
        update();
    }

    double shownOpacity() const { return isVisible() ? opacity : 0.0; }
    QSize pictureSize() const { return picture.isNull() ? QSize() : shownSize; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(opacity);
        const qreal ratio = picture.devicePixelRatio();
        painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(shownSize)), picture,
                           QRectF(QPointF(0, 0), QSizeF(shownSize) * ratio));
    }

private:
    QPixmap picture;
    QSize shownSize;
    double opacity = 1.0;
};

StateCrossFade::StateCrossFade(QWidget* parent) : QWidget(parent), snapshot(new Snapshot(this)) {}

StateCrossFade::~StateCrossFade() = default;

void StateCrossFade::setChild(QWidget* child)
{
    replace(child, nullptr);
}

void StateCrossFade::setChild(QWidget* child, KVMotion::Curve motion)
{
    replace(child, &motion);
}

void StateCrossFade::replace(QWidget* child, const KVMotion::Curve* motion)
{
    if (child == child_)
        return;
    QWidget* old = child_;
    QRect shown;
    if (motion && old && KVMotion::animationsEnabled() && old->isVisible()) {
        // The picture shows the old child as laid out for its last values.
        layOutNow(old);
        shown = old->visibleRegion().boundingRect();
    }
    const bool fadeOut = !shown.isEmpty() && !size().isEmpty();
    if (fadeOut) {
        // Only what is on screen: in a scrolling area the old child may be
        // many screens tall, and a picture of all of it would cost time and
        // memory in proportion to its length. The picture is on the window
        // background, so that the fade mixes the two states evenly wherever
        // the old one left the background bare. Its memory is kept for the
        // next change: fresh memory of a screenful costs more than drawing
        // the picture.
        // The memory is taken once for the largest picture the frame can
        // need (its width, the window's height).
        const qreal ratio = old->devicePixelRatioF();
        const QSize pixels = (QSizeF(shown.size()) * ratio).toSize();
        if (buffer.width() < pixels.width() || buffer.height() < pixels.height()) {
            const QSize largest = (QSizeF(width(), window()->height()) * ratio).toSize();
            buffer = QPixmap(pixels.expandedTo(largest));
        }
        buffer.setDevicePixelRatio(ratio);
        buffer.fill(KVColor::background);
        old->render(&buffer, QPoint(), QRegion(shown), QWidget::DrawChildren);
        snapshot->setGeometry(shown.translated(old->pos()));
        snapshot->setPicture(buffer, shown.size());
    }
    if (old) {
        old->hide();
        old->deleteLater();
    }
    child_ = child;
    if (child) {
        child->setParent(this);
        child->setGeometry(rect());
        child->show();
    }
    updateGeometry();
    if (!fadeOut) {
        endFade();
        return;
    }
    delete fade;
    fade = new KVAnimation(*motion, 1.0, this);
    connect(fade, &KVAnimation::valueChanged, this,
            [this, animation = fade] { snapshot->setOpacity(animation->value()); });
    connect(fade, &KVAnimation::finished, this, &StateCrossFade::endFade);
    snapshot->setOpacity(1.0);
    snapshot->raise();
    snapshot->show();
    fade->setTarget(0.0);
}

void StateCrossFade::endFade()
{
    snapshot->hide();
    snapshot->setPicture(QPixmap(), QSize());
    if (fade) {
        // It may still tick before it goes: nothing of it reaches us now.
        fade->disconnect(this);
        fade->deleteLater();
        fade = nullptr;
    }
}

bool StateCrossFade::isFading() const
{
    return snapshot->isVisible();
}

QRect StateCrossFade::fadingArea() const
{
    return snapshot->isVisible() ? snapshot->geometry() : QRect();
}

QSize StateCrossFade::fadingPictureSize() const
{
    return snapshot->pictureSize();
}

double StateCrossFade::fadingOpacity() const
{
    return snapshot->shownOpacity();
}

QSize StateCrossFade::sizeHint() const
{
    return child_ ? child_->sizeHint() : QSize(0, 0);
}

QSize StateCrossFade::minimumSizeHint() const
{
    return child_ ? child_->minimumSizeHint() : QSize(0, 0);
}

bool StateCrossFade::hasHeightForWidth() const
{
    return child_ && child_->hasHeightForWidth();
}

int StateCrossFade::heightForWidth(int width) const
{
    return child_ ? child_->heightForWidth(width) : -1;
}

bool StateCrossFade::event(QEvent* event)
{
    // The child's size hint changed: pass it on to the layout that holds us.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

void StateCrossFade::resizeEvent(QResizeEvent* event)
{
    if (child_)
        child_->setGeometry(QRect(QPoint(), event->size()));
    QWidget::resizeEvent(event);
}
