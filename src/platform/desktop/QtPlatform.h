#pragma once

#include <QStringView>

// Facts about the Qt platform plugin a program runs on, by the name
// QGuiApplication::platformName() gives it.
namespace QtPlatform {

// Whether `platformName` is Wayland's plugin: "wayland", or a variant of it
// such as "wayland-egl".
inline bool isWayland(QStringView platformName)
{
    return platformName.startsWith(u"wayland");
}

} // namespace QtPlatform
