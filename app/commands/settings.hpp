#pragma once
// The commands through which the front end reads and changes the launcher's settings.

#include "app/frame/command.hpp"

namespace app {

CommandResult get_settings_command(const Args& args, Services& services);
CommandResult save_settings_command(const Args& args, Services& services);
CommandResult default_settings_command(const Args& args, Services& services);
CommandResult default_download_dir_command(const Args& args, Services& services);

}  // namespace app
