#pragma once
// The skin screen's commands on the live profile of a Microsoft account: read it, wear a saved
// preset, show or hide a cape, and seed the first preset from what the account wears now.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> skin_profile_command(const Args& args, Services& services);
std::expected<BlockingWork, std::string> apply_saved_skin_command(const Args& args,
                                                                  Services& services);
std::expected<BlockingWork, std::string> set_cape_command(const Args& args, Services& services);
std::expected<BlockingWork, std::string> seed_current_skin_command(const Args& args,
                                                                   Services& services);

}  // namespace app
