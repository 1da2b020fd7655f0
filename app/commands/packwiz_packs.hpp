#pragma once
// packwiz packs seen from the front end: their optional mods and flavor groups, their branches,
// and the branch and flavors of a packwiz instance.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> inspect_packwiz_command(const Args& args,
                                                                 Services& services);
std::expected<BlockingWork, std::string> inspect_packwiz_flavors_command(const Args& args,
                                                                         Services& services);
std::expected<BlockingWork, std::string> set_packwiz_flavors_command(const Args& args,
                                                                     Services& services);
std::expected<BlockingWork, std::string> switch_packwiz_branch_command(const Args& args,
                                                                       Services& services);
std::expected<BlockingWork, std::string> list_packwiz_branches_command(const Args& args,
                                                                       Services& services);

}  // namespace app
