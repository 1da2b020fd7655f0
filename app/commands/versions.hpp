#pragma once
// The commands through which the front end's pickers list game and loader versions.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> minecraft_versions_command(const Args& args,
                                                                    Services& services);
std::expected<BlockingWork, std::string> loader_versions_command(const Args& args,
                                                                 Services& services);
std::expected<BlockingWork, std::string> supported_loaders_command(const Args& args,
                                                                   Services& services);

}  // namespace app
