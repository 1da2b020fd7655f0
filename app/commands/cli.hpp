#pragma once
// The terminal command `vexora`: a shim script that starts the launcher with its arguments,
// and the commands through which the front end installs it, collects this start's link or
// command line, and announces its menu commands.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame/command.hpp"

namespace app {

// The shim's places, in order: $HOME/.local/bin/vexora (the one install_cli writes), then
// bin/vexora in the data folder (only reported and removed). None without a usable HOME.
std::vector<std::filesystem::path> shim_locations(const std::filesystem::path& data_dir);

// A POSIX shell script that runs `executable` with every argument it is given.
std::string shim_script(const std::filesystem::path& executable);
// The executable that a text of shim_script's exact form names; none for any other text. A
// file at a shim location counts as the launcher's only when it is such a text: the place is
// a common one for the user's own scripts.
std::optional<std::filesystem::path> shim_executable(std::string_view script);

// {"open": link or null, "command": command line or null}; each value is handed out once.
CommandResult cli_ready_command(const Args& args, Services& services);
// {"installed": bool, "path": the first launcher's shim found or null}.
CommandResult cli_status_command(const Args& args, Services& services);
// Writes the shim for the executable that set-up found; answers its path with a hint.
CommandResult install_cli_command(const Args& args, Services& services);
// Deletes every launcher's shim; answers the path of the last one deleted. Other files there
// stay: with none of ours, fails with "<path> is not the launcher's command; leaving it alone".
CommandResult uninstall_cli_command(const Args& args, Services& services);
// Reads `items` ({id, label} each) and answers null: there is no native menu to fill here.
CommandResult set_menu_commands_command(const Args& args, Services& services);

}  // namespace app
