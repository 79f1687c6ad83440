#pragma once

#include "design/KVNavTab.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class TabScreenInputsProtocol;
class TabScreenProtocol;

// The spare screens of a root view, so that a switch costs no more than a
// frame: for each spared tab whose screen may be built now, a screen built
// beforehand, hidden and outside any layout, polished and laid out at the
// size of the content it will show in, with what its first feed would build
// already made from the figures of that moment. Never shown, fed nor
// painted while spare, it is the screen the switch to its tab takes; it then
// starts afresh like a screen built at the switch. One is built per call,
// so that input and paints go between.
class SpareScreens {
public:
    // Makes a new screen of a tab inside the content.
    using MakeScreen = std::function<TabScreenProtocol*(KVNavTab)>;
    // Whether a spare of the tab may be built now (not for the tab shown).
    using MayBuild = std::function<bool(KVNavTab)>;

    // `content` is where the screens show; it and `inputs` must outlive them.
    SpareScreens(QWidget& content, TabScreenInputsProtocol& inputs, MakeScreen makeScreen, MayBuild mayBuildNow);

    // The tabs whose screens are built ahead as spares: those that take
    // about a frame or more to build and lay out (the Overview, Storage and
    // Cleanup). Large Files and Apps build within a few milliseconds, and a
    // spare of theirs would only hold memory.
    static QList<KVNavTab> defaultSparedTabs();
    const QList<KVNavTab>& sparedTabs() const { return sparedTabs_; }
    // Spares already built for tabs no longer spared are dropped.
    void setSparedTabs(QList<KVNavTab> tabs);

    // The spare screen ready for the tab, or nullptr.
    QWidget* spare(KVNavTab tab) const;
    // The tab's spare, taken out of the spares, or nullptr.
    TabScreenProtocol* take(KVNavTab tab);
    // Drops the tab's spare: hidden, it has nothing under way and goes at once.
    void discard(KVNavTab tab);
    // Builds the first spare missing, if any; whether it built one.
    bool buildNext();

private:
    bool wants(KVNavTab tab) const;

    // A spare, and the widget it is (gone with the content).
    struct Spare {
        TabScreenProtocol* screen = nullptr;
        QPointer<QWidget> widget;
    };

    QWidget& contentArea;
    TabScreenInputsProtocol& screenInputs;
    MakeScreen make;
    MayBuild mayBuild;
    QList<KVNavTab> sparedTabs_ = defaultSparedTabs();
    // Per tab (in the order of KVNavTab::allCases()).
    std::array<Spare, KVNavTab::caseCount> spares;
};
