#pragma once
// What a pack asks of the user before its install: its optional and blocked files, and the
// files the user downloaded by hand.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> preflight_modpack_command(const Args& args,
                                                                   Services& services);
std::expected<BlockingWork, std::string> preflight_modpack_file_command(const Args& args,
                                                                        Services& services);
std::expected<BlockingWork, std::string> scan_manual_mods_command(const Args& args,
                                                                  Services& services);
std::expected<BlockingWork, std::string> validate_manual_mod_command(const Args& args,
                                                                     Services& services);

}  // namespace app
