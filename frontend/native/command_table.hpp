#pragma once
// The shipped command table: the 172 names the front end calls, each with its kind. A command
// whose handler is not part of this build answers that it is not available.

#include "native/commands.hpp"
#include "native/launch_worker.hpp"

namespace native {

CommandTable command_table(LaunchFlow flow);
CommandTable shipped_command_table();

}  // namespace native
