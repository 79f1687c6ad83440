#pragma once

#include <QAbstractButton>
#include <QUrl>

#include <functional>

// A link of the settings window: its title in the accent colour (underlined
// while the pointer is over it), the address as its tooltip; a click, or
// Space while it has the keyboard, hands the address to `open`.
class SettingsLink : public QAbstractButton {
    Q_OBJECT

public:
    using OpenUrl = std::function<void(const QUrl& url)>;

    SettingsLink(const QString& title, const QUrl& url, OpenUrl open, QWidget* parent = nullptr);

    const QUrl& url() const { return url_; }

    // The system's handling of a web address (the default browser).
    static void openInBrowser(const QUrl& url);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QUrl url_;
};
