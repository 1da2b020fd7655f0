#pragma once
// Global files: the profile commands and the sync of one instance (asynchronous), and the
// queries and shell commands of the global-files screen (synchronous).

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> sync_global_files_command(const Args& args,
                                                                   Services& services);
std::expected<BlockingWork, std::string> save_global_files_profile_command(const Args& args,
                                                                           Services& services);
std::expected<BlockingWork, std::string> delete_global_files_profile_command(const Args& args,
                                                                             Services& services);
std::expected<BlockingWork, std::string> set_instance_global_files_command(const Args& args,
                                                                           Services& services);

CommandResult global_files_config_command(const Args& args, Services& services);
CommandResult global_files_symlink_support_command(const Args& args, Services& services);
CommandResult open_windows_developer_settings_command(const Args& args, Services& services);
CommandResult global_files_tree_command(const Args& args, Services& services);
CommandResult open_global_files_folder_command(const Args& args, Services& services);
CommandResult reveal_global_files_config_command(const Args& args, Services& services);

}  // namespace app
