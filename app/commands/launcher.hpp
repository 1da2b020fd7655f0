#pragma once
// The launcher's own commands: restarting and the self-update's block reason.

#include "app/frame/command.hpp"

namespace app {

// restart_app: the process ends, so the page is not expected to see the answer. A program
// without the window (vexora-harness) has nothing to restart.
CommandResult restart_app_command(const Args& args, Services& services);
// Nothing blocks the self-update, so there is never a reason to show.
CommandResult update_block_reason_command(const Args& args, Services& services);

}  // namespace app
