#pragma once
// The application object behind the one running copy: a GApplication (the single-instance name
// on the session bus, actions, activation) that carries a launch's startup id from a second start
// to the window it raises. Not GtkApplication: its start looks for a session manager and then
// for the inhibit portal, synchronously, which can start the portal service and hold the first
// window back by a third of a second; the launcher uses neither.

#include <gio/gio.h>

namespace app::shell {

// A new application with this id and the default flags; the caller owns the reference.
GApplication* new_desktop_application(const char* id);

}  // namespace app::shell
