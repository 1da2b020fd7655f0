#pragma once
// How the web process runs the page's script. The launcher's pages run short, event-driven code,
// which the engine's interpreter runs quickly enough; its compilers would keep their own code and
// the machine code they make in the web process for as long as it runs (about 10 MB of a window's
// 280 on the play view).

#include <vector>

#include "app/shell/page_painting.hpp"

namespace app::shell {

// What to set for the web process before it starts: the script engine without its compilers,
// unless the user has chosen already.
std::vector<EnvironmentSetting> page_script_settings(const EnvironmentLookup& environment);

// Applies page_script_settings for this process's environment. Call before any thread starts
// and before the first web view.
void choose_page_script_engine();

}  // namespace app::shell
