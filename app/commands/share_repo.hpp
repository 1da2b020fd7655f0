#pragma once
// A shared instance's tie to its share repository.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> disconnect_share_command(const Args& args,
                                                                  Services& services);

}  // namespace app
