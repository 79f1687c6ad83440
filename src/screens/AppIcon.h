#pragma once

class QLabel;

// The picture of an application bundle in the Apps screen's rows and detail
// sheet. Bundles carry no icon the desktop can show, so every application
// gets the generic application picture: the icon theme's executable icon when
// a theme is installed, else the design symbol "app". Hidden from
// accessibility (the name beside it says what it is).
namespace AppIcon {

// A label of `side` x `side` points showing the picture.
QLabel* make(int side);

} // namespace AppIcon
