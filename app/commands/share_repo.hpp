#pragma once
// A shared instance's tie to its share repository.

#include "app/frame/command.hpp"

namespace app {

Deferred<void> disconnect_share_handler(const InstanceArgs& args, Services& services);
inline constexpr AsyncCommand disconnect_share_command{disconnect_share_handler};

}  // namespace app
