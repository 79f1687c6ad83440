#pragma once

#include "design/KVNavTab.h"

#include <QList>
#include <QWidget>

class KVNavTabButton;

// The segmented bar that switches the main window's screens: one
// KVNavTabButton per tab, in order, 4 points apart and 4 points inside a
// KVColor::surface capsule with a KVColor::border outline, rounded with radius
// 11; 36 points high, as wide as its tabs. Read as a container "Sections"
// whose tabs stay separately reachable.
//
// The caller owns the selected tab: setSelection() shows it, and clicking a
// tab shows it selected and emits tabSelected with it (also when it was
// selected already).
class KVNavBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 36;
    static constexpr int padding = 4;
    static constexpr int tabSpacing = 4;
    static constexpr int cornerRadius = 11;

    explicit KVNavBar(KVNavTab selection, QWidget* parent = nullptr);

    void setSelection(KVNavTab selection);
    KVNavTab selection() const { return selection_; }

    // The button of `tab`.
    KVNavTabButton* button(KVNavTab tab) const;

signals:
    void tabSelected(KVNavTab tab);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KVNavTab selection_;
    QList<KVNavTabButton*> buttons;
};
