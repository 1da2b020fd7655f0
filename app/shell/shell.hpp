#pragma once
// The desktop web-view shell: window `main` with the embedded front end, the channel between
// its page and the back end, the tray, one running copy per user, native dialogs, the opener
// and restarts. This is all the start-up sees of it; each platform implements it in files of
// its own (here GTK 3, WebKitGTK and an AppIndicator tray).

#include <string>
#include <vector>

#include "app/shell/app_config.hpp"

namespace app::shell {

// The exit code of a start that could not be built or set up.
inline constexpr int kExitFatal = 101;

// Runs the application until it ends; `args` are the arguments after the program path. A copy
// already running for this user gets the arguments instead, and this start answers 0 at once.
// Otherwise the answer is 0 once the tray's Quit or the last window's close ended it, or after
// a restart has started the new copy; kExitFatal when the shell could not be built ("error
// while building Vexorane Launcher: ...") or the set-up step failed ("Failed to setup app:
// ..."), each reported on standard error.
int run_application(const AppConfig& config, const std::vector<std::string>& args);

}  // namespace app::shell
