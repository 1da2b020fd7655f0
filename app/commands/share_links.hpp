#pragma once
// Handing a shared pack on: its install link, its `.packwiz` file in Downloads, and reading a
// share link or share file the user opened.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> share_link_command(const Args& args, Services& services);
std::expected<BlockingWork, std::string> write_share_file_command(const Args& args,
                                                                  Services& services);
CommandResult resolve_packwiz_share_command(const Args& args, Services& services);

}  // namespace app
