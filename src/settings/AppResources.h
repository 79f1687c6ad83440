#pragma once

#include <QString>

// The program's own resources compiled into the settings library from
// resources/: the link configuration and the application icon.
namespace AppResources {

// The scalable application icon (SVG).
inline constexpr char iconPath[] = ":/kuvro/kuvro.svg";

// Registers the resources with Qt; safe to call again. Anything that reads
// them calls this first (a static library's resources are not registered
// on their own).
void initialize();

} // namespace AppResources
