#pragma once
// The modpack jobs of the front end: installs into new instances, and the sync, repair, reinstall
// and update of an instance's pack, each on a thread of its own that reports through events; the
// modpack lock.

#include "app/frame/command.hpp"

namespace app {

CommandResult install_modpack_command(const Args& args, Services& services);
CommandResult install_modpack_file_command(const Args& args, Services& services);
CommandResult update_modpack_command(const Args& args, Services& services);
CommandResult sync_modpack_command(const Args& args, Services& services);
CommandResult repair_modpack_command(const Args& args, Services& services);
CommandResult reinstall_modpack_command(const Args& args, Services& services);
CommandResult set_modpack_locked_command(const Args& args, Services& services);

}  // namespace app
