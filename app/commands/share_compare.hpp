#pragma once
// An instance against its share repository: differences, pending changes, repository facts.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> share_diff_command(const Args& args, Services& services);
std::expected<BlockingWork, std::string> share_pending_changes_command(const Args& args,
                                                                       Services& services);
std::expected<BlockingWork, std::string> share_repo_info_command(const Args& args,
                                                                 Services& services);

}  // namespace app
