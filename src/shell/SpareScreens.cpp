#include "shell/SpareScreens.h"

#include "design/SettleMotions.h"
#include "screens/common/TabScreenProtocol.h"

#include <utility>

SpareScreens::SpareScreens(QWidget& content, TabScreenInputsProtocol& inputs, MakeScreen makeScreen,
                           MayBuild mayBuildNow)
    : contentArea(content), screenInputs(inputs), make(std::move(makeScreen)), mayBuild(std::move(mayBuildNow))
{
}

QList<KVNavTab> SpareScreens::defaultSparedTabs()
{
    return {KVNavTab::overview, KVNavTab::storage, KVNavTab::cleanup};
}

void SpareScreens::setSparedTabs(QList<KVNavTab> tabs)
{
    sparedTabs_ = std::move(tabs);
    for (KVNavTab tab : KVNavTab::allCases()) {
        if (!sparedTabs_.contains(tab))
            discard(tab);
    }
}

QWidget* SpareScreens::spare(KVNavTab tab) const
{
    return spares[size_t(tab.id())].widget;
}

TabScreenProtocol* SpareScreens::take(KVNavTab tab)
{
    Spare taken = std::exchange(spares[size_t(tab.id())], {});
    return taken.widget ? taken.screen : nullptr;
}

void SpareScreens::discard(KVNavTab tab)
{
    delete std::exchange(spares[size_t(tab.id())], {}).widget.data();
}

bool SpareScreens::wants(KVNavTab tab) const
{
    return !spare(tab) && sparedTabs_.contains(tab) && mayBuild(tab);
}

bool SpareScreens::buildNext()
{
    for (KVNavTab tab : KVNavTab::allCases()) {
        if (!wants(tab))
            continue;
        TabScreenProtocol* screen = make(tab);
        QWidget* widget = screen->screenWidget();
        // What the screen would build at its first feed is built now, from
        // the figures of this moment; the feed at the switch still sets them all.
        screen->prepare(screenInputs);
        // Hidden and outside the layout until its tab is chosen; polished
        // now, so that showing it costs only its layout and paint.
        widget->hide();
        widget->resize(contentArea.size());
        widget->ensurePolished();
        settleMotions(widget);
        spares[size_t(tab.id())] = {screen, widget};
        return true;
    }
    return false;
}
