#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

// The notices under a screen's header that report its last move to the
// Trash, 12 apart, the success notice first: a safe KVNotice with "Open
// Trash" and "Dismiss", and a danger KVNotice listing what could not be moved
// with "Dismiss". Hidden while it shows neither.
class TrashNoticeArea : public QWidget {
    Q_OBJECT

public:
    struct Notice {
        QString title;
        QStringList lines;
        friend bool operator==(const Notice&, const Notice&) = default;
    };

    explicit TrashNoticeArea(QWidget* parent = nullptr);

    // Shows the two notices (none for absent); unchanged notices stay as they are.
    void setNotices(const std::optional<Notice>& moved, const std::optional<Notice>& failed);

    std::function<void()> onOpenTrash;
    std::function<void()> onDismissMoved;
    std::function<void()> onDismissFailures;

private:
    void rebuild();

    QVBoxLayout* column;
    std::optional<Notice> movedShown;
    std::optional<Notice> failedShown;
};
