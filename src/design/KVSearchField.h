#pragma once

#include <QString>
#include <QWidget>

class QAbstractButton;
class QLineEdit;

// A search box: the symbol "magnifyingglass", a one-line text field with
// `placeholder` as its prompt, and, only while the text is not empty, a clear
// button ("xmark.circle.fill", read as "Clear search") that empties it. 28
// points high, 10 points left and right, 6 between the parts, on
// KVColor::surfaceRaised with a KVColor::border outline, rounded with radius 7.
// Text in KVFont::body and KVColor::textPrimary; symbols in
// KVFont::captionMedium's size and KVColor::textTertiary.
//
// The caller owns the text: setText() shows it, and textEdited is emitted
// with the new text after every edit and after the clear button. Return and
// focus changes do nothing else.
//
// Keys in the field: Escape empties it as the clear button does (the field
// takes Escape before any shortcut of the window); Escape in the empty field
// and Down ask to leave it (leaveRequested), for the screen to move the
// focus on, to the list the field searches.
class KVSearchField : public QWidget {
    Q_OBJECT

public:
    static constexpr int fieldHeight = 28;

    KVSearchField(const QString& placeholder, const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

    QLineEdit* lineEdit() const { return lineEdit_; }
    QAbstractButton* clearButton() const { return clearButton_; }

    // Whether the clear button shows for `text`: when it has any character.
    static bool showsClearButton(const QString& text) { return !text.isEmpty(); }

signals:
    void textEdited(const QString& text);
    // Escape in the empty field, or Down: `key` says which.
    void leaveRequested(Qt::Key key);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edited(const QString& text);

    QLineEdit* lineEdit_;
    QAbstractButton* clearButton_;
};
