#pragma once
// The launcher's own commands: restarting and the self-update's block reason.

#include "app/frame/command.hpp"

namespace app {

// restart_app: the process ends, so the page is not expected to see the answer. A program
// without the window (vexora-harness) has nothing to restart.
Answer<void> restart_app_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand restart_app_command{restart_app_handler};
// Nothing blocks the self-update, so there is never a reason to show.
Answer<std::optional<std::string>> update_block_reason_handler(const NoArgs& args,
                                                               Services& services);
inline constexpr SyncCommand update_block_reason_command{update_block_reason_handler};

}  // namespace app
