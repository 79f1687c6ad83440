#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A page of the gallery: rows of samples, each sample a view in one state,
// rendered on its own (so each can be hovered, pressed or focused) and then
// composed into one picture with a caption per row and a label per sample.
class Gallery {
public:
    struct Sample {
        QString label;
        QWidget* widget;
        // The size to render at; width 0 or less: the size hint; height 0 or
        // less: the height the widget wants at that width.
        QSize size;
        // A widget inside `widget` to give keyboard focus (as if reached with
        // Tab) once shown; nullptr leaves nothing focused.
        QWidget* focus = nullptr;
    };

    // Adds a row of samples; the gallery owns the widgets.
    void row(const QString& caption, std::vector<Sample> samples);

    // Renders every sample and composes the page.
    QImage render();

    // Writes `image` as <name>.png into the gallery folder; returns the path.
    static QString save(const QImage& image, const QString& name);

    // Shows `widget` on the window background and renders it, with keyboard
    // focus on `focus` (or on nothing).
    static QImage renderWidget(QWidget* widget, QSize size = QSize(), QWidget* focus = nullptr);

private:
    struct Row {
        QString caption;
        std::vector<Sample> samples;
    };
    std::vector<Row> rows;
    std::vector<std::unique_ptr<QWidget>> owned;
};

// Whether a rendering succeeded at a sane size and shows something besides
// the background.
::testing::AssertionResult isSaneRendering(const QImage& image);
