#pragma once
// Connecting the git hosts that sharing publishes to: checking and keeping a token, forgetting
// it, and whether one is remembered or usable. The token itself never reaches the front end.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> forge_connect_command(const Args& args,
                                                               Services& services);
std::expected<BlockingWork, std::string> forge_disconnect_command(const Args& args,
                                                                  Services& services);
std::expected<BlockingWork, std::string> forge_remembered_command(const Args& args,
                                                                  Services& services);
std::expected<BlockingWork, std::string> forge_token_present_command(const Args& args,
                                                                     Services& services);

}  // namespace app
