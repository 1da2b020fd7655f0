#pragma once
// The status of a game server as its multiplayer screen would ask for it: the server list ping
// (handshake into the status state, status request, JSON status answer).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "json/record.hpp"

namespace vexora {

struct ServerStatus {
    bool online = false;
    std::string motd;  // with formatting codes
    std::optional<std::string> version;
    std::int64_t players_online = 0;
    std::int64_t players_max = 0;
    std::optional<std::string> favicon;  // a data URL of an image
    std::uint64_t ping_ms = 0;
    std::optional<std::string> error;  // why it is offline
    friend bool operator==(const ServerStatus&, const ServerStatus&) = default;
};

// Never fails: a failure is a status with `online` false and its text in `error`. An address
// without a port is first looked up as a _minecraft._tcp SRV record at `doh_base` + "/dns-query".
ServerStatus ping_game_server(std::string_view address, std::string_view doh_base);

}  // namespace vexora

// Written with every key in this order, absent texts as null.
template <>
struct json::Record<vexora::ServerStatus> {
    using T = vexora::ServerStatus;
    static constexpr std::string_view name = "ServerStatus";
    static constexpr auto fields = std::tuple{
        field("online", &T::online),           field("motd", &T::motd),
        field("version", &T::version),         field("players_online", &T::players_online),
        field("players_max", &T::players_max), field("favicon", &T::favicon),
        field("ping_ms", &T::ping_ms),         field("error", &T::error),
    };
};
