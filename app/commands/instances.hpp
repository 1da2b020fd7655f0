#pragma once
// The commands through which the front end reads and changes instances.

#include "app/frame/command.hpp"

namespace app {

CommandResult get_instances_command(const Args& args, Services& services);
CommandResult get_instance_command(const Args& args, Services& services);
CommandResult update_instance_command(const Args& args, Services& services);
CommandResult delete_instance_command(const Args& args, Services& services);
CommandResult set_active_instance_command(const Args& args, Services& services);
CommandResult import_instance_branding_command(const Args& args, Services& services);
CommandResult read_log_command(const Args& args, Services& services);
CommandResult tail_log_command(const Args& args, Services& services);
CommandResult reinstall_loader_command(const Args& args, Services& services);
std::expected<BlockingWork, std::string> create_custom_instance_command(const Args& args,
                                                                        Services& services);
std::expected<BlockingWork, std::string> uninstall_game_command(const Args& args,
                                                                Services& services);
std::expected<BlockingWork, std::string> set_integration_command(const Args& args,
                                                                 Services& services);

}  // namespace app
