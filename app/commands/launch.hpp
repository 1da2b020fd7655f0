#pragma once
// The commands that start and control running work: launch, stop, cancel and the running list.
// Handled inside the dispatcher, they work on the run-control members of the state and answer
// at once.

#include "app/frame/command.hpp"
#include "app/frame/launch_worker.hpp"

namespace app {

CommandResult stop_command(const Args& args, Services& services);
CommandResult cancel_op_command(const Args& args, Services& services);
CommandResult get_running_command(const Args& args, Services& services);
// `launch` starts a worker that runs the given flow.
SyncHandler launch_command(LaunchFlow flow);

}  // namespace app
