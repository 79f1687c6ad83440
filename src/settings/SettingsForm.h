#pragma once

#include <QScrollArea>
#include <QString>

class QLabel;
class QVBoxLayout;
class SettingsSection;

// A pane of the settings window: its sections in a column on the window
// background, scrolling when they are taller than the window.
class SettingsForm : public QScrollArea {
    Q_OBJECT

public:
    explicit SettingsForm(QWidget* parent = nullptr);

    // Appends a section with `header` (none when empty).
    SettingsSection* addSection(const QString& header = QString());

    // A caption in KVFont::caption and the secondary text colour that wraps
    // and is never cut.
    static QLabel* caption(const QString& text);
    // Running text in the body font and the primary text colour, wrapped.
    static QLabel* text(const QString& text);

private:
    QVBoxLayout* column;
};
