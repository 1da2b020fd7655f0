#pragma once
// The game servers of an instance's multiplayer screen.

#include "app/frame/command.hpp"

namespace app {

// `address`: pings the game server (after an SRV lookup through the `doh` endpoint when the
// address names no port); answers its ServerStatus, offline ones included.
std::expected<BlockingWork, std::string> ping_server_command(const Args& args, Services& services);

}  // namespace app
