#pragma once
// Publishing an instance into its share repository.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> publish_pack_command(const Args& args, Services& services);

}  // namespace app
