#pragma once
// The commands handled inside the dispatcher: they control running work through the run-control
// members of the state and answer at once.

#include "native/commands.hpp"
#include "native/launch_worker.hpp"

namespace native {

CommandResult stop_command(const Args& args, Services& services);
CommandResult cancel_op_command(const Args& args, Services& services);
CommandResult get_running_command(const Args& args, Services& services);
// `launch` starts a worker that runs the given flow.
SyncHandler launch_command(LaunchFlow flow);
CommandResult start_microsoft_login_command(const Args& args, Services& services);
CommandResult featured_packs_command(const Args& args, Services& services);
CommandResult clear_ms_login_cookies_command(const Args& args, Services& services);

}  // namespace native
