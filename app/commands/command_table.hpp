#pragma once
// The shipped command table: the 172 names the front end calls, each with its kind. A command
// whose handler is not part of this build answers that it is not available.

#include "app/frame/command.hpp"
#include "app/frame/launch_worker.hpp"

namespace app {

CommandTable command_table(LaunchFlow flow);
CommandTable shipped_command_table();

}  // namespace app
