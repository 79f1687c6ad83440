#pragma once

#include <QIcon>
#include <QIconEngine>
#include <functional>
#include <optional>

// An icon made only when it is first drawn or measured: for icons a widget
// asks for while it is built but seldom shows (a menu bar's overflow
// button), whose making may load an image reader or icon engine plugin.
// Copies share nothing: each makes its icon when it is first needed.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> maker);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    // Not null, without making the icon: what is deferred is an icon.
    bool isNull() override { return false; }

    bool isMade() const { return made.has_value(); }

private:
    QIcon& icon();

    std::function<QIcon()> make;
    std::optional<QIcon> made;
};
