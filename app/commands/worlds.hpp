#pragma once
// The worlds of an instance and what belongs to them: the world list, icons and deletion,
// backups and exports, datapacks, stars, screenshots and the server list.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> list_worlds_command(const Args& args, Services& services);
CommandResult world_icon_command(const Args& args, Services& services);
CommandResult delete_world_command(const Args& args, Services& services);

std::expected<BlockingWork, std::string> backup_world_command(const Args& args, Services& services);
std::expected<BlockingWork, std::string> list_world_backups_command(const Args& args,
                                                                    Services& services);
std::expected<BlockingWork, std::string> export_world_command(const Args& args, Services& services);
CommandResult toggle_star_command(const Args& args, Services& services);
CommandResult list_screenshots_command(const Args& args, Services& services);
CommandResult delete_screenshot_command(const Args& args, Services& services);

std::expected<BlockingWork, std::string> list_datapacks_command(const Args& args,
                                                                Services& services);
std::expected<BlockingWork, std::string> install_datapack_command(const Args& args,
                                                                  Services& services);
CommandResult set_datapack_enabled_command(const Args& args, Services& services);
CommandResult remove_datapack_command(const Args& args, Services& services);

std::expected<BlockingWork, std::string> list_servers_command(const Args& args, Services& services);
CommandResult save_servers_command(const Args& args, Services& services);

}  // namespace app
