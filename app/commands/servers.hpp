#pragma once
// The game servers of an instance's multiplayer screen.

#include "app/frame/command.hpp"
#include "vexora-core/server_ping/server_ping.hpp"

namespace app {

struct PingServerArgs {
    std::string address;
};

// `address`: pings the game server (after an SRV lookup through the `doh` endpoint when the
// address names no port); answers its ServerStatus, offline ones included.
Deferred<vexora::ServerStatus> ping_server_handler(const PingServerArgs& args, Services& services);
inline constexpr AsyncCommand ping_server_command{ping_server_handler};

}  // namespace app

template <>
struct json::Record<app::PingServerArgs> {
    static constexpr auto fields =
        std::tuple{json::field("address", &app::PingServerArgs::address, json::Presence::Required)};
};
