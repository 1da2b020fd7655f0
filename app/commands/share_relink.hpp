#pragma once
// Relinking an instance to a share repository, and resyncing it from its shared pack.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> relink_share_command(const Args& args, Services& services);
CommandResult sync_from_shared_command(const Args& args, Services& services);

}  // namespace app
