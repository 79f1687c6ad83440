/*
 * Renders sample widgets one at a time and composes the pictures into a captioned page. row()
 * collects samples and takes ownership of their widgets; render() then passes each through
 * renderWidget(), which shows it, restores its focus and pressed state and grabs it. The page is
 * made in two passes, first measuring and then drawing, and both have to add the same heights and
 * gaps. save() and isSaneRendering() work on any finished image, so they also serve a single
 * widget's rendering.
 */
#include <gtest/gtest.h>

#include "Gallery.h"

#include "design/KVColor.h"
#include "design/KVFont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QPainter>

namespace {
// Page spacing in pixels, used by both passes of Gallery::render().
constexpr int margin = 24;
constexpr int captionGap = 8;
constexpr int labelGap = 6;
constexpr int sampleGap = 20;
constexpr int rowGap = 22;
} // namespace

void Gallery::row(const QString& caption, std::vector<Sample> samples)
{
    // Ownership is taken before `samples` is moved from below. The rows keep plain pointers, valid
    // as long as the gallery lives. A widget may be in one sample only, or it would be deleted
    // twice.
    for (const Sample& sample : samples)
        owned.emplace_back(sample.widget);
    rows.push_back({caption, std::move(samples)});
}

QImage Gallery::renderWidget(QWidget* widget, QSize size, QWidget* focus)
{
    // The widget fills its own background with the window colour, so the grab shows it as it would
    // look on a screen.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, KVColor::background);
    widget->setPalette(palette);
    widget->setBackgroundRole(QPalette::Window);
    widget->ensurePolished();
    if (widget->layout())
        widget->layout()->activate();
    // QSize() takes the size hint, raised to the minimum size hint; QSize(320, 0) keeps the width
    // of 320 and asks the widget for the height that goes with it.
    if (size.width() <= 0) {
        size = widget->sizeHint().expandedTo(widget->minimumSizeHint());
        if (widget->hasHeightForWidth())
            size.setHeight(widget->heightForWidth(size.width()));
    } else if (size.height() <= 0) {
        size.setHeight(widget->hasHeightForWidth() ? widget->heightForWidth(size.width())
                                                   : widget->sizeHint().height());
    }
    // Showing and focusing release a pressed button (a focus change ends a
    // press): note the pressed ones and press them again before the grab.
    QList<QAbstractButton*> down;
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isDown())
        down << button;
    // findChildren() leaves out the widget itself, hence the separate check above.
    for (QAbstractButton* button : widget->findChildren<QAbstractButton*>())
        if (button->isDown())
            down << button;
    widget->resize(size);
    widget->move(3000, 3000); // away from the pointer
    widget->show();
    QApplication::processEvents();
    if (widget->layout())
        widget->layout()->activate();
    // Keyboard focus only takes effect in an active window, so activation and its events come
    // before setFocus().
    widget->activateWindow();
    QApplication::processEvents();
    // A shown window focuses its first field; a gallery sample shows focus
    // only where it asks for it.
    if (focus) {
        focus->setFocus(Qt::TabFocusReason);
        // Styles read this window attribute to decide whether to draw focus as reached by
        // keyboard.
        widget->setAttribute(Qt::WA_KeyboardFocusChange);
    } else if (QWidget* current = widget->focusWidget()) {
        current->clearFocus();
    }
    // Comes after the last focus change, which would release the buttons again.
    for (QAbstractButton* button : down)
        button->setDown(true);
    QApplication::processEvents();
    return widget->grab().toImage();
}

QImage Gallery::render()
{
    const QFont captionFont = KVFont::headline();
    const QFont labelFont = KVFont::caption();
    const QFontMetrics captionMetrics(captionFont);
    const QFontMetrics labelMetrics(labelFont);

    struct Rendered {
        QString label;
        QImage image;
    };
    // One entry for each row, in the same order, so the drawing pass can use one index for both.
    std::vector<std::vector<Rendered>> images;
    int width = 0;
    int height = margin;
    for (Row& row : rows) {
        std::vector<Rendered> line;
        int rowWidth = 0;
        int rowHeight = 0;
        for (const Sample& sample : row.samples) {
            QImage image = renderWidget(sample.widget, sample.size, sample.focus);
            // A sample's column is as wide as the wider of picture and label: a 100 pixel picture
            // with a 130 pixel label takes 130, plus the gap of 20.
            const int w = std::max(image.width(), labelMetrics.horizontalAdvance(sample.label));
            rowWidth += w + sampleGap;
            rowHeight = std::max(rowHeight, image.height());
            line.push_back({sample.label, std::move(image)});
        }
        // Drops the gap after the last sample. A row without samples comes to -20 here, which
        // max() ignores.
        width = std::max(width, rowWidth - sampleGap);
        if (!row.caption.isEmpty())
            height += captionMetrics.height() + captionGap;
        height += rowHeight + labelGap + labelMetrics.height() + rowGap;
        images.push_back(std::move(line));
    }
    width += 2 * margin;
    // The height already ends in the last row's gap of 22; adding 24 - 22 = 2 turns it into the
    // bottom margin.
    height += margin - rowGap;

    QImage page(QSize(width, height), QImage::Format_ARGB32_Premultiplied);
    page.fill(KVColor::background);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::TextAntialiasing);
    int y = margin;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].caption.isEmpty()) {
            painter.setFont(captionFont);
            painter.setPen(KVColor::textSecondary);
            // drawText() takes the baseline, so the ascent is added to place the top of the text
            // at y.
            painter.drawText(QPoint(margin, y + captionMetrics.ascent()), rows[r].caption);
            y += captionMetrics.height() + captionGap;
        }
        int x = margin;
        int rowHeight = 0;
        for (const Rendered& sample : images[r])
            rowHeight = std::max(rowHeight, sample.image.height());
        for (const Rendered& sample : images[r]) {
            painter.drawImage(QPoint(x, y), sample.image);
            painter.setFont(labelFont);
            painter.setPen(KVColor::textTertiary);
            // Labels hang below the tallest picture of the row, so they line up whatever the
            // height of their own sample.
            painter.drawText(QPoint(x, y + rowHeight + labelGap + labelMetrics.ascent()), sample.label);
            x += std::max(sample.image.width(), labelMetrics.horizontalAdvance(sample.label)) + sampleGap;
        }
        y += rowHeight + labelGap + labelMetrics.height() + rowGap;
    }
    return page;
}

QString Gallery::save(const QImage& image, const QString& name)
{
    // Next to the test program: build/tests/<library>/gallery.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gallery");
    // Creates the folder with any missing parents, and succeeds if it is there already.
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    image.save(path);
    return path;
}

::testing::AssertionResult isSaneRendering(const QImage& image)
{
    if (image.isNull())
        return ::testing::AssertionFailure() << "nothing was rendered";
    // The limits themselves pass: 40 x 20 and 4000 x 4000 are both accepted.
    if (image.width() < 40 || image.height() < 20 || image.width() > 4000 || image.height() > 4000)
        return ::testing::AssertionFailure() << "odd size " << image.width() << " x " << image.height();
    const QRgb first = image.pixel(0, 0);
    // Looks at every second pixel each way and stops at the first that differs from the top left
    // corner.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != first)
                return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the rendering is blank";
}
