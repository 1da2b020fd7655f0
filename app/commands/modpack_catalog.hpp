#pragma once
// Finding modpacks on Modrinth and CurseForge: search, filter options, versions, and the status
// of an instance's pack.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> search_modpacks_command(const Args& args,
                                                                 Services& services);
std::expected<BlockingWork, std::string> modpack_filter_options_command(const Args& args,
                                                                        Services& services);
std::expected<BlockingWork, std::string> modpack_versions_command(const Args& args,
                                                                  Services& services);
std::expected<BlockingWork, std::string> modpack_status_command(const Args& args,
                                                                Services& services);

}  // namespace app
