#pragma once
// Showing the user a file or folder with the system's programs. Nothing started here is
// waited for.

#include <expected>
#include <filesystem>
#include <string>

#include "app/frame/command.hpp"

namespace app {

// Opens a folder in the file manager. Relative paths are made absolute first, so the opener
// never reads the text as an address or an option.
std::expected<void, std::string> open_in_explorer(const std::filesystem::path& folder);

// `path`: opens the file with the program the system associates with it.
CommandResult open_file_command(const Args& args, Services& services);
// `instanceId`, optional `sub`: creates and opens the instance's game folder, or `sub` inside
// it; a `sub` that could leave the game folder is refused.
CommandResult open_dir_command(const Args& args, Services& services);
// `instanceId`: creates and opens the instance's folder.
CommandResult open_instance_dir_command(const Args& args, Services& services);
// `path`: opens the folder that holds it (the path itself when it has no parent).
CommandResult reveal_path_command(const Args& args, Services& services);

}  // namespace app
