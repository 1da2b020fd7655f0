#pragma once
// The share parameters of a shared instance: read into the share settings form, written back.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> share_params_command(const Args& args, Services& services);
std::expected<BlockingWork, std::string> set_share_params_command(const Args& args,
                                                                  Services& services);

}  // namespace app
