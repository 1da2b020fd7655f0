#pragma once
// The skin screen's preset commands: the list and delete of an account's presets, their
// creation, change and copy, and the export of a skin image to the Downloads folder. Their own
// failures reach the front end as "modpack error: {}".

#include "app/frame/command.hpp"

namespace app {

CommandResult list_skins_command(const Args& args, Services& services);
CommandResult delete_skin_command(const Args& args, Services& services);
std::expected<BlockingWork, std::string> create_preset_command(const Args& args,
                                                               Services& services);
std::expected<BlockingWork, std::string> update_preset_command(const Args& args,
                                                               Services& services);
std::expected<BlockingWork, std::string> duplicate_skin_command(const Args& args,
                                                                Services& services);
std::expected<BlockingWork, std::string> export_skin_command(const Args& args, Services& services);

}  // namespace app
