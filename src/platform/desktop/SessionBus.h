#pragma once

#include <QByteArray>

// Whether the desktop session offers a D-Bus session bus, and keeping this
// process from starting one when it offers none. Without a bus address,
// libdbus "auto-launches" a bus daemon of its own on the first connection
// (through dbus-launch, where the X display is set); that daemon outlives
// Kuvro and is nobody's. Kuvro then does without a bus: one running copy is
// kept by a lock file, and Show in Folder opens the folder.
namespace SessionBus {

// The variable that names the session bus.
inline constexpr const char* addressVariable = "DBUS_SESSION_BUS_ADDRESS";
// What that variable holds for a process that is to use no bus: an address
// libdbus and GLib both refuse at once.
inline constexpr const char* noBusAddress = "disabled:";

// Whether a session bus is offered to a process whose bus address variable
// holds `address` and whose runtime folder is `runtimeFolder`: an address is
// set, or the user's bus socket ($XDG_RUNTIME_DIR/bus, a socket of this
// user's) is there, which libdbus uses when no address is set.
bool isOffered(const QByteArray& address, const QByteArray& runtimeFolder);

// The same for this process's environment.
bool isOffered();

// Where no bus is offered, sets the address variable of this process to
// noBusAddress, so that neither Kuvro nor Qt (its accessibility bridge, its
// desktop services) nor a program started from here launches one. Call
// before the QApplication exists.
void keepFromAutoLaunching();

} // namespace SessionBus
